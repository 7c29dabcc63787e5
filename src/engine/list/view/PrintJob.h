#pragma once

#include "list/settings/Papersettings.h"
#include "list/view/PageLayout.h"
#include "list/view/PageSource.h"
#include "platform/DeviceContext.h"

#include <memory>
#include <optional>

namespace orvex {

class ScriptList;

/// Whether a print job prints the footer band. Every job decides it here,
/// when it begins.
enum class FooterOnPaper {
    AsLayout, ///< as the layout's page settings have it
    Always,   ///< switched on for the job, whatever the layout says
};

/// One print job over a layout document: Begin lays the pages out for the
/// sheet in a layout of the job's own, PrintPage draws one page so that the
/// sheet's physical corner is the page corner, End drops the layout. The
/// document is only read, so the screen keeps showing it meanwhile and
/// other threads may draw pages of the job from copies of its layout
/// (Layout().ForAnotherThread()), as long as nobody changes the document.
///
/// The scale is the greater of page width ÷ paper width and page height ÷
/// paper height, so the whole page fits the sheet; the page size becomes the
/// paper size at that scale. Pages are drawn as pages, and the footer as
/// the job's FooterOnPaper says.
class PrintJob : public PageSource {
public:
    /// `measures` (may be null) are the cell measures of another layout of
    /// the document on this thread (the screen's, the fitting's): the job
    /// takes what they know instead of measuring every cell again.
    PrintJob(const ScriptList& document, FooterOnPaper footer, std::shared_ptr<CellMeasures> measures = nullptr);

    /// Lays the job out on `dc` (a printing context) for `sheet` and returns
    /// the number of pages to print, or 0 when the sheet has no size. The
    /// time of this call is the job's print time (Papersettings::
    /// GetPrintTime), shown by every page of the job.
    int Begin(DeviceContext& dc, const PhysicalPage& sheet) override;
    /// Draws page `page` (0-based) of the running job.
    void PrintPage(DeviceContext& dc, int page) override;
    /// Ends the job and drops its layout.
    void End() override;

    bool Printing() const { return layout_.has_value(); }
    /// The scale the running job prints at.
    double Scale() const { return scale_; }
    const ScriptList& Document() const { return document_; }
    /// The layout of the running job; only while Printing().
    const PageLayout& Layout() const { return *layout_; }
    /// The sheet of the running job.
    const PhysicalPage& Sheet() const { return sheet_; }

    /// The page settings a job prints `document` with on `sheet`: scaled to
    /// fit, drawn as pages, the footer as `footer` says.
    static Papersettings PaperFor(const ScriptList& document, const PhysicalPage& sheet, FooterOnPaper footer);

private:
    const ScriptList& document_;
    FooterOnPaper footer_;
    std::shared_ptr<CellMeasures> measures_;
    double scale_ = 0.0;
    PhysicalPage sheet_;
    std::optional<PageLayout> layout_;
};

/// Draws page `page` (0-based) of a job laid out in `layout` onto `dc`, the
/// sheet's physical corner at the page corner: what PrintJob::PrintPage
/// does, for a thread that draws with a layout of its own.
void PrintLaidOutPage(const ScriptList& document, PageLayout& layout, const PhysicalPage& sheet, DeviceContext& dc,
                      int page);

} // namespace orvex
