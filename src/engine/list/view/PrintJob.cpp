/*
 * Runs a print job by fitting the document's page settings to a sheet, paginating in a layout of
 * its own and drawing single pages from it. Begin must succeed before PrintPage draws anything,
 * and End discards the layout.
 */
#include "list/view/PrintJob.h"

#include "list/model/ScriptList.h"
#include "list/view/PageRendering.h"
#include "list/view/Pagination.h"

#include <algorithm>
#include <ctime>

namespace orvex {

PrintJob::PrintJob(const ScriptList& document, FooterOnPaper footer, std::shared_ptr<CellMeasures> measures)
    : document_(document), footer_(footer), measures_(std::move(measures))
{
}

Papersettings PrintJob::PaperFor(const ScriptList& document, const PhysicalPage& sheet, FooterOnPaper footer)
{
    Papersettings paper;
    document.GetPageSettings(paper);
    // A page of 1000 by 2000 on a sheet of 4000 by 4000 gives ratios 0.25 and 0.5; the greater one
    // wins and the page becomes 2000 by 2000. Callers must rule out a sheet without size, since
    // both sides are divisors.
    const double scale = std::max(static_cast<double>(paper.GetPageWidth()) / sheet.width,
                                  static_cast<double>(paper.GetPageHeight()) / sheet.height);
    paper.SetScale(scale, scale);
    paper.SetDrawAsPage(true);
    paper.SetPageSize(TruncateToInt(sheet.width * scale), TruncateToInt(sheet.height * scale));
    if (footer == FooterOnPaper::Always) {
        paper.SetFooterEnable(true);
    }
    return paper;
}

int PrintJob::Begin(DeviceContext& dc, const PhysicalPage& sheet)
{
    // Dropping the old layout before the size check means a refused sheet leaves no job running.
    End();
    if (sheet.width <= 0 || sheet.height <= 0) {
        return 0;
    }
    sheet_ = sheet;
    Papersettings paper = PaperFor(document_, sheet, footer_);
    // The job's one print time: the threads that draw its pages take it
    // with the paper of their copies of the layout.
    paper.SetPrintTime(static_cast<std::int64_t>(std::time(nullptr)));
    scale_ = paper.GetScaleX();
    layout_.emplace(paper, measures_);
    return CountPages(document_, *layout_, dc);
}

void PrintJob::PrintPage(DeviceContext& dc, int page)
{
    if (layout_) {
        PrintLaidOutPage(document_, *layout_, sheet_, dc, page);
    }
}

void PrintJob::End() { layout_.reset(); }

void PrintLaidOutPage(const ScriptList& document, PageLayout& layout, const PhysicalPage& sheet, DeviceContext& dc,
                      int page)
{
    // The negative offsets shift the drawing so that the page corner falls on the sheet's physical
    // corner, not on the printable area's.
    DrawPage(document, layout, dc, -sheet.offsetX, -sheet.offsetY, page);
}

} // namespace orvex
