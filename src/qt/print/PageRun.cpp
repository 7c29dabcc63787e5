#include "qt/print/PageRun.h"

#include "platform/Notifier.h"
#include "list/elements/ListColumn.h"
#include "list/elements/ListHeader.h"
#include "list/model/PaperList.h"
#include "list/view/PageRendering.h"
#include "platform/Notifier.h"
#include "script/ScriptSaveObject.h"

#include <algorithm>

namespace orvex {

namespace {

// The layout attributes of a header and of a column, field by field: what
// the script keeps of them and what the job measured (widths, heights).
void CopyHeader(const ListHeader& from, ListHeader& to)
{
    to.visible = from.visible;
    to.wordbreak = from.wordbreak;
    to.fgColor = from.fgColor;
    to.bkColor = from.bkColor;
    to.maxHeight = from.maxHeight;
    to.minHeight = from.minHeight;
    to.fontStyle = from.fontStyle;
    to.fontSize = from.fontSize;
    to.fontName = from.fontName;
    to.border = from.border;
    to.measuredScaleX = from.measuredScaleX;
    to.measuredScaleY = from.measuredScaleY;
    to.text = from.text;
    to.name = from.name;
    to.images = from.images;
    to.width = from.width;
    to.height = from.height;
    to.heightDynamic = from.heightDynamic;
}

void CopyColumn(const ListColumn& from, ListColumn& to)
{
    to.editable = from.editable;
    to.wordbreak = from.wordbreak;
    to.fgColor = from.fgColor;
    to.bkColor = from.bkColor;
    to.border = from.border;
    to.heightDynamic = from.heightDynamic;
    to.minHeight = from.minHeight;
    to.maxHeight = from.maxHeight;
    to.fontStyle = from.fontStyle;
    to.fontSize = from.fontSize;
    to.fontName = from.fontName;
}

} // namespace

PageRun::PageRun(const ScriptList& printed, const ScriptSaveObject& layout) : printed_(printed)
{
    // The script brings the elements, the columns and the lines; the
    // measured state of the job comes from the job's document itself.
    // The script is the job document's own save: nothing in it to complain of.
    SilentNotifier silent;
    copy_.Load(layout, true, silent);
    const PaperList& from = printed.GetList();
    PaperList& to = copy_.GetList();
    to.SetColumnOrderText(from.GetColumnOrderText());
    to.SetLinesEnable(from.GetLinesEnable());
    for (int c = 0; c < std::min(from.GetColumnCount(), to.GetColumnCount()); ++c) {
        CopyHeader(from.GetHeader(c), to.GetHeader(c));
        CopyColumn(from.GetColumn(c), to.GetColumn(c));
    }
    to.SetHeadersMeasured(true);
    copy_.SetPageSettings(printed.PageSettings());
    // The job's pages are computed and fit its page settings: nothing is
    // measured or paginated again.
    copy_.PageSettings().SetPagesChanged(false);
    copy_.PageSettings().SetSizesChanged(false);
    count_ = printed.PageSettings().GetDrawAsPage() ? static_cast<int>(from.Pages().size()) : 0;
}

int PageRun::Begin(DeviceContext&, const PhysicalPage& sheet)
{
    sheet_ = sheet;
    return std::max(count_, 1);
}

void PageRun::TakePages(int first)
{
    const PaperList& from = printed_.GetList();
    PaperList& to = copy_.GetList();
    const std::vector<PaperList::PageRange>& pages = from.Pages();
    firstHeld_ = first;
    endHeld_ = std::min(first + kWindowPages, count_);
    const int firstRow = pages[static_cast<std::size_t>(firstHeld_)].start;
    const int endRow = pages[static_cast<std::size_t>(endHeld_ - 1)].end;
    const int columns = std::min(from.GetColumnCount(), to.GetColumnCount());

    to.ClearRows();
    to.ReserveRows(endRow - firstRow);
    for (int r = firstRow; r < endRow; ++r) {
        const ListColumn::Row& head = from.GetColumn(0).Rows()[static_cast<std::size_t>(r)];
        const int row = to.AddRow(head.text, PaperList::NewRow{from.GetItemData(r), head.height, head.valueA, head.valueB});
        for (int c = 0; c < columns; ++c) {
            const ListColumn::Row& cell = from.GetColumn(c).Rows()[static_cast<std::size_t>(r)];
            ListColumn& column = to.GetColumn(c);
            if (c > 0)
                column.SetRow(row, cell.text, cell.valueA, cell.valueB);
            column.SetRowHeight(row, cell.height);
            column.SetRowColor(false, cell.bkColor, row);
            column.SetRowColor(true, cell.textColor, row);
        }
    }
    // Every page keeps its index, so page-number elements and the list
    // agree with the job; only the held ones have rows.
    std::vector<PaperList::PageRange>& held = to.Pages();
    held.assign(static_cast<std::size_t>(count_), PaperList::PageRange{});
    for (int p = firstHeld_; p < endHeld_; ++p) {
        const PaperList::PageRange& page = pages[static_cast<std::size_t>(p)];
        held[static_cast<std::size_t>(p)] = PaperList::PageRange{page.start - firstRow, page.end - firstRow};
    }
}

void PageRun::PrintPage(DeviceContext& dc, int page)
{
    if (page >= 0 && page < count_ && (page < firstHeld_ || page >= endHeld_))
        TakePages(page);
    DrawPage(copy_, dc, -sheet_.offsetX, -sheet_.offsetY, page);
}

} // namespace orvex
