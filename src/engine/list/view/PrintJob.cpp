#include "list/view/PrintJob.h"

#include "list/model/ScriptList.h"
#include "list/view/PageRendering.h"
#include "list/view/Pagination.h"
#include "platform/Notifier.h"
#include "script/ScriptSaveObject.h"

#include <algorithm>

namespace orvex {

PrintJob::PrintJob(ScriptList& document, FooterOnPaper footer) : document_(document), footer_(footer) {}

PrintJob::~PrintJob()
{
    if (printing_) {
        End();
    }
}

int PrintJob::Begin(DeviceContext& dc, const PhysicalPage& sheet)
{
    if (printing_) {
        End();
    }
    if (sheet.width <= 0 || sheet.height <= 0) {
        return 0;
    }
    sheet_ = sheet;
    document_.GetPageSettings(screenSettings_);
    snapshot_ = document_.Save();

    Papersettings paper;
    document_.GetPageSettings(paper);
    scale_ = std::max(static_cast<double>(paper.GetPageWidth()) / sheet.width,
                      static_cast<double>(paper.GetPageHeight()) / sheet.height);
    paper.SetScale(scale_, scale_);
    paper.SetDrawAsPage(true);
    paper.SetPageSize(TruncateToInt(sheet.width * scale_), TruncateToInt(sheet.height * scale_));
    if (footer_ == FooterOnPaper::Always) {
        paper.SetFooterEnable(true);
    }
    document_.SetPageSettings(paper);
    document_.InvalidateLayout();
    printing_ = true;
    return CountPages(document_, dc);
}

void PrintJob::PrintPage(DeviceContext& dc, int page)
{
    DrawPage(document_, dc, -sheet_.offsetX, -sheet_.offsetY, page);
}

void PrintJob::End()
{
    if (!printing_) {
        return;
    }
    printing_ = false;
    // Printing measured headers and rows at the printer's scale; the layout
    // as it was before the job comes back from the snapshot. Loading without
    // `create` appends elements, so the old ones go first.
    document_.HeaderElements().clear();
    document_.FooterElements().clear();
    // The snapshot is the document's own save: nothing in it to complain of.
    SilentNotifier silent;
    document_.Load(*snapshot_, false, silent);
    snapshot_.reset();
    document_.SetPageSettings(screenSettings_);
    // The pages computed for the sheet do not fit the screen's page, even
    // where both scales happen to be equal.
    document_.InvalidateLayout();
}

} // namespace orvex
