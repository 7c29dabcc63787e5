#include "list/model/PaperList.h"
#include "list/model/ScriptList.h"
#include "list/settings/Papersettings.h"
#include "list/view/Pagination.h"
#include "qt/print/DocumentPrintSource.h"
#include "qt/print/PageImage.h"
#include "script/ScriptSaveObject.h"
#include "support/RecordingNotifier.h"
#include "support/WriteFaultLoop.h"
#include "support/PdfReading.h"
#include "support/TempDir.h"
#include "support/TestContext.h"
#include "support/qt/QtTestApplication.h"

#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <regex>
#include <string>

namespace orvex {
namespace {

const std::string kLayout = std::string(ORVEX_SOURCE_DIR) + "/data/MAT_DVInhalt.scl";

/// Rows as the inventory fills them: running number, name, type, path,
/// size, date, classification; every text fits one line of its column.
void FillInventory(ScriptList& document, int rows)
{
    PaperList& list = document.GetList();
    list.ClearRows();
    for (int i = 0; i < rows; ++i) {
        const int row = list.AddRow(std::to_string(i + 1) + ".", {.itemData = static_cast<std::uint32_t>(i)});
        list.SetCellByField(row, "Bezeichnung_IDV", "Dokument_" + std::to_string(1000 + i));
        list.SetCellByField(row, "Dateityp_IDV", ".pdf");
        list.SetCellByField(row, "Dateiname_IDV", "/Akten/2024");
        list.SetCellByField(row, "Groesse_IDV", "12 KB");
        list.SetCellByField(row, "ErstellDatum_IDV", "01.02.2024");
        list.SetCellByField(row, "GGrad_IDV", "VS-NfD");
    }
    document.InvalidateLayout();
}

class PrintTest : public testing::Test {
protected:
    static void SetUpTestSuite() { test::QtTestApplication(); }

    void SetUp() override { ASSERT_EQ(document.LoadFile(kLayout, test::TempFolder(), test::Quiet()), 0); }

    ScriptList document{test::ShippedWords()};
    test::TempDir dir;
};


TEST_F(PrintTest, PdfHasOnePagePerThirtyEightRowsAndItsTextCanBeExtracted)
{
    FillInventory(document, 200);
    document.SetHeaderValue("TGBNR_HD", "TB-4711");
    const std::string path = dir.File("inventar.pdf");
    // A4 portrait at 600 dpi: 4961 x 7016 pixels, scale 4.2332 (the page
    // height decides). The list area runs from 1000 + 6000 + 300 down to
    // 29700 - 1000 - (1150 + 200) with the footer switched on: 20050, less a
    // header row of 600 (minHeight) leaves 19450 for rows of 500 (the empty
    // remark cell: bottom padding 100 + minHeight 400): 38 rows a page, 6
    // pages for 200 rows.
    const PrintedPages printed = PrintToPdf(document, path);
    EXPECT_EQ(printed.pages, 6) << printed.failure.value_or("");
    EXPECT_FALSE(printed.failure);

    const std::string info = test::CommandOutput("pdfinfo '" + path + "'");
    EXPECT_NE(info.find("Pages:           6"), std::string::npos) << info;
    EXPECT_NE(info.find("595 x 842 pts (A4)"), std::string::npos) << "A4 portrait\n" << info;

    const std::string text = test::PdfText(path);
    // The level's caption is wider than its column of 22 mm and breaks at a
    // hyphenation point of the shipped word list.
    for (const char* expected : {"Bezeichnung", "Geheimhal-", "tungsgrad", "Erstellt am", "TB-4711", "Dokument_1000",
                                 "Dokument_1199", "VS-NfD", "01.02.2024", "Seite 1 von 6", "Seite 6 von 6"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    }
    // Every row exactly once, in order, across the page breaks: row 38 ends
    // page 1 and row 39 begins page 2.
    std::size_t at = 0;
    for (int i = 0; i < 200; ++i) {
        const std::string name = "Dokument_" + std::to_string(1000 + i);
        const std::size_t found = text.find(name, at);
        ASSERT_NE(found, std::string::npos) << name;
        EXPECT_EQ(text.find(name, found + 1), std::string::npos) << name << " twice";
        at = found;
    }
    const std::string page2 = test::PdfText(path, 2, 2);
    EXPECT_EQ(page2.find("Dokument_1037"), std::string::npos);
    EXPECT_NE(page2.find("Dokument_1038"), std::string::npos);
}

TEST_F(PrintTest, PrintingPutsTheLayoutAndTheScreenSettingsBack)
{
    FillInventory(document, 60);
    Papersettings screen;
    document.GetPageSettings(screen);
    screen.SetScale(20.0, 20.0);
    document.SetPageSettings(screen);
    document.SetHeaderValue("TGBNR_HD", "TB-1");
    const std::string before = document.Save()->SaveText();
    const std::size_t headerElements = document.HeaderElements().size();
    const std::uint64_t revision = document.Revision();

    const PrintedPages printed = PrintToPdf(document, dir.File("a.pdf"));
    ASSERT_EQ(printed.pages, 2) << printed.failure.value_or("");

    EXPECT_EQ(document.Save()->SaveText(), before) << "header heights, elements and settings as before";
    EXPECT_EQ(document.HeaderElements().size(), headerElements);
    EXPECT_EQ(document.PageSettings().GetScaleX(), 20.0);
    EXPECT_FALSE(document.PageSettings().GetFooterEnable()) << "the footer is switched on for the print only";
    EXPECT_EQ(document.Revision(), revision) << "the screen's pages stay as they are";
    EXPECT_EQ(document.GetList().GetRowCount(), 60);
}

TEST_F(PrintTest, FailedPdfKeepsTheOldFile)
{
    FillInventory(document, 10);
    const std::string path = dir.Write("alt.pdf", "alter Inhalt");
    const PrintedPages noFolder = PrintToPdf(document, dir.File("fehlt/neu.pdf"));
    EXPECT_EQ(noFolder.pages, 0);
    ASSERT_TRUE(noFolder.failure);
    EXPECT_FALSE(noFolder.failure->empty());

    // One drawing thread: the PDF engine writes into the target's writer
    // as it draws.
    test::FailEveryWrite(path, [&](WriteFaults& faults) -> SaveResult {
        PdfOptions fullDisk;
        fullDisk.threads = 1;
        fullDisk.faults = &faults;
        const PrintedPages full = PrintToPdf(document, path, fullDisk);
        if (!full.failure)
            return std::nullopt;
        EXPECT_EQ(full.pages, 0);
        return FileFailure{path, {}, *full.failure};
    });
}

TEST_F(PrintTest, PageImageHasThePageSizeAndDrawsTheList)
{
    FillInventory(document, 120);
    const QImage image = RenderPageImage(document, 0, 21.0); // 21000 x 29700 -> 1000 x 1414
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(1000, 1414));

    // The header row's top frame line runs at y = 7300 / 21 = 347 from the
    // list's left edge 1000 / 21 = 47 to its right edge 19000 / 21 = 904.
    EXPECT_EQ(image.pixel(100, 347), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(47, 400), qRgb(0, 0, 0)) << "left frame";
    EXPECT_EQ(image.pixel(20, 400), qRgb(255, 255, 255)) << "page border stays white";
    EXPECT_EQ(document.PageSettings().GetScaleX(), 1.0) << "the document's settings are only read";
    EXPECT_TRUE(RenderPageImage(document, 0, 0.0).isNull());
}

} // namespace
} // namespace orvex
