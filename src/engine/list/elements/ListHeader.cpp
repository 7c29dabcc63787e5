/*
 * Keeps the size, caption and field name of a list header and moves its attributes to and from a
 * saved object. The rule table ties each attribute name to its number of values and to the
 * function that stores them; Load passes that table to ReadAttributes, while Save writes the same
 * names by hand, so both must change together. The visible flag governs the size: while it is off,
 * GetSize reports zero and SetSize and SetHeight do nothing, so the stored size is back once the
 * header is shown again.
 */
#include "list/elements/ListHeader.h"

#include "list/settings/AttributeReader.h"

#include <algorithm>

namespace orvex {

namespace {

// Border and size are lengths, clamped to ±kMaxLayoutLength as they are read.
const AttributeRule<ListHeader> kRules[] = {
    {"Visible", 1, [](ListHeader& h, const ScriptSaveAttribute& a, const ScriptSaveObject&) { h.visible = ReadUntrimmedBool(a); }},
    {"Wordbreak", 1, [](ListHeader& h, const ScriptSaveAttribute& a, const ScriptSaveObject&) { h.wordbreak = ReadUntrimmedBool(a); }},
    {"FgColor", 3, [](ListHeader& h, const ScriptSaveAttribute& a, const ScriptSaveObject&) { h.fgColor = ReadColor(a); }},
    {"BkColor", 3, [](ListHeader& h, const ScriptSaveAttribute& a, const ScriptSaveObject&) { h.bkColor = ReadColor(a); }},
    {"MinMaxHeight", 2,
     [](ListHeader& h, const ScriptSaveAttribute& a, const ScriptSaveObject&) {
         h.minHeight = a.GetInt(0);
         h.maxHeight = a.GetInt(1);
     }},
    {"Fontstyle", 1, [](ListHeader& h, const ScriptSaveAttribute& a, const ScriptSaveObject&) { h.fontStyle = a.GetInt(0); }},
    {"Fontsize", 1, [](ListHeader& h, const ScriptSaveAttribute& a, const ScriptSaveObject& n) { h.fontSize = ReadFontSize(a, n); }},
    {"Fontname", 1, [](ListHeader& h, const ScriptSaveAttribute& a, const ScriptSaveObject&) { h.fontName = a.GetValue(0); }},
    {"Border", 4,
     [](ListHeader& h, const ScriptSaveAttribute& a, const ScriptSaveObject&) {
         // The order is left, top, right, bottom, the same in which Save writes the four values.
         h.border = {ReadLength(a, 0), ReadLength(a, 1), ReadLength(a, 2), ReadLength(a, 3)};
     }},
    {"Text", 1, [](ListHeader& h, const ScriptSaveAttribute& a, const ScriptSaveObject&) { h.text = a.GetValue(0); }},
    {"Name", 1, [](ListHeader& h, const ScriptSaveAttribute& a, const ScriptSaveObject&) { h.name = a.GetValue(0); }},
    {"Images", 2,
     [](ListHeader& h, const ScriptSaveAttribute& a, const ScriptSaveObject&) { h.images = {a.GetInt(0), a.GetInt(1)}; }},
    {"Size", 2,
     [](ListHeader& h, const ScriptSaveAttribute& a, const ScriptSaveObject&) {
         // Stored directly and not through SetSize, which would ignore the size of a hidden
         // header: Save writes "Visible" ahead of "Size", so the flag may already be off here.
         h.width = ReadLength(a, 0);
         h.height = ReadLength(a, 1);
     }},
    {"HeightDynamic", 1,
     [](ListHeader& h, const ScriptSaveAttribute& a, const ScriptSaveObject&) { h.heightDynamic = ReadUntrimmedBool(a); }},
};

} // namespace

ListHeader::ListHeader(std::string text, std::string name, std::int32_t imageA, std::int32_t imageB,
                       std::int32_t width, std::int32_t height)
    : text(std::move(text)), name(std::move(name)), images{imageA, imageB}, width(width), height(height)
{
}

ListHeader::Size ListHeader::GetSize() const
{
    // ListColumn takes its width from here for measuring and drawing. Code that needs the
    // effective width must ask here too, as the `width` field keeps its value while the header is
    // hidden.
    if (!visible)
        return {};
    return {width, height};
}

void ListHeader::SetSize(std::int32_t newWidth, std::int32_t newHeight)
{
    if (!visible)
        return;
    width = std::max(newWidth, 0);
    height = std::max(newHeight, 0);
}

void ListHeader::SetHeight(std::int32_t newHeight)
{
    if (visible)
        height = newHeight;
}

void ListHeader::SetText(const std::string& caption, std::int32_t imageA, std::int32_t imageB)
{
    text = caption;
    images = {imageA, imageB};
}

bool ListHeader::MatchesName(std::string_view fieldName) const
{
    // Filling a list asks every column for every cell; plain ASCII names,
    // which is all the inventory uses, are compared without building
    // upper-case copies.
    const auto ascii = [](std::string_view text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the comparison
        // without the cast.
        return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    };
    // One name outside ASCII is enough to send both through ToUpperAnsi, so that the two sides are
    // always converted by the same rule.
    if (ascii(name) && ascii(fieldName)) {
        const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
        // The sizes must be compared first: std::equal reads as many characters of fieldName as
        // name has and would run past the end of a shorter one.
        return name.size() == fieldName.size()
            && std::equal(name.begin(), name.end(), fieldName.begin(),
                          [&](char a, char b) { return upper(a) == upper(b); });
    }
    return ToUpperAnsi(name) == ToUpperAnsi(fieldName);
}

void ListHeader::Save(ScriptSaveObject& parent) const
{
    // The version decides how Load takes "Fontsize": under "1.1" the value counts as it stands,
    // while under "1.0" 700 would be read as 600.
    auto node = std::make_unique<ScriptSaveObject>("ListHeader", "1.1");
    AddBool(*node, "HeightDynamic", heightDynamic);
    AddBool(*node, "Wordbreak", wordbreak);
    AddBool(*node, "Visible", visible);
    AddInts(*node, "Fontsize", {fontSize});
    AddInts(*node, "Fontstyle", {fontStyle});
    AddInts(*node, "Images", {images[0], images[1]});
    AddInts(*node, "MinMaxHeight", {minHeight, maxHeight});
    // The fields are written rather than GetSize, so a hidden header keeps its size through saving
    // and loading.
    AddInts(*node, "Size", {width, height});
    AddInts(*node, "Border", {border[0], border[1], border[2], border[3]});
    AddText(*node, "Fontname", fontName);
    AddText(*node, "Name", name);
    AddText(*node, "Text", text);
    AddColor(*node, "BkColor", bkColor);
    AddColor(*node, "FgColor", fgColor);
    parent.AddObject(std::move(node));
}

int ListHeader::Load(const ScriptSaveObject& node, Notifier& notifier)
{
    // The rules write straight into this object, so when reading stops at a wrong number of
    // values, the attributes read before it keep their new values.
    return ReadAttributes(*this, node, notifier, kRules);
}

} // namespace orvex
