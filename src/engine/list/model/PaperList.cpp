/*
 * Keeps a list's table in parallel vectors and counts its changes for whoever lays it out.
 * headers_ and columns_ run in step by column index and order_ maps display positions to those
 * indexes, so adding or dropping a column touches all three. itemData_ and rowFlags_ run in step
 * by row, and the size of itemData_ is the row count that new columns and range checks go by.
 * Edits of columns, widths and rows raise revision_, a new caption raises sizesRevision_ too, and
 * cell texts and marks raise neither. Geometry walks order_ from the list's left edge and adds up
 * widths; no positions are stored.
 */
#include "list/model/PaperList.h"

#include "list/settings/AttributeReader.h"
#include "list/settings/ListSettings.h"
#include "list/settings/Papersettings.h"
#include "platform/Geometry.h"
#include "platform/Notifier.h"

#include <algorithm>
#include <limits>

namespace orvex {

namespace {

// GetCellText returns a reference, so its answer for a missing cell must be an object that
// outlives the call.
const std::string kNoText;

// The list's own attributes; its headers and columns are its children.
constexpr AttributeRule<PaperList> kListAttributes[] = {
    {"LinesEnable", 1,
     [](PaperList& list, const ScriptSaveAttribute& a, const ScriptSaveObject&) { list.SetLinesEnable(a.GetInt(0)); }},
};

} // namespace

// A null word list is replaced by None(), because Hyphenation() dereferences the pointer without a
// check.
PaperList::PaperList(Papersettings& settings, std::shared_ptr<const HyphenationWords> words)
    : hyphenation_(words ? std::move(words) : HyphenationWords::None()), settings_(&settings)
{
    // The vectors are still empty here; the effect of the call is that both revision counters
    // start at 1.
    ClearColumns();
}

PaperList::~PaperList() = default;

// --- Structure and script -------------------------------------------------

void PaperList::ClearColumns()
{
    MarkSizesChanged();
    linesEnable_ = kAllLines;
    // GetRowCount is the size of itemData_, so a column inserted after this starts without cells,
    // in step with the rows.
    itemData_.clear();
    rowFlags_.clear();
    order_.clear();
    // Columns refer to their headers, so they go first.
    columns_.clear();
    headers_.clear();
}

int PaperList::InsertColumn(int position)
{
    position = std::max(position, 0);
    const int count = GetColumnCount();
    auto header = std::make_unique<ListHeader>();
    // The header borrows a plain pointer. hyphenation_ is declared before headers_ and columns_,
    // so it is destroyed after them and the pointer holds for their whole life.
    header->hyphenation = hyphenation_.get();
    ++revision_;
    // Each column stamps its cells from a range of its own: a measuring kept
    // for a column that is gone never passes for one of a new column.
    nextColumnStamps_ += 1u << 24;
    // The column keeps referring to this header. Both live behind unique_ptr, so their addresses
    // stay the same when an insertion shifts the vectors.
    auto column = std::make_unique<ListColumn>(*header, hyphenation_.get(), nextColumnStamps_);
    // Rows may exist already; the new column needs a cell for each, or row indexes valid for the
    // list would miss in this column.
    column->SetRowCount(GetRowCount());
    if (position < count) {
        headers_.insert(headers_.begin() + position, std::move(header));
        columns_.insert(columns_.begin() + position, std::move(column));
        // Old indexes make room before the new one enters, which keeps order_ a permutation.
        // Inserting at 1 into the order 2, 0, 1 first gives 3, 0, 2 and then 3, 1, 0, 2.
        for (int& entry : order_) {
            if (entry >= position)
                ++entry;
        }
        order_.insert(order_.begin() + position, position);
        return position;
    }
    headers_.push_back(std::move(header));
    columns_.push_back(std::move(column));
    order_.push_back(count);
    return count;
}

int PaperList::Load(const ScriptSaveObject& node, bool create, Notifier& notifier)
{
    // Counted before anything is read, so layouts turn stale even when the load stops part way and
    // keeps what it had read.
    MarkSizesChanged();
    if (const int result = ReadAttributes(*this, node, notifier, kListAttributes); result != 0)
        return result;

    // Headers and columns are counted separately, so a file may alternate them or give all headers
    // first, as Save does.
    int headersRead = 0;
    int columnsRead = 0;
    for (int i = 0; i < node.GetObjectCount(); ++i) {
        const ScriptSaveObject& child = node.GetObject(i);
        if (child.IsKeyword("ListHeader")) {
            if (create)
                InsertColumn(headersRead);
            else if (headersRead >= GetColumnCount())
                break; // more headers than the existing columns: the rest is not for us
            // The index is in range either way: with `create` the new header was just inserted at
            // headersRead, and without it the check above has compared headersRead with the column
            // count.
            if (const int result = headers_[headersRead]->Load(child, notifier); result != 0)
                return result;
            ++headersRead;
        } else if (child.IsKeyword("ListColumn")) {
            // Also guards the access below: columnsRead stays under headersRead, which never
            // exceeds the number of columns.
            if (columnsRead >= headersRead) {
                notifier.Trace(child.GetHeaderLine(), "Mehr Spalten als Spaltenköpfe definiert");
                return 4;
            }
            if (const int result = columns_[columnsRead]->Load(child, notifier); result != 0)
                return result;
            ++columnsRead;
        }
    }
    return 0;
}

void PaperList::Save(ScriptSaveObject& parent) const
{
    auto node = std::make_unique<ScriptSaveObject>("PaperList", "1.0");
    AddInts(*node, "LinesEnable", {linesEnable_});
    // Load refuses a column that comes before its header, so the headers have to be written first.
    for (const auto& header : headers_)
        header->Save(*node);
    for (const auto& column : columns_)
        column->Save(*node);
    parent.AddObject(std::move(node));
}

void PaperList::MoveColumn(int from, int to)
{
    if (from < 0 || from >= GetColumnCount())
        return;
    ++revision_;
    // Moving changes only order_; headers, columns and cells keep their index, so data access by
    // column index is unaffected.
    const int column = order_[from];
    order_.erase(order_.begin() + from);
    // `to` names the gap before which the column lands, counted before the
    // removal.
    int target = from < to ? to - 1 : to;
    // Moving from 0 to 3 in the order 0, 1, 2, 3 leaves 1, 2, 3 and a target of 2, which gives 1,
    // 2, 0, 3. The clamp takes a `to` outside the order to the nearest end.
    target = std::clamp(target, 0, static_cast<int>(order_.size()));
    order_.insert(order_.begin() + target, column);
}

void PaperList::ResizeColumn(int position, int delta)
{
    if (position < 0 || position >= GetColumnCount())
        return;
    int chosen = order_[position];
    // The search goes down by column index, not by display position: if column 2 is hidden, column
    // 1 is tried, then 0. With no visible header among them nothing changes, not even the
    // revision.
    while (chosen >= 0 && !headers_[chosen]->IsVisible())
        --chosen;
    if (chosen < 0)
        return;
    ++revision_;
    for (int c = 0; c < GetColumnCount(); ++c) {
        ListHeader& header = *headers_[c];
        const ListHeader::Size size = header.GetSize();
        // Added in 64 bits, so that a large delta cannot overflow before the result is brought
        // back to int.
        const long long width = c == chosen ? static_cast<long long>(size.width) + delta : size.width;
        header.SetSize(ClampToInt(width), size.height);
    }
}

// --- Data interface -------------------------------------------------------

void PaperList::ClearRows()
{
    ++revision_;
    itemData_.clear();
    rowFlags_.clear();
    for (const auto& column : columns_)
        column->ClearRows();
}

int PaperList::AddRow(const std::string& text, const NewRow& row)
{
    // Taken before the push below, which already raises GetRowCount. It is the row index returned
    // when the list has no columns.
    const int rowCount = GetRowCount();
    ++revision_;
    itemData_.push_back(row.itemData);
    rowFlags_.push_back(0);
    int index = rowCount;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const int added = columns_[i]->AddRow(i == 0 ? text : kNoText, row.height, row.valueA, row.valueB);
        if (i == 0)
            index = added;
    }
    return index;
}

void PaperList::SetCell(int row, int column, const std::string& text, std::uint32_t a, std::uint32_t b)
{
    if (!HasColumn(column))
        return;
    // Any negative row means the caption, not just -1. A caption can change the header's height
    // and the width the column needs, hence the sizes revision as well.
    if (row < 0) {
        headers_[column]->SetText(text, static_cast<std::int32_t>(a), static_cast<std::int32_t>(b));
        MarkSizesChanged();
        return;
    }
    // A cell's new text changes its stamp, not the revision: threads fill
    // disjoint rows at once, and the one who changes the texts of a list
    // on show tells its layouts when it is done (MarkChanged).
    if (row < GetRowCount())
        columns_[column]->SetRow(row, text, a, b);
}

void PaperList::SetCellByField(int row, std::string_view fieldName, const std::string& text, std::uint32_t a,
                               std::uint32_t b)
{
    // An unknown field gives -1, which SetCell drops in its column check.
    SetCell(row, ColumnOfField(fieldName), text, a, b);
}

int PaperList::ColumnOfField(std::string_view fieldName) const
{
    for (int c = 0; c < GetColumnCount(); ++c) {
        if (headers_[c]->MatchesName(fieldName))
            return c;
    }
    return -1;
}

void PaperList::ReserveRows(int count)
{
    if (count <= 0)
        return;
    // Reserves room only; the row count and the revision stay as they are.
    itemData_.reserve(static_cast<std::size_t>(count));
    rowFlags_.reserve(static_cast<std::size_t>(count));
    for (const auto& column : columns_)
        column->ReserveRows(count);
}

void PaperList::SetWordbreak(int column, bool on, bool header)
{
    if (!HasColumn(column))
        return;
    ++revision_;
    if (header)
        headers_[column]->SetWordbreak(on);
    else
        columns_[column]->SetWordbreak(on);
}

// The fallback 0 is also a real column index, so the result alone does not tell a caller that the
// position was out of range.
int PaperList::GetColumnAtPosition(int position) const
{
    if (position < 0 || position >= static_cast<int>(order_.size()))
        return 0;
    return order_[position];
}

const std::string& PaperList::GetCellText(int column, int row) const
{
    // Only the upper row bound is tested here, because negative rows ask for the caption. An empty
    // list thus still returns its captions.
    if (!HasColumn(column) || row >= GetRowCount())
        return kNoText;
    if (row < 0)
        return headers_[column]->GetText();
    return columns_[column]->GetText(row);
}

std::uint32_t PaperList::GetItemData(int row) const { return HasRow(row) ? itemData_[row] : 0; }

// --- Row marking ----------------------------------------------------------

void PaperList::SetRowFlags(int row, std::uint32_t bits)
{
    if (!HasRow(row))
        return;
    const int listFlags = settings_->GetListFlags();
    // Only the mark bit is filtered: without kRowsMarkable, bits of 3 become 2 and the page break
    // is still set. In single-mark mode the old marks must go before the new one is added, or it
    // would be wiped too.
    if ((listFlags & Papersettings::kRowsMarkable) == 0)
        bits &= ~kRowMarked;
    else if ((listFlags & Papersettings::kMultipleMarks) == 0)
        ClearMarks();
    std::uint32_t& flags = rowFlags_[row];
    flags |= bits;
    // Tested on the combined flags, so the order of calls does not matter: a marked row (1) that
    // receives kRowNotMarkable (4) goes from 5 to 4, and so does an unmarkable row that receives a
    // mark.
    if (flags & kRowNotMarkable)
        flags &= ~kRowMarked;
}

void PaperList::ClearRowFlags(int row, std::uint32_t bits)
{
    if (HasRow(row))
        rowFlags_[row] &= ~bits;
}

std::uint32_t PaperList::GetRowFlags(int row) const { return HasRow(row) ? rowFlags_[row] : 0; }

bool PaperList::IsRowMarked(int row) const { return (GetRowFlags(row) & kRowMarked) != 0; }

void PaperList::ClearMarks()
{
    // Page break and not-markable bits survive; flags of 3 become 2.
    for (std::uint32_t& flags : rowFlags_)
        flags &= ~kRowMarked;
}

// --- List settings file and column state texts ----------------------------

SaveResult PaperList::SaveListSettings(const std::string& path, WriteFaults* faults) const
{
    // An empty result therefore means either a successful write or that there was nothing to
    // write.
    if (GetColumnCount() == 0)
        return std::nullopt;
    ListSettings settings;
    settings.orderText = GetColumnOrderText();
    // The stored width, not GetSize: a hidden column keeps its width for the
    // day it is shown again.
    for (const auto& header : headers_)
        settings.widths.push_back(header->width);
    SaveResult failed = ListSettings::Write(path, settings, faults);
    if (failed)
        failed->message = "Die Listeneinstellungen konnten nicht gespeichert werden.\n" + failed->message;
    return failed;
}

int PaperList::LoadListSettings(const std::string& path, Notifier& notifier)
{
    ListSettings settings;
    switch (ListSettings::Read(path, settings)) {
    case ListSettings::ReadResult::CannotOpen:
        return -1;
    case ListSettings::ReadResult::Foreign:
        notifier.Inform("Die Datei enthält keine Listeneinstellungen");
        return -1;
    case ListSettings::ReadResult::Damaged:
        notifier.Inform("Die Datei " + path
                        + " enthält beschädigte Listeneinstellungen. Spaltenreihenfolge und "
                          "Spaltenbreiten bleiben unverändert.");
        return -1;
    case ListSettings::ReadResult::Ok:
        break;
    }
    // Without widths the file's order text is not applied either, and the call still counts as a
    // success.
    if (settings.widths.empty())
        return 0;
    // The result is ignored on purpose of the rule that order and widths apply independently: an
    // order that does not fit is left out, while the widths below are still taken over.
    SetColumnOrderText(settings.orderText);
    // Widths go by column index, as they were saved, so the order does not affect them. With three
    // widths and five columns, the first three columns change and the last two keep theirs.
    const std::size_t covered = std::min(settings.widths.size(), headers_.size());
    for (std::size_t i = 0; i < covered; ++i)
        headers_[i]->SetSize(settings.widths[i], headers_[i]->GetSize().height);
    // New widths change line breaks and row heights: pages computed before
    // are stale.
    ++revision_;
    return 0;
}

std::string PaperList::GetColumnOrderText() const { return ListSettings::MakeOrderText(order_); }

bool PaperList::SetColumnOrderText(std::string_view text)
{
    // IsPermutation sees only the parsed entries, so the count is compared here: two entries
    // naming 0 and 1 are a permutation but do not fit three columns. For three columns, 12
    // characters give 12 / 4 = 3.
    if (text.size() / 4 != order_.size())
        return false;
    std::vector<int> order = ListSettings::ParseOrderText(text);
    // An entry outside the columns or a column shown twice would send every
    // later lookup of a display position astray.
    if (!ListSettings::IsPermutation(order))
        return false;
    order_ = std::move(order);
    ++revision_;
    return true;
}

bool PaperList::SetVisibilityText(std::string_view text)
{
    if (text.size() != headers_.size())
        return false;
    // Any character other than "1" hides the column.
    for (std::size_t i = 0; i < headers_.size(); ++i)
        headers_[i]->SetVisible(text[i] == '1');
    ++revision_;
    return true;
}

// --- Geometry -------------------------------------------------------------

std::optional<PaperList::ColumnBorder> PaperList::ColumnBorderAt(int x, int y, const Rect& list, int tolerance) const
{
    if (y < list.top || y >= list.bottom)
        return std::nullopt;
    // With widths 100 and 3 from x = 0 and a tolerance of 4, x = 101 matches border 1 at 100 and
    // then border 2 at 103. Keeping the last match lets a very narrow column still be caught by
    // its right border.
    std::optional<ColumnBorder> found;
    long long left = list.left;
    for (int p = 0; p < GetColumnCount(); ++p) {
        const ListHeader& header = *headers_[order_[p]];
        const long long right = left + header.GetSize().width;
        if (header.IsVisible()) {
            // This matches only points left of the column. Border 0 is therefore found from
            // outside the list's left edge, while a point just inside the first column does not
            // match it.
            if (x >= left - tolerance && x < left)
                found = ColumnBorder{p, ClampToInt(left)};
            if (x >= right - tolerance && x < right + tolerance)
                found = ColumnBorder{p + 1, ClampToInt(right)};
        }
        left = right;
    }
    return found;
}

std::optional<int> PaperList::ColumnAt(int x, int y, const Rect& list) const
{
    if (y < list.top || y >= list.bottom)
        return std::nullopt;
    long long left = list.left;
    for (int p = 0; p < GetColumnCount(); ++p) {
        const long long right = left + headers_[order_[p]]->GetSize().width;
        // The right edge belongs to the next column. A column of width 0 has an empty range and is
        // passed over: with widths 100, 0 and 50, x = 100 gives position 2.
        if (x >= left && x < right)
            return p;
        left = right;
    }
    return std::nullopt;
}

int PaperList::GetColumnLeft(int position, const Rect& list) const
{
    long long left = list.left;
    // A position beyond the count gives the right edge of the last column, and a negative one the
    // list's left edge, since the loop does not run.
    const int end = std::min(position, GetColumnCount());
    for (int p = 0; p < end; ++p)
        left += headers_[order_[p]]->GetSize().width;
    return ClampToInt(left);
}

Rect PaperList::GetColumnRect(int position, const Rect& list) const
{
    if (position < 0 || position >= GetColumnCount())
        return {};
    const int left = GetColumnLeft(position, list);
    const int width = headers_[order_[position]]->GetSize().width;
    // The right edge equals the left edge of the next position, so neighbouring strips meet
    // without gap or overlap.
    return {left, list.top, ClampToInt(static_cast<long long>(left) + width), list.bottom};
}

// No value comes back when there are no columns or all are hidden.
std::optional<int> PaperList::FirstVisiblePosition() const
{
    for (int p = 0; p < GetColumnCount(); ++p) {
        if (headers_[order_[p]]->IsVisible())
            return p;
    }
    return std::nullopt;
}

int PaperList::VisibleColumnsWidth() const
{
    // Summed over all headers without a visibility test, since a hidden one reports width 0.
    long long sum = 0;
    for (const auto& header : headers_)
        sum += header->GetSize().width;
    return ClampToInt(sum);
}

} // namespace orvex
