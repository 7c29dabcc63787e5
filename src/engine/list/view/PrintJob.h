#pragma once

#include "list/settings/Papersettings.h"
#include "list/view/PageSource.h"
#include "platform/DeviceContext.h"

#include <memory>

namespace orvex {

class ScriptList;
class ScriptSaveObject;

/// Whether a print job prints the footer band. Every job decides it here,
/// when it begins.
enum class FooterOnPaper {
    AsLayout, ///< as the layout's page settings have it
    Always,   ///< switched on for the job, whatever the layout says
};

/// One print job over a layout document: Begin takes a snapshot of the
/// layout and sets the page settings for the sheet, PrintPage draws one page
/// so that the sheet's physical corner is the page corner, End puts the
/// layout and the screen settings back.
///
/// The scale is the greater of page width ÷ paper width and page height ÷
/// paper height, so the whole page fits the sheet; the page size becomes the
/// paper size at that scale. Pages are drawn as pages, and the footer as
/// the job's FooterOnPaper says.
class PrintJob : public PageSource {
public:
    PrintJob(ScriptList& document, FooterOnPaper footer);
    /// Ends a job that is still running.
    ~PrintJob() override;
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    /// Starts the job on `dc` (a printing context) for `sheet` and returns
    /// the number of pages to print, or 0 when the sheet has no size (the
    /// document is then left as it was).
    int Begin(DeviceContext& dc, const PhysicalPage& sheet) override;
    /// Draws page `page` (0-based) of the running job.
    void PrintPage(DeviceContext& dc, int page) override;
    /// Ends the job: the header and footer elements and the columns are
    /// loaded again from the snapshot, the screen settings are written back
    /// and the layout is marked for new pagination.
    void End() override;

    bool Printing() const { return printing_; }
    /// The scale the running job prints at.
    double Scale() const { return scale_; }

private:
    ScriptList& document_;
    FooterOnPaper footer_;
    bool printing_ = false;
    double scale_ = 0.0;
    PhysicalPage sheet_;
    Papersettings screenSettings_;
    std::unique_ptr<ScriptSaveObject> snapshot_;
};

} // namespace orvex
