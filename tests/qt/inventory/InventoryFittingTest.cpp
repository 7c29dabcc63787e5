/*
 * Checks that long file names do not blow up the page count of a printed inventory list. Pages()
 * builds a document from the layout copied into the temporary folder, fills its list through a
 * painter on an off-screen image and counts the pages. The test calls it without and then with
 * twelve long rows, and afterwards measures cells of the document that the second call left in the
 * fixture, so the order of these steps matters.
 */
#include "inventory/InventoryDocument.h"
#include "list/model/PaperList.h"
#include "list/view/PageLayout.h"
#include "list/view/Pagination.h"
#include "qt/device/QtDeviceContext.h"
#include "support/RecordingNotifier.h"
#include "support/TempDir.h"
#include "support/TestContext.h"
#include "support/qt/QtTestApplication.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <filesystem>

namespace orvex {
namespace {

// The inventory of a medium fitted with the real fonts of the shipped
// layout, as the command line and the window fit it.
class InventoryFittingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::copy_file(std::string(ORVEX_SOURCE_DIR) + "/data/MAT_DVInhalt.scl",
                                   start.File(InventoryDocument::kLayoutFile));
    }

    static InventoryRow Short(int i)
    {
        InventoryRow row;
        row.name = "bericht_" + std::to_string(i);
        // Spreads the rows over six folders: i = 8 gives /akten/2/bericht_8.pdf.
        row.path = "/akten/" + std::to_string(i % 6) + "/" + row.name + ".pdf";
        row.fileType = ".pdf";
        row.sizeText = std::to_string(i * 37 % 1000) + " Byte";
        row.dateText = "18.12.2026";
        row.classification = "NATO-Restricted CCI";
        return row;
    }

    /// A file of a deep archive folder with a name of 150 characters.
    static InventoryRow Long(int i)
    {
        InventoryRow row = Short(i);
        std::string name;
        // With i = 1 a piece has 37 characters, so five pieces make 185 and the cut below leaves
        // exactly 150.
        while (name.size() < 150)
            name += "Abschlussbericht_der_Arbeitsgruppe_" + std::to_string(i) + "_";
        row.name = name.substr(0, 150);
        row.path = "/archiv/2019/projekte/abgeschlossen/vertraulich/ablage/" + row.name + ".docx";
        row.fileType = ".docx";
        return row;
    }

    /// Fills a fresh inventory with `rows`; its page count.
    int Pages(std::vector<InventoryRow> rows)
    {
        // Replaces the document of an earlier call; the new one stays in the fixture after the
        // return.
        document = std::make_unique<InventoryDocument>(test::ContextFor(start.Path()));
        InventoryDocument::SetUpValues values;
        values.clientWidth = 1280;
        values.clientHeight = 1024;
        document->SetUp(values, test::Quiet());
        document->SetInventory("ARCHIV", std::move(rows));
        QImage screen(1280, 1024, QImage::Format_RGB32);
        QPainter painter(&screen);
        QtDeviceContext dc(painter);
        document->FillList(dc, test::Quiet());
        PageLayout layout(document->Layout().PageSettings(), document->Measures());
        return CountPages(document->Layout(), layout, dc);
    }

    // Members are destroyed in reverse order, so the document goes before the folder it was set up
    // from.
    QApplication& application = test::QtTestApplication();
    test::TempDir start;
    std::unique_ptr<InventoryDocument> document;
};

TEST_F(InventoryFittingTest, TwelveLongNamesAddAtMostAThirdToThePages)
{
    std::vector<InventoryRow> rows;
    for (int i = 1; i <= 360; ++i)
        rows.push_back(Short(i));
    // The vector is passed by value, so `rows` still holds the 360 short rows when the long ones
    // are added.
    const int without = Pages(rows);
    for (int i = 1; i <= 12; ++i)
        rows.push_back(Long(i));
    const int with = Pages(rows);
    ASSERT_GT(without, 1);
    // Whole-number form of with / without <= 4/3: 12 pages may grow to 16, but not to 17.
    EXPECT_LE(with * 3, without * 4) << without << " pages without the long names, " << with << " with them";

    // The short values are one line high in their own columns, the long
    // rows' as well: only the name and the path wrap.
    PaperList& list = document->Layout().GetList();
    QImage screen(10, 10, QImage::Format_RGB32);
    QPainter painter(&screen);
    QtDeviceContext dc(painter);
    for (const char* field : {"LfdNr_IDV", "Dateityp_IDV", "Groesse_IDV", "ErstellDatum_IDV", "GGrad_IDV"}) {
        const int column = list.ColumnOfField(field);
        // A missing field gives a negative column, which must not reach GetColumn().
        ASSERT_GE(column, 0) << field;
        ListColumn& cells = list.GetColumn(column);
        // The height of an unwrapped cell: the column's minimum, or the font size plus two borders
        // where that is larger.
        const std::uint32_t oneLine = static_cast<std::uint32_t>(
            std::max(cells.minHeight, cells.fontSize + cells.border[1] + cells.border[3]));
        ColumnMeasures measures;
        for (int r = 0; r < list.GetRowCount(); ++r) {
            std::uint32_t required = 0;
            ASSERT_EQ(cells.MeasureRow(r, dc, measures, required), oneLine)
                << field << " row " << r << ": " << cells.GetText(r);
        }
    }
}

} // namespace
} // namespace orvex
