#pragma once

#include "list/elements/ListColumn.h"
#include "list/elements/ListHeader.h"
#include "list/model/PaperList.h"
#include "list/model/ScriptList.h"
#include "list/settings/Papersettings.h"
#include "list/view/PageLayout.h"
#include "support/GeometryPrinting.h"
#include "support/TestContext.h"
#include "support/TestDevice.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace orvex {

inline void PrintTo(const PageLayout::PageRange& r, std::ostream* os) { *os << "[" << r.start << ", " << r.end << ")"; }

namespace test {

/// A layout document on the test device at scale 1 (layout units are
/// pixels), without header and footer, whose list fills the whole page.
/// Columns have fixed header heights and fixed row heights unless a test
/// switches HeightDynamic on, so the geometry is known exactly.
class ListDocument {
public:
    /// Columns of the given widths, each with a header of `headerHeight`.
    explicit ListDocument(const std::vector<int>& widths, int headerHeight = 500, int pageHeight = 10500)
    {
        Papersettings& s = document.PageSettings();
        s.SetHeaderEnable(false);
        s.SetFooterEnable(false);
        s.SetPageBorder(0, 0, 0, 0);
        s.SetPageSize(29000, pageHeight);
        for (int width : widths) {
            const int c = List().InsertColumn(List().GetColumnCount());
            ListHeader& header = List().GetHeader(c);
            header.heightDynamic = false;
            header.SetSize(width, headerHeight);
            List().GetColumn(c).heightDynamic = false;
        }
    }

    PaperList& List() { return document.GetList(); }
    Papersettings& Settings() { return document.PageSettings(); }
    Rect ListRect() { return document.GetBandRects().list; }

    /// `count` rows of `height`, cell texts "r<row>c<column>".
    void AddRows(int count, int height)
    {
        for (int i = 0; i < count; ++i) {
            const int row = List().AddRow("", {.height = static_cast<std::uint32_t>(height)});
            for (int c = 0; c < List().GetColumnCount(); ++c)
                List().SetCell(row, c, "r" + std::to_string(row) + "c" + std::to_string(c));
        }
    }

    /// The test's page layout of the document, on the document's page
    /// settings as they are now.
    PageLayout& Layout()
    {
        layout.SetPaper(document.PageSettings());
        return layout;
    }
    std::vector<PageLayout::PageRange> Pages() { return layout.Pages(); }
    /// The height pagination gave a row.
    std::uint32_t RowHeight(int row) const { return layout.RowHeight(row); }

    ScriptList document{test::ShippedWords()};
    PageLayout layout;
    TestDevice dc;
};

} // namespace test
} // namespace orvex
