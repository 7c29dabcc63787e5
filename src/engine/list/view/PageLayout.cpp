/*
 * Holds what pagination found for one list (page breaks, row heights, header height) and answers
 * from it which row lies under a point and where a row lies. Follow and SetPaper decide how much
 * of that survives a change of the list or the paper, and RowAt and GetRowRect only read what is
 * left. Both walk a page the same way, from the top of the list area past the header row and then
 * row by row, so a hit and a drawn band agree. CellMeasures stands apart because several layouts
 * may share it.
 */
#include "list/view/PageLayout.h"

#include "list/model/PaperList.h"
#include "list/model/ScriptList.h"

#include <algorithm>

namespace orvex {

ColumnMeasures& CellMeasures::Column(const PaperList& list, int column)
{
    if (list_ != &list) {
        columns_.clear();
        list_ = &list;
    }
    // Entries are only added, so a list that lost columns leaves spare ones at the end. Growing
    // may move the entries, which ends references handed out before.
    if (columns_.size() < static_cast<std::size_t>(list.GetColumnCount())) {
        columns_.resize(static_cast<std::size_t>(list.GetColumnCount()));
    }
    return columns_.at(static_cast<std::size_t>(column));
}

// SetPaper keeps its computed pages on the strength of this answer, so a setting that moves page
// breaks has to be compared here or stale pages stay in use.
bool PaginatesAlike(const Papersettings& a, const Papersettings& b)
{
    return a.GetPageWidth() == b.GetPageWidth() && a.GetPageHeight() == b.GetPageHeight() &&
           a.GetPageBorder() == b.GetPageBorder() && a.GetHeaderSize() == b.GetHeaderSize() &&
           a.GetFooterSize() == b.GetFooterSize() && a.GetHeaderDistance() == b.GetHeaderDistance() &&
           a.GetFooterDistance() == b.GetFooterDistance() && a.GetHeaderEnable() == b.GetHeaderEnable() &&
           a.GetFooterEnable() == b.GetFooterEnable() && a.GetListEnable() == b.GetListEnable() &&
           a.GetDrawAsPage() == b.GetDrawAsPage();
}

PageLayout::PageLayout() : measures_(std::make_shared<CellMeasures>()) {}

PageLayout::PageLayout(const Papersettings& paper, std::shared_ptr<CellMeasures> measures)
    : paper_(paper), measures_(measures ? std::move(measures) : std::make_shared<CellMeasures>())
{
}

void PageLayout::SetPaper(const Papersettings& paper)
{
    // Compared before paper_ is overwritten below; afterwards both sides would be equal.
    const bool alike = PaginatesAlike(paper_, paper);
    // The layout's own page index and count stay: they are what the pages
    // computed here show.
    const int index = paper_.GetPageIndex();
    const int count = paper_.GetPageCount();
    paper_ = paper;
    paper_.SetPageIndex(index);
    paper_.SetPageCount(count);
    if (!alike) {
        // Another list mode measures the headers anew as well.
        ForgetPages();
        headersMeasured_ = false;
    }
}

void PageLayout::Follow(const PaperList& list)
{
    // The size check makes sure that each row has an entry in rowHeights_ even when both revisions
    // match.
    if (list_ == &list && revision_ == list.Revision() && sizesRevision_ == list.SizesRevision() &&
        rowHeights_.size() == static_cast<std::size_t>(list.GetRowCount())) {
        return;
    }
    // Header height and column widths depend on the sizes alone: if only Revision() moved, they
    // stay while pages and row heights go.
    if (list_ != &list || sizesRevision_ != list.SizesRevision()) {
        headersMeasured_ = false;
        headerHeight_ = 0;
        requiredWidths_.clear();
    }
    list_ = &list;
    revision_ = list.Revision();
    sizesRevision_ = list.SizesRevision();
    pages_.clear();
    rowHeights_.assign(static_cast<std::size_t>(list.GetRowCount()), 0);
    // After the clear above this fills with zeros; otherwise known widths stay and only new
    // columns start at 0.
    requiredWidths_.resize(static_cast<std::size_t>(list.GetColumnCount()), 0);
}

// Row heights and the header height stay, so RowHeight still answers with the old values until
// rows are measured again.
void PageLayout::ForgetPages() { pages_.clear(); }

std::uint32_t PageLayout::RowHeight(int row) const
{
    return row >= 0 && static_cast<std::size_t>(row) < rowHeights_.size() ? rowHeights_[static_cast<std::size_t>(row)]
                                                                            : 0;
}

// Column 4 on an empty vector makes five entries. Growing may move them, so a reference from an
// earlier call ends when a higher column is asked for. `column` must be 0 or more.
ColumnMeasures& PageLayout::DrawWidths(int column)
{
    if (drawWidths_.size() <= static_cast<std::size_t>(column)) {
        drawWidths_.resize(static_cast<std::size_t>(column) + 1);
    }
    return drawWidths_[static_cast<std::size_t>(column)];
}

PageLayout PageLayout::ForAnotherThread() const
{
    // Built from the paper alone, so the copy gets its own CellMeasures and empty caches; copying
    // *this would share measures_ between threads. A new member that pagination fills must be
    // added to the list below by hand.
    PageLayout copy(paper_);
    copy.list_ = list_;
    copy.revision_ = revision_;
    copy.sizesRevision_ = sizesRevision_;
    copy.pages_ = pages_;
    copy.rowHeights_ = rowHeights_;
    copy.headerHeight_ = headerHeight_;
    copy.headersMeasured_ = headersMeasured_;
    copy.requiredWidths_ = requiredWidths_;
    return copy;
}

std::optional<int> PageLayout::PageOfRow(int row) const
{
    const int searched = paper_.GetDrawAsPage() ? static_cast<int>(pages_.size())
                                                : std::min<int>(1, static_cast<int>(pages_.size()));
    for (int page = 0; page < searched; ++page) {
        // `end` is exclusive: with pages [0, 40) and [40, 75), row 40 is on page 1.
        if (row >= pages_[page].start && row < pages_[page].end) {
            return page;
        }
    }
    return std::nullopt;
}

std::optional<int> PageLayout::RowAt(const ScriptList& document, int x, int y, int page) const
{
    const PaperList& list = document.GetList();
    const Rect area = paper_.GetBandRects(list.VisibleColumnsWidth()).list;
    const auto first = list.FirstVisiblePosition();
    if (!first || x < area.left || x >= area.right) {
        return std::nullopt;
    }
    const long long headerBottom = static_cast<long long>(area.top) + headerHeight_;
    // Tested before the page is, so the header row answers even for a page that is not computed.
    if (y >= area.top && y < headerBottom) {
        return -1;
    }
    if (!paper_.GetDrawAsPage()) {
        page = 0;
    }
    if (page < 0 || page >= static_cast<int>(pages_.size())) {
        return std::nullopt;
    }
    // With the header ending at 300 and rows 50 and 70 high, y = 360 misses 300 to 350 and hits
    // the second row. A row of height 0 is never hit.
    long long top = headerBottom;
    for (int row = pages_[page].start; row < pages_[page].end; ++row) {
        const long long bottom = top + RowHeight(row);
        if (y >= top && y < bottom) {
            return row;
        }
        top = bottom;
    }
    return std::nullopt;
}

Rect PageLayout::GetRowRect(const ScriptList& document, int row, int* page) const
{
    const PaperList& list = document.GetList();
    const Rect area = paper_.GetBandRects(list.VisibleColumnsWidth()).list;
    const auto first = list.FirstVisiblePosition();
    // Without a visible column the header band is empty, whatever height was measured before.
    const int headerHeight = first ? headerHeight_ : 0;
    if (row == -1) {
        return {area.left, area.top, area.right, ClampToInt(static_cast<long long>(area.top) + headerHeight)};
    }
    const bool known = row >= 0 && row < list.GetRowCount() && first;
    const auto found = known ? PageOfRow(row) : std::nullopt;
    if (page) {
        *page = found.value_or(-1);
    }
    if (!found) {
        return {};
    }
    // Adds up the rows before this one on its page: area top 100, header 30 and two rows of 20
    // give 170. The sum runs in 64 bits and is brought to int only for the result.
    long long top = static_cast<long long>(area.top) + headerHeight;
    for (int r = pages_[*found].start; r < row; ++r) {
        top += RowHeight(r);
    }
    return {area.left, ClampToInt(top), area.right, ClampToInt(top + RowHeight(row))};
}

} // namespace orvex
