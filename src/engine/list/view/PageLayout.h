#pragma once

#include "list/elements/FontCache.h"
#include "list/elements/HFElement.h"
#include "list/elements/ListColumn.h"
#include "list/settings/Papersettings.h"
#include "platform/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace orvex {

class PaperList;
class ScriptList;

/// What measuring found of the cells of one list, column by column (index
/// order), kept from one pagination to the next: a cell is laid out again
/// only when its text, its column's width or its column's layout changed.
/// Measuring is in layout units, so the screen's and the printer's layouts
/// of a document may share one (std::shared_ptr), as long as they paginate
/// on one thread; threads that draw never touch it.
class CellMeasures {
public:
    /// The measures of column `column` of `list`, made to fit the list as
    /// it is now (a measure kept for another list is forgotten). The
    /// reference stays valid until the next call for another list or a
    /// list with more columns.
    ColumnMeasures& Column(const PaperList& list, int column);

private:
    const PaperList* list_ = nullptr;
    std::vector<ColumnMeasures> columns_;
};

/// The pages of a layout document on one device: the paper as that device
/// takes it (the document's page settings with the device's scale, for a
/// printer the sheet's size), the page breaks, the height of every row and
/// of the header row, the widths the columns need, and the memos of
/// measuring and drawing (cell measures, fonts, character widths, images).
///
/// The document is only read by pagination and drawing; all they find and
/// keep lives here. The screen, each print job, each thread that draws part
/// of a PDF file and each page image has a layout value of its own, so one
/// document is drawn by all of them at once. A layout notices a change of
/// the document (ScriptList::Revision) or of the paper's geometry and
/// paginates again; its cell measures stay as long as they fit.
class PageLayout {
public:
    /// One computed page: rows [start, end).
    struct PageRange {
        int start = 0;
        int end = 0;
        bool operator==(const PageRange&) const = default;
    };

    /// A layout on default page settings.
    PageLayout();
    /// A layout on `paper`. `measures` is shared with other layouts of the
    /// same document (see CellMeasures); null makes one of the layout's own.
    explicit PageLayout(const Papersettings& paper, std::shared_ptr<CellMeasures> measures = nullptr);

    /// The paper pages are laid out on and drawn with (scale, page index
    /// and count of page-number elements).
    const Papersettings& Paper() const { return paper_; }
    /// Takes `paper`; the pages computed so far stay when the new paper
    /// breaks pages alike (only its scale, page index or count differ).
    void SetPaper(const Papersettings& paper);
    /// The zoom: layout units per device pixel; changes no page break.
    void SetScale(double x, double y) { paper_.SetScale(x, y); }

    /// Forgets what was computed for another list, or for an earlier
    /// revision of `list`: pages and row heights, and with the sizes also
    /// the header height and the widths the columns need.
    void Follow(const PaperList& list);
    /// Forgets every computed page (the next pagination starts anew).
    void ForgetPages();

    // What pagination found ----------------------------------------------

    const std::vector<PageRange>& Pages() const { return pages_; }
    /// The height a row got (0 for a row not yet paginated).
    std::uint32_t RowHeight(int row) const;
    std::span<const std::uint32_t> RowHeights() const { return rowHeights_; }
    /// The height of the header row: every visible header gets it.
    int HeaderHeight() const { return headerHeight_; }
    bool HeadersMeasured() const { return headersMeasured_; }
    /// The widest content of every column (index order) as measured since
    /// the sizes last changed.
    const std::vector<std::uint32_t>& RequiredWidths() const { return requiredWidths_; }
    /// The page count of the last CountPages or EstimatePages.
    int PageCount() const { return paper_.GetPageCount(); }

    // Row geometry, in page layout units, on the document's list rectangle

    /// The row under the point on `page` (page 0 when DrawAsPage is off):
    /// -1 for the header row, none when the page is not computed or the
    /// point lies outside the rows.
    std::optional<int> RowAt(const ScriptList& document, int x, int y, int page) const;
    /// The band of `row` on its page (the header row for -1) across the
    /// list; empty when the row is on no computed page. `page`, when given,
    /// receives the page holding the row (-1 for none; untouched for -1).
    Rect GetRowRect(const ScriptList& document, int row, int* page = nullptr) const;

    /// The computed pages for a thread that draws some of them: the paper,
    /// pages and heights, with no memo shared with this layout.
    PageLayout ForAnotherThread() const;

    // Memos of measuring and drawing ---------------------------------------

    CellMeasures& Measures() { return *measures_; }
    const std::shared_ptr<CellMeasures>& SharedMeasures() const { return measures_; }
    /// The fonts the cells draw with, and those the headers draw with: two
    /// caches, so that the rows of a page do not push the header fonts out.
    FontCache& CellFonts() { return cellFonts_; }
    FontCache& HeaderFonts() { return headerFonts_; }
    /// The fonts and images of the header and footer elements.
    ElementCache& Elements() { return elements_; }
    /// The character widths drawing loaded for a column.
    ColumnMeasures& DrawWidths(int column);

private:
    friend void Paginate(const PaperList& list, PageLayout& layout, DeviceContext& dc, int lastPage,
                         const Rect& area);
    friend int CountPages(const ScriptList& document, PageLayout& layout, DeviceContext& dc);
    friend int EstimatePages(const ScriptList& document, PageLayout& layout, DeviceContext& dc);
    friend void DrawPage(const ScriptList& document, PageLayout& layout, DeviceContext& dc, int originX,
                         int originY, int page);

    /// The page holding `row` among the pages RowAt may use.
    std::optional<int> PageOfRow(int row) const;

    Papersettings paper_;
    const PaperList* list_ = nullptr;
    std::uint64_t revision_ = 0;
    std::uint64_t sizesRevision_ = 0;
    std::vector<PageRange> pages_;
    std::vector<std::uint32_t> rowHeights_;
    int headerHeight_ = 0;
    bool headersMeasured_ = false;
    std::vector<std::uint32_t> requiredWidths_;

    std::shared_ptr<CellMeasures> measures_;
    FontCache cellFonts_;
    FontCache headerFonts_;
    ElementCache elements_;
    std::vector<ColumnMeasures> drawWidths_;
};

/// Whether pages break alike on `a` and on `b`: the same page size,
/// border, bands, switches and DrawAsPage; scale, page index and count do
/// not count.
bool PaginatesAlike(const Papersettings& a, const Papersettings& b);

} // namespace orvex
