#pragma once

#include "list/model/ScriptList.h"
#include "list/view/PageSource.h"

namespace orvex {

class ScriptSaveObject;

/// The pages of one run of a print job for a thread of its own: a copy of
/// the job's layout document that holds only the rows of the pages it is
/// drawing, so that several runs draw the pages of one job at once.
///
/// Drawing writes into the document it draws (the page index, the
/// columns' width tables, the last row drawn), so no two threads may draw
/// one document. The job's document is only read here: its layout, page
/// settings, pages and rows, as PrintJob::Begin set them up for the sheet.
/// The copy takes the rows of at most kWindowPages pages at a time, so a
/// run holds little of a long list whatever its length.
///
/// The copy draws without the owner's per-page hook (ScriptList::Owner):
/// the page view's draws nothing on paper. Row flags are not copied: on
/// paper a marked row looks like any other.
class PageRun : public PageSource {
public:
    /// Pages a copy holds the rows of at a time.
    static constexpr int kWindowPages = 16;

    /// `printed` is the document of a running print job; `layout` is its
    /// Save(), made once for every run of the job. Both must stay unchanged
    /// while the run lives; other runs may read them meanwhile.
    PageRun(const ScriptList& printed, const ScriptSaveObject& layout);
    PageRun(const PageRun&) = delete;
    PageRun& operator=(const PageRun&) = delete;

    /// Gives the job's page count; the pages are those of the job, so
    /// nothing is paginated here.
    int Begin(DeviceContext& dc, const PhysicalPage& sheet) override;
    /// Draws page `page` (0-based) of the job as PrintJob::PrintPage does,
    /// after taking the rows of the pages from there on when the copy does
    /// not hold them.
    void PrintPage(DeviceContext& dc, int page) override;
    void End() override {}

private:
    /// Replaces the rows of the copy with those of pages [first, first +
    /// kWindowPages) of the job, within its page count.
    void TakePages(int first);

    const ScriptList& printed_;
    ScriptList copy_;
    PhysicalPage sheet_;
    int count_ = 0;
    int firstHeld_ = 0; ///< pages [firstHeld_, endHeld_) have their rows in the copy
    int endHeld_ = 0;
};

} // namespace orvex
