/*
 * Keeps the rows of one list column along with its display attributes, and reads and writes those
 * attributes as a script object. Rows are addressed by a zero-based index that the accessors check
 * first, so a bad index changes nothing and reads back a neutral value. Each new row and each
 * changed text takes the next number from one counter as its stamp, which lets a stamp tell
 * whether a row's text is still the one seen before. Rows themselves are not part of the saved
 * object.
 */
#include "list/elements/ListColumn.h"

#include "list/elements/ListHeader.h"
#include "list/settings/AttributeReader.h"

namespace orvex {

namespace {

// The border is made of lengths, clamped to ±kMaxLayoutLength as it is read.
const AttributeRule<ListColumn> kRules[] = {
    // Editable alone trims its value before the comparison.
    {"Editable", 1, [](ListColumn& c, const ScriptSaveAttribute& a, const ScriptSaveObject&) { c.editable = a.GetBool(0); }},
    {"Wordbreak", 1, [](ListColumn& c, const ScriptSaveAttribute& a, const ScriptSaveObject&) { c.wordbreak = ReadUntrimmedBool(a); }},
    {"FgColor", 3, [](ListColumn& c, const ScriptSaveAttribute& a, const ScriptSaveObject&) { c.fgColor = ReadColor(a); }},
    {"BkColor", 3, [](ListColumn& c, const ScriptSaveAttribute& a, const ScriptSaveObject&) { c.bkColor = ReadColor(a); }},
    {"Border", 4,
     [](ListColumn& c, const ScriptSaveAttribute& a, const ScriptSaveObject&) {
         c.border = {ReadLength(a, 0), ReadLength(a, 1), ReadLength(a, 2), ReadLength(a, 3)};
     }},
    {"HeightDynamic", 1,
     [](ListColumn& c, const ScriptSaveAttribute& a, const ScriptSaveObject&) { c.heightDynamic = ReadUntrimmedBool(a); }},
    {"MinMaxHeight", 2,
     [](ListColumn& c, const ScriptSaveAttribute& a, const ScriptSaveObject&) {
         c.minHeight = a.GetInt(0);
         c.maxHeight = a.GetInt(1);
     }},
    {"Fontstyle", 1, [](ListColumn& c, const ScriptSaveAttribute& a, const ScriptSaveObject&) { c.fontStyle = a.GetInt(0); }},
    {"Fontsize", 1, [](ListColumn& c, const ScriptSaveAttribute& a, const ScriptSaveObject& n) { c.fontSize = ReadFontSize(a, n); }},
    {"Fontname", 1, [](ListColumn& c, const ScriptSaveAttribute& a, const ScriptSaveObject&) { c.fontName = a.GetValue(0); }},
};

// GetText returns a reference, so the empty result for a missing row needs an object that outlives
// the call.
const std::string kNoText;

} // namespace

// The counter is raised before use, so the first row stamped after construction with 10 gets 11.
// The header is kept by address and must outlive any use of it here.
ListColumn::ListColumn(ListHeader& header, const HyphenationWords* words, std::uint32_t firstStamp)
    : header_(&header), words_(words), nextStamp_(firstStamp)
{
}

int ListColumn::AddRow(const std::string& text, std::uint32_t height, std::uint32_t valueA, std::uint32_t valueB)
{
    // Both row colours start as kNoColor, meaning that none has been set for the row.
    rows_.push_back(Row{text, height, valueA, valueB, kNoColor, kNoColor, ++nextStamp_});
    return GetRowCount() - 1;
}

void ListColumn::SetRow(int index, const std::string& text, std::uint32_t valueA, std::uint32_t valueB)
{
    if (!HasRow(index))
        return;
    Row& row = rows_[index];
    // Only a different text takes a new stamp. Setting the same text again, or changing just the
    // two values, leaves the stamp as it was.
    if (row.text != text) {
        row.text = text;
        row.stamp = ++nextStamp_;
    }
    row.valueA = valueA;
    row.valueB = valueB;
}

void ListColumn::SetRowCount(int count)
{
    const std::size_t old = rows_.size();
    // A count of zero or less removes all rows; a smaller count drops rows from the end and keeps
    // the others with their stamps.
    rows_.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
    // Only added rows are stamped: growing from 3 to 5 stamps indexes 3 and 4. The counter is not
    // wound back on shrinking, so a row added again does not get its old stamp.
    for (std::size_t i = old; i < rows_.size(); ++i)
        rows_[i].stamp = ++nextStamp_;
}

const std::string& ListColumn::GetText(int index) const { return HasRow(index) ? rows_[index].text : kNoText; }

std::uint32_t ListColumn::GetRowHeight(int index) const { return HasRow(index) ? rows_[index].height : 0; }

void ListColumn::SetRowHeight(int index, std::uint32_t rowHeight)
{
    if (HasRow(index))
        rows_[index].height = rowHeight;
}

// A colour change leaves the row's stamp alone, as does a change of height.
void ListColumn::SetRowColor(bool isTextColor, std::uint32_t color, int index)
{
    if (!HasRow(index))
        return;
    (isTextColor ? rows_[index].textColor : rows_[index].bkColor) = color;
}

std::uint32_t ListColumn::GetRowColor(bool isTextColor, int index) const
{
    // The same value comes back for a row without a colour of its own, so a caller cannot tell the
    // two cases apart.
    if (!HasRow(index))
        return kNoColor;
    return isTextColor ? rows_[index].textColor : rows_[index].bkColor;
}

void ListColumn::Save(ScriptSaveObject& parent) const
{
    // Font sizes are read according to the node's version, so this version and the size written
    // below belong together.
    auto node = std::make_unique<ScriptSaveObject>("ListColumn", "1.1");
    AddBool(*node, "HeightDynamic", heightDynamic);
    AddBool(*node, "Wordbreak", wordbreak);
    AddInts(*node, "Fontsize", {fontSize});
    AddInts(*node, "Fontstyle", {fontStyle});
    AddInts(*node, "MinMaxHeight", {minHeight, maxHeight});
    AddInts(*node, "Border", {border[0], border[1], border[2], border[3]});
    AddText(*node, "Fontname", fontName);
    AddColor(*node, "BkColor", bkColor);
    AddColor(*node, "FgColor", fgColor);
    AddBool(*node, "Editable", editable);
    parent.AddObject(std::move(node));
}

int ListColumn::Load(const ScriptSaveObject& node, Notifier& notifier) { return ReadAttributes(*this, node, notifier, kRules); }

} // namespace orvex
