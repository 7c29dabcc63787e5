/*
 * Drives an InventoryDocument through its whole life: set-up from a start directory, taking over
 * inventory rows, filling the printable list, cell edits and closing. Data files are written into
 * a temporary directory first, then test::ContextFor reads them into a ProgramContext, and the
 * documents work from that context, so a file written later has no effect on it. SetUp loads the
 * layout and fills the header elements, SetInventory hands over the rows, FillList brings them
 * into the PaperList, and Close writes the list settings. The results are read back from the
 * layout by element name and field name.
 */
#include "inventory/InventoryDocument.h"

#include "inventory/BuiltInLayout.h"
#include "list/elements/HFElement.h"
#include "list/model/PaperList.h"
#include "list/settings/ListSettings.h"
#include "script/ScriptSaveObject.h"
#include "support/Fifo.h"
#include "support/RecordingNotifier.h"
#include "support/TempDir.h"
#include "support/TestContext.h"
#include "support/TestDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include <regex>
#include <string>
#include <vector>

namespace orvex {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WatchedFifo;

// Read once during static initialisation and shared by all tests. Tests that need a different
// layout write a changed copy made with std::regex_replace and leave this string as it is.
const std::string kShippedLayout = ReadFile(ORVEX_SOURCE_DIR "/data/MAT_DVInhalt.scl");

// The text (or image path) of the first header or footer element with that
// name; "<none>" when the layout has no such element.
std::string ElementText(const ScriptList& layout, const std::string& name)
{
    // The header band is searched before the footer band, so for a name that occurs in both, such
    // as HOECHSTER_GGRAD_HD, the header's element supplies the text.
    for (const auto* band : {&layout.HeaderElements(), &layout.FooterElements()})
        for (const auto& element : *band)
            if (element->GetObjectName() == name)
                return element->GetText();
    // A marker instead of an empty string lets a test tell a missing element from one that exists
    // but has no text yet.
    return "<none>";
}

// Derives name and file type from the path, the way the tests expect them in the columns.
// "/Daten/Bericht.doc" has its last slash at 6 and its last dot at 14, which gives the name
// "Bericht" (7 characters from position 7) and the type ".doc".
InventoryRow Row(std::string path, std::string size)
{
    InventoryRow row;
    row.path = std::move(path);
    const std::size_t slash = row.path.rfind('/');
    const std::size_t dot = row.path.rfind('.');
    // A dot before the last slash belongs to a directory: "/a.b/c" gives the name "c" and an empty
    // type. "/Daten/LIESMICH" has no dot at all and keeps its full last part as the name. The path
    // has to contain a slash, since otherwise rfind returns npos, any dot compares as smaller, and
    // no type is split off.
    row.name = row.path.substr(slash + 1, dot == std::string::npos || dot < slash ? std::string::npos : dot - slash - 1);
    row.fileType = dot == std::string::npos || dot < slash ? "" : row.path.substr(dot);
    row.sizeText = std::move(size);
    row.dateText = "05.03.2007";
    return row;
}

// Fixed values for date and user keep the expected header texts independent of the day and the
// account the tests run under. The client size stays at its default; the scale test sets it
// itself.
InventoryDocument::SetUpValues Values()
{
    InventoryDocument::SetUpValues values;
    values.today = "24.12.2024";
    values.loginName = "kennung7";
    return values;
}

// The display position of the column whose field name is `field`.
int ColumnOf(const PaperList& list, const std::string& field)
{
    // Looks the column up by field name so that the cell checks do not depend on where the layout
    // places it.
    for (int c = 0; c < list.GetColumnCount(); ++c)
        if (list.GetHeader(c).name == field)
            return c;
    // Not a valid column; callers use the result as an index without checking, so the field name
    // has to exist in the loaded layout.
    return -1;
}

// gtest builds a new fixture for each test, so every test begins with an empty directory and no
// recorded messages. The directory holds no layout until a test writes one, and that has to happen
// before test::ContextFor is called on it.
class InventoryDocumentTest : public ::testing::Test {
protected:
    void WriteShippedLayout() { dir.Write(InventoryDocument::kLayoutFile, kShippedLayout); }

    // Shared by all documents of a test, so tests that look at messages case by case clear it in
    // between.
    test::RecordingNotifier notifier;
    TempDir dir;
    test::TestDevice screen;
};

TEST_F(InventoryDocumentTest, HeaderValuesComeFromTheDataFilesTheDateAndTheUser)
{
    WriteShippedLayout();
    // NAME occurs in [COMPANY] and [USER] here and again in [CREATOR] of the other file, so the
    // expected values only come out if the section is respected. This file uses CRLF line ends and
    // BookNo.ini plain LF; neither may leave a trace in the values.
    dir.Write("Company.ini", "[COMPANY]\r\nNAME=Muster GmbH\r\nZUSATZ=Geheimschutz\r\nSTRASSE=Weg 1\r\n"
                             "ORT=12345 Stadt\r\nSTAAT=Deutschland\r\nLOGO=/opt/firma/logo.png\r\n"
                             "[USER]\r\nNAME=Erika Muster\r\nTELEFON=0123\r\nFAX=0456\r\nEMAIL=e@example.org\r\n"
                             "WWW=www.example.org\r\n");
    dir.Write("BookNo.ini", "[BOOKNO]\nNO=TgbNr 0815\n[COPYNO]\nNO=2. Ausfertigung\n[CREATOR]\nNAME=Max Muster\n");
    InventoryDocument document(test::ContextFor(dir.Path()));
    EXPECT_EQ(document.SetUp(Values(), notifier), InventoryDocument::LayoutSource::StartDirectory);

    const struct {
        const char* element;
        std::string value;
    } cases[] = {
        {"DATUM_HD", "24.12.2024"},
        {"FIRMA_GESAMTBLOCK_HD", "Muster GmbH\nGeheimschutz\nWeg 1\n12345 Stadt\nDeutschland"},
        {"FIRMA_LOGO_HD", "/opt/firma/logo.png"},
        {"USER_NAME_HD", "Erika Muster"},
        {"USER_TELEFON_HD", "0123"},
        {"USER_FAX_HD", "0456"},
        {"USER_EMAIL_HD", "e@example.org"},
        {"USER_WWW_HD", "www.example.org"},
        {"ERSTELLER_DT_HD", "Max Muster"},
        {"TGBNR_HD", "TgbNr 0815"},
        {"AUSFNR_HD", "2. Ausfertigung"},
        // The volume label comes with the fill, not with the set-up.
        {"NAME_DT_HD", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ElementText(document.Layout(), c.element), c.value) << c.element;
    // A complete set of data files gives the user nothing to be told about.
    EXPECT_TRUE(notifier.messages.empty());
}

TEST_F(InventoryDocumentTest, EveryWindowShowsTheDataFilesAsTheyWereReadAtTheStart)
{
    WriteShippedLayout();
    dir.Write("Company.ini", "[COMPANY]\nNAME=Alt GmbH\n");
    dir.Write("BookNo.ini", "[BOOKNO]\nNO=1\n");
    // The moment of reading: whatever the directory holds now is what each document built from
    // this context shows, whatever happens to the files afterwards.
    const ProgramContext context = test::ContextFor(dir.Path());
    // Changed or gone after the start: the context keeps what was read.
    dir.Write("Company.ini", "[COMPANY]\nNAME=Neu GmbH\n");
    std::filesystem::remove(dir.File("BookNo.ini"));
    // Two documents in turn on the same context, to show that the first set-up does not use up or
    // alter the shared data.
    for (int window = 0; window < 2; ++window) {
        InventoryDocument document(context);
        document.SetUp(Values(), test::Quiet());
        // The old name proves the overwritten file was not read again. Only NAME was given, so
        // street, town and country stay as three empty lines after it, while the empty addition
        // adds none.
        EXPECT_EQ(ElementText(document.Layout(), "FIRMA_GESAMTBLOCK_HD"), "Alt GmbH\n\n\n") << window;
        EXPECT_EQ(ElementText(document.Layout(), "TGBNR_HD"), "1") << window;
    }
    // A context without data files reads as two empty files.
    ProgramContext none = context;
    none.dataFiles = nullptr;
    // Starts from the same context, so the layout is still the shipped one and its elements can be
    // looked up; only the values from the data files are gone.
    InventoryDocument bare(none);
    bare.SetUp(Values(), test::Quiet());
    EXPECT_EQ(ElementText(bare.Layout(), "FIRMA_GESAMTBLOCK_HD"), "\n\n\n");
    EXPECT_EQ(ElementText(bare.Layout(), "TGBNR_HD"), "");
}

TEST_F(InventoryDocumentTest, WithoutDataFilesTheHeaderFallsBackToLogoAndLoginName)
{
    WriteShippedLayout();
    // The start directory is passed with a trailing slash here and without one elsewhere. The logo
    // path below has to come out the same, with no doubled slash.
    InventoryDocument document(test::ContextFor(dir.Path() + "/"));
    document.SetUp(Values(), notifier);
    EXPECT_EQ(ElementText(document.Layout(), "FIRMA_GESAMTBLOCK_HD"), "\n\n\n");
    // The default logo name is put into the layout even though no such file exists in the
    // directory; set-up does not depend on the image being there.
    EXPECT_EQ(ElementText(document.Layout(), "FIRMA_LOGO_HD"), dir.File("logo.jpg"));
    // With no [USER] name to show, the login name from SetUpValues takes its place. In the first
    // test, where the file names a user, "kennung7" does not appear.
    EXPECT_EQ(ElementText(document.Layout(), "USER_NAME_HD"), "kennung7");
    EXPECT_EQ(ElementText(document.Layout(), "TGBNR_HD"), "");
}

TEST_F(InventoryDocumentTest, ARelativeLogoIsFoundInTheStartDirectory)
{
    WriteShippedLayout();
    // A path without a leading slash is taken relative to the start directory, not to the working
    // directory of the process. The absolute path in the first test is kept as given.
    dir.Write("Company.ini", "[COMPANY]\nLOGO=bilder/firma.png\n");
    InventoryDocument document(test::ContextFor(dir.Path()));
    document.SetUp(Values(), notifier);
    EXPECT_EQ(ElementText(document.Layout(), "FIRMA_LOGO_HD"), dir.File("bilder/firma.png"));
}

TEST_F(InventoryDocumentTest, DataFilesThatAreFifosReadAsMissing)
{
    // Each of them used to stop the program for good: opening a FIFO waits
    // for a writer.
    WatchedFifo layout(dir.File(InventoryDocument::kLayoutFile));
    WatchedFifo company(dir.File(InventoryDocument::kCompanyFile));
    WatchedFifo bookNo(dir.File(InventoryDocument::kBookNoFile));
    InventoryDocument document(test::ContextFor(dir.Path()));
    // A layout that is a FIFO counts as missing rather than damaged: the built-in layout serves
    // and, as for an absent file, no message is given.
    EXPECT_EQ(document.SetUp(Values(), notifier), InventoryDocument::LayoutSource::BuiltIn);
    EXPECT_EQ(ElementText(document.Layout(), "FIRMA_GESAMTBLOCK_HD"), "\n\n\n");
    EXPECT_EQ(ElementText(document.Layout(), "USER_NAME_HD"), "kennung7");
    EXPECT_EQ(ElementText(document.Layout(), "TGBNR_HD"), "");
    EXPECT_TRUE(notifier.messages.empty());
    // The sum over all three has to be zero, so a single blocked open on any of the files fails
    // the test.
    EXPECT_EQ(layout.Rescues() + company.Rescues() + bookNo.Rescues(), 0) << "a reader waited on a FIFO";
}

// The block is name, optional addition, street, town and country joined by newlines. Only the
// addition may drop out together with its newline, so a block has three or four newlines and the
// address lines keep their places: "Firma", "", "", "Ort", "" gives "Firma\n\nOrt\n".
TEST(InventoryDocumentCompanyBlock, EmptyAdditionAddsNoLineButEmptyAddressLinesStay)
{
    const struct {
        const char* name;
        const char* addition;
        const char* street;
        const char* town;
        const char* country;
        const char* block;
    } cases[] = {
        {"Firma", "Zusatz", "Weg", "Ort", "Staat", "Firma\nZusatz\nWeg\nOrt\nStaat"},
        {"Firma", "", "Weg", "Ort", "Staat", "Firma\nWeg\nOrt\nStaat"},
        {"Firma", "", "", "Ort", "", "Firma\n\nOrt\n"},
        {"", "", "", "", "", "\n\n\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InventoryDocument::CompanyBlock(c.name, c.addition, c.street, c.town, c.country), c.block)
            << c.block;
}

TEST_F(InventoryDocumentTest, WithoutALoadableLayoutTheBuiltInOneServes)
{
    // A missing layout is a normal case and stays silent, while a file that exists but cannot be
    // used has to be explained to the user. The last case parses as a script but contains no
    // ScriptList.
    const struct {
        const char* what;
        const char* content; // nullptr: no layout file at all
        bool told;
    } cases[] = {
        {"missing", nullptr, false},
        {"syntax error", "ScriptList[1.0]\r\n{\r\n  PageSize(1,2\r\n}\r\n", true},
        {"no layout", "ExportDVInhalt[1.0]\r\n{\r\n}\r\n", true},
    };
    for (const auto& c : cases) {
        TempDir start;
        if (c.content)
            start.Write(InventoryDocument::kLayoutFile, c.content);
        // Without this, the message of an earlier damaged case could still be the last one and
        // count for the current case.
        notifier.messages.clear();
        InventoryDocument document(test::ContextFor(start.Path()));
        EXPECT_EQ(document.SetUp(Values(), notifier), InventoryDocument::LayoutSource::BuiltIn) << c.what;
        // The shipped layout: its eight columns and its header fields.
        EXPECT_EQ(document.Layout().GetList().GetColumnCount(), 8) << c.what;
        EXPECT_EQ(ElementText(document.Layout(), "DATUM_HD"), "24.12.2024") << c.what;
        // Only the last message is examined, because the script library's own messages about the
        // damaged file come before the one that names the built-in layout.
        const bool told = !notifier.messages.empty()
                          && notifier.messages.back().find("eingebaute Layout") != std::string::npos;
        EXPECT_EQ(told, c.told) << c.what;
    }
}

TEST_F(InventoryDocumentTest, EveryWindowLoadsTheLayoutAsItWasReadAtTheStart)
{
    WriteShippedLayout();
    // Taken while the layout is still intact. Both cases below reuse this one context, so the
    // layout has to survive the damage as well as the removal of the file.
    const ProgramContext context = test::ContextFor(dir.Path());
    // Damaged or gone after the start: the context keeps the tree it read.
    const struct {
        const char* what;
        const char* content; // nullptr: the file removed
    } cases[] = {
        {"damaged", "ScriptList[1.0]\r\n{\r\n  PageSize(1,2\r\n}\r\n"},
        {"removed", nullptr},
    };
    for (const auto& c : cases) {
        if (c.content)
            dir.Write(InventoryDocument::kLayoutFile, c.content);
        else
            std::filesystem::remove(dir.File(InventoryDocument::kLayoutFile));
        // The second window shows that the first one worked on its own layout and left the tree in
        // the context usable for the next.
        for (int window = 0; window < 2; ++window) {
            notifier.Reset(false);
            InventoryDocument document(context);
            EXPECT_EQ(document.SetUp(Values(), notifier), InventoryDocument::LayoutSource::StartDirectory)
                << c.what << window;
            EXPECT_EQ(document.Layout().GetList().GetColumnCount(), 8) << c.what << window;
            // Nothing may be reported either: the damage on disk came after the start and does not
            // concern these windows.
            EXPECT_TRUE(notifier.messages.empty() && notifier.traces.empty()) << c.what << window;
        }
    }
}

// The context reads the layout before any window exists, so what went wrong has to be kept and
// told again to each window's notifier. The test compares this with what a direct load of the same
// file reports.
TEST_F(InventoryDocumentTest, ADamagedLayoutIsToldToTheNotifierOfEveryWindowThatUsesIt)
{
    const struct {
        const char* what;
        const char* content;
    } cases[] = {
        {"syntax error", "ScriptList[1.0]\r\n{\r\n  PageSize(1,2\r\n}\r\n"},
        {"no layout", "ExportDVInhalt[1.0]\r\n{\r\n}\r\n"},
    };
    for (const auto& c : cases) {
        TempDir start;
        start.Write(InventoryDocument::kLayoutFile, c.content);
        // What reading the file in the window itself tells, for comparison.
        test::RecordingNotifier direct;
        ScriptList probe(test::ShippedWords());
        // A non-zero result means the load failed. The file is read here directly, before the
        // context is built, which gives the reference for messages and traces.
        ASSERT_NE(probe.LoadFile(start.File(InventoryDocument::kLayoutFile), test::TempFolder(), direct), 0) << c.what;
        // The comparison below would mean little if the direct load had reported nothing at all,
        // so at least one message or trace is required.
        ASSERT_FALSE(direct.messages.empty() && direct.traces.empty()) << c.what;

        const ProgramContext context = test::ContextFor(start.Path());
        // With the file gone, the messages seen by the windows can only come from what the context
        // kept.
        std::filesystem::remove(start.File(InventoryDocument::kLayoutFile));
        for (int window = 0; window < 2; ++window) {
            // A new recorder for each window, so that the second window has to receive the full
            // set itself and cannot profit from the first one's messages.
            test::RecordingNotifier told;
            InventoryDocument document(context);
            EXPECT_EQ(document.SetUp(Values(), told), InventoryDocument::LayoutSource::BuiltIn) << c.what << window;
            EXPECT_EQ(told.traces, direct.traces) << c.what << window;
            // The script library's messages, then why the built-in layout serves.
            ASSERT_EQ(told.messages.size(), direct.messages.size() + 1) << c.what << window;
            // std::equal reads as many elements from told as direct holds; the size check before
            // it is an ASSERT so that this cannot run past the end.
            EXPECT_TRUE(std::equal(direct.messages.begin(), direct.messages.end(), told.messages.begin()))
                << c.what << window;
            EXPECT_NE(told.messages.back().find("eingebaute Layout"), std::string::npos) << c.what << window;
        }
    }
}

// Both texts are loaded and saved again before they are compared, so the comparison is between
// what the script library understood, not between the raw bytes. Whoever changes
// data/MAT_DVInhalt.scl has to change the built-in copy as well.
TEST_F(InventoryDocumentTest, TheBuiltInLayoutIsTheShippedOne)
{
    ScriptSaveObject shipped;
    ASSERT_EQ(shipped.LoadText(kShippedLayout, notifier), 0);
    ScriptSaveObject builtIn;
    ASSERT_EQ(builtIn.LoadText(BuiltInInventoryLayout(), notifier), 0);
    EXPECT_EQ(builtIn.SaveText(), shipped.SaveText());
}

TEST_F(InventoryDocumentTest, SetUpSwitchesPageModeOnAtTheScaleOfPageToWindow)
{
    // The shipped layout is A4 portrait: 21000 × 29700.
    WriteShippedLayout();
    // Replaces the file just written with a copy that has page mode switched off, so the TRUE
    // checked below can only come from SetUp.
    dir.Write(InventoryDocument::kLayoutFile, std::regex_replace(kShippedLayout, std::regex("DrawAsPage\\(TRUE\\)"),
                                                                 "DrawAsPage(FALSE)"));
    // The scale is page size divided by window size, for each axis on its own: 21000 / 1050 = 20
    // and 29700 / 990 = 30. An axis of zero or less falls back to 1 without touching the other, as
    // in 2100 by 0, which gives 10 and 1.
    const struct {
        int width;
        int height;
        double scaleX;
        double scaleY;
    } cases[] = {
        {1050, 990, 20.0, 30.0},
        {0, -5, 1.0, 1.0}, // no usable window: the page's own size
        {2100, 0, 10.0, 1.0},
    };
    for (const auto& c : cases) {
        InventoryDocument document(test::ContextFor(dir.Path()));
        InventoryDocument::SetUpValues values = Values();
        values.clientWidth = c.width;
        values.clientHeight = c.height;
        document.SetUp(values, notifier);
        const Papersettings& settings = document.Layout().PageSettings();
        EXPECT_TRUE(settings.GetDrawAsPage());
        EXPECT_DOUBLE_EQ(settings.GetScaleX(), c.scaleX) << c.width;
        EXPECT_DOUBLE_EQ(settings.GetScaleY(), c.scaleY) << c.height;
    }
}

TEST_F(InventoryDocumentTest, FillListPutsEveryRowIntoItsColumnsByFieldName)
{
    WriteShippedLayout();
    InventoryDocument document(test::ContextFor(dir.Path()));
    document.SetUp(Values(), notifier);
    // One name with an extension and one without, so the file type column is checked both filled
    // and empty.
    std::vector<InventoryRow> rows = {Row("/Daten/Bericht.doc", "1.50 KB"), Row("/Daten/LIESMICH", "12 Byte")};
    rows[1].classification = "VS-NfD";
    // The line break has to reach the cell unchanged, since a remark may run over several lines.
    rows[1].remark = "zwei\nZeilen";
    document.SetInventory("USB-STICK", rows);
    document.FillList(screen, notifier);

    const PaperList& list = document.Layout().GetList();
    ASSERT_EQ(list.GetRowCount(), 2);
    for (int r = 0; r < 2; ++r) {
        const InventoryRow& row = rows[r];
        // The running number is not stored in the row; it is the row index plus one with a dot, so
        // row 0 shows "1.". The other seven cells are the row's own texts.
        const struct {
            const char* field;
            std::string text;
        } cells[] = {
            {"LfdNr_IDV", std::to_string(r + 1) + "."},
            {"Bezeichnung_IDV", row.name},
            {"Dateityp_IDV", row.fileType},
            {"Dateiname_IDV", row.path},
            {"Groesse_IDV", row.sizeText},
            {"ErstellDatum_IDV", row.dateText},
            {"GGrad_IDV", row.classification},
            {"Bemerkung_IDV", row.remark},
        };
        for (const auto& cell : cells)
            EXPECT_EQ(list.GetCellText(ColumnOf(list, cell.field), r), cell.text) << cell.field << " row " << r;
        // The item data ties a list row to its index in the inventory, counted from 0, unlike the
        // running number.
        EXPECT_EQ(list.GetItemData(r), static_cast<std::uint32_t>(r));
    }
    // The medium's name is an element of the header, which FillList sets along with the rows;
    // after SetUp alone it is still empty.
    EXPECT_EQ(ElementText(document.Layout(), "NAME_DT_HD"), "USB-STICK");
}

TEST_F(InventoryDocumentTest, FillListFitsTheColumnsToThePrintableWidth)
{
    // Column widths of the layout that sum to far more than the paper holds.
    dir.Write(InventoryDocument::kLayoutFile,
              std::regex_replace(kShippedLayout, std::regex("Size\\((\\d+),700\\)"), "Size(9000,700)"));
    InventoryDocument document(test::ContextFor(dir.Path()));
    document.SetUp(Values(), notifier);
    document.SetInventory("CD", {Row("/Daten/Ein recht langer Dateiname mit Leerzeichen.txt", "1.50 KB"),
                                 Row("/b.txt", "2 Byte")});
    document.FillList(screen, notifier);
    const PaperList& list = document.Layout().GetList();
    const Papersettings& settings = document.Layout().PageSettings();
    // A4 portrait less the borders; mode 4 gives out the printable width,
    // at most one unit per column short of it.
    const int printable = settings.GetPageWidth() - 2000;
    // 21000 less 2000 for the borders. The ASSERT pins the numbers, so a change to the paper or
    // border sizes shows up here and not as a puzzling width below.
    ASSERT_EQ(printable, 19000);
    // Dividing the width among whole-number columns may lose less than one unit per column. With
    // eight columns the sum has to lie between 18993 and 19000.
    EXPECT_LE(list.VisibleColumnsWidth(), printable);
    EXPECT_GT(list.VisibleColumnsWidth(), printable - list.GetColumnCount());

    // The fitting measured every cell at its fitted width into Measures(),
    // which the screen's and the print's layouts take over.
    for (int c = 0; c < list.GetColumnCount(); ++c) {
        // A measure taken at another width would wrap the text differently, so each cell's measure
        // has to carry the final fitted width. There is one measure per row, hence two per column.
        const int width = list.GetHeader(c).GetSize().width;
        const ColumnMeasures& measures = document.Measures()->Column(list, c);
        ASSERT_EQ(measures.cells.size(), 2u) << c;
        for (const MeasuredCell& cell : measures.cells)
            EXPECT_EQ(cell.width, width) << "column " << c;
    }
}

TEST_F(InventoryDocumentTest, FillingAgainReplacesTheRowsAndCarriesTheNewLevel)
{
    WriteShippedLayout();
    InventoryDocument document(test::ContextFor(dir.Path()));
    document.SetUp(Values(), notifier);
    document.SetInventory("CD", {Row("/a.txt", "1 Byte"), Row("/b.txt", "2 Byte"), Row("/c.txt", "3 Byte")});
    document.FillList(screen, notifier);
    // Changes the inventory rows; the second FillList then brings the new level into the list.
    // That fill has to replace the old rows, which is why the count stays 3 and does not become 6.
    document.SetClassificationOfAll("Geheim");
    document.FillList(screen, notifier);

    const PaperList& list = document.Layout().GetList();
    ASSERT_EQ(list.GetRowCount(), 3);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(list.GetCellText(ColumnOf(list, "GGrad_IDV"), r), "Geheim");
    EXPECT_EQ(list.GetCellText(0, 2), "3.");
}

TEST_F(InventoryDocumentTest, ACellEditedInPlaceGoesIntoTheRowItShows)
{
    WriteShippedLayout();
    InventoryDocument document(test::ContextFor(dir.Path()));
    document.SetUp(Values(), notifier);
    const std::vector<InventoryRow> rows{Row("/a.txt", "1 Byte"), Row("/b.txt", "2 Byte")};
    document.SetInventory("CD", rows);
    document.FillList(screen, notifier);
    const PaperList& list = document.Layout().GetList();

    // One edit, the return value expected from TakeCellEdit and the effect expected on the row.
    // The last four cases change nothing and return false.
    struct Case {
        const char* what;
        int row;
        int column;
        std::string text;
        bool changed;
        std::function<void(InventoryRow&)> expect; // applied to the row before the edit
    };
    // The columns are looked up when this vector is built, which needs the layout loaded; it
    // therefore stands after SetUp and FillList.
    const std::vector<Case> cases{
        {"remark", 1, ColumnOf(list, "Bemerkung_IDV"), "vernichtet\nam 3.5.", true,
         [](InventoryRow& r) { r.remark = "vernichtet\nam 3.5."; }},
        {"name", 0, ColumnOf(list, "Bezeichnung_IDV"), "brief", true, [](InventoryRow& r) { r.name = "brief"; }},
        {"size text: the exact size is unknown then", 0, ColumnOf(list, "Groesse_IDV"), "3 Byte", true,
         [](InventoryRow& r) {
             r.sizeText = "3 Byte";
             r.sizeBytesKnown = false;
         }},
        {"the same text again", 1, ColumnOf(list, "Dateityp_IDV"), ".txt", false, [](InventoryRow&) {}},
        {"running number: no text of the row", 1, 0, "7.", false, [](InventoryRow&) {}},
        {"no such row", 2, ColumnOf(list, "Bemerkung_IDV"), "x", false, [](InventoryRow&) {}},
        {"no such column", 0, list.GetColumnCount(), "x", false, [](InventoryRow&) {}},
    };
    for (const Case& c : cases) {
        // Puts the original rows back so that no case builds on the edit of the one before it.
        document.SetInventory("CD", rows);
        std::vector<InventoryRow> expected = rows;
        // The "no such row" case uses index 2 with only two rows, so there is no expected row to
        // change and the index must not be used.
        if (c.row < static_cast<int>(expected.size()))
            c.expect(expected[static_cast<std::size_t>(c.row)]);
        EXPECT_EQ(document.TakeCellEdit(c.row, c.column, c.text), c.changed) << c.what;
        // Compares all rows in full, so an edit that lands in the wrong row or disturbs another
        // field is noticed too.
        EXPECT_EQ(document.Rows(), expected) << c.what;
    }
}

// The colours of the header and footer elements named `name`.
std::vector<Color> ElementColors(const ScriptList& layout, const std::string& name)
{
    // Collects every match instead of stopping at the first, header elements before footer
    // elements, so the length of the result also tells how many elements carry the name.
    std::vector<Color> colors;
    for (const auto* band : {&layout.HeaderElements(), &layout.FooterElements()})
        for (const auto& element : *band)
            if (element->GetObjectName() == name)
                colors.push_back(element->GetFgColor());
    return colors;
}

TEST_F(InventoryDocumentTest, TheMarkingFollowsTheTableInTextAndColourAtTopAndBottom)
{
    WriteShippedLayout();
    const Color black = MakeColor(0, 0, 0);
    const Color red = MakeColor(255, 0, 0);
    struct Step {
        const char* level;
        const char* marking;
        Color color;
    };
    // Runs all steps on one document, because the point is the change from one level to the next:
    // a red marking has to give way to the layout's colour when a lower level follows.
    auto check = [&](const ProgramContext& context, std::initializer_list<Step> steps) {
        InventoryDocument document(context);
        document.SetUp(Values(), notifier);
        document.SetInventory("CD", {Row("/a.txt", "1 Byte"), Row("/b.txt", "2 Byte")});
        for (const Step& step : steps) {
            SCOPED_TRACE(step.level);
            // The level is set on every row first; text and colour of the marking follow only with
            // the next FillList.
            document.SetClassificationOfAll(step.level);
            document.FillList(screen, notifier);
            EXPECT_EQ(ElementText(document.Layout(), "HOECHSTER_GGRAD_HD"), step.marking);
            // Comparing with a vector of exactly two colours also requires that exactly two
            // elements carry the name.
            EXPECT_EQ(ElementColors(document.Layout(), "HOECHSTER_GGRAD_HD"),
                      (std::vector<Color>{step.color, step.color}))
                << "top and bottom of the page";
        }
    };
    // No table in the start directory: the shipped one, built in. Red goes
    // back to the layout's colour when the level drops.
    check(test::ContextFor(dir.Path()), {{"Geheim", "GEHEIM – amtlich geheim gehalten", red},
                                         {"VS-NfD", "VS – NUR FÜR DEN DIENSTGEBRAUCH", black},
                                         {"Offen", "", black},
                                         {"NS KRYPTO", "NATO SECRET KRYPTO", red}});
    // An office's own table, read at the start like the other data files.
    dir.Write("Kennzeichnung.ini", "[Geheim]\nTEXT=STRENG GEHEIM\nFARBE=0,128,0\n");
    // A new context is needed, as the earlier one was read before the table existed. The office's
    // table takes the place of the built-in one and is not merged with it: VS-NfD has no section
    // here, so it shows as its own name in capitals and in the layout's black, not with the long
    // built-in text.
    check(test::ContextFor(dir.Path()), {{"Geheim", "STRENG GEHEIM", MakeColor(0, 128, 0)},
                                         {"VS-NfD", "VS-NFD", black}});
}

// Unlike the layout, this table is compared byte for byte, so even a changed line end or comment
// in data/Kennzeichnung.ini has to be carried over to the built-in copy.
TEST_F(InventoryDocumentTest, TheBuiltInMarkingTableIsTheShippedOne)
{
    EXPECT_EQ(std::string(BuiltInMarkingTable()), ReadFile(ORVEX_SOURCE_DIR "/data/Kennzeichnung.ini"));
}

TEST_F(InventoryDocumentTest, WordWrappingIsOnInEveryColumnEvenForOneRow)
{
    // Every Wordbreak(TRUE) of the layout is turned off, so wrapping that is on afterwards was
    // switched on by the document.
    dir.Write(InventoryDocument::kLayoutFile,
              std::regex_replace(kShippedLayout, std::regex("Wordbreak\\(TRUE\\)"), "Wordbreak(FALSE)"));
    InventoryDocument document(test::ContextFor(dir.Path()));
    document.SetUp(Values(), notifier);
    document.SetInventory("CD", {Row("/a.txt", "1 Byte")});
    document.FillList(screen, notifier);
    const PaperList& list = document.Layout().GetList();
    ASSERT_EQ(list.GetColumnCount(), 8);
    for (int c = 0; c < list.GetColumnCount(); ++c) {
        EXPECT_TRUE(list.GetColumn(c).wordbreak) << "column " << c;
        EXPECT_FALSE(list.GetHeader(c).wordbreak) << "header " << c; // headers keep the layout's value
    }
}

TEST_F(InventoryDocumentTest, ALayoutWithoutTheFieldNamesShowsOnlyTheRunningNumbers)
{
    // Renames each field, for example Name(LfdNr_IDV) to Name(Spalte_LfdNr), so no column can be
    // found by its known field name any more.
    dir.Write(InventoryDocument::kLayoutFile,
              std::regex_replace(kShippedLayout, std::regex("Name\\((\\w+)_IDV\\)"), "Name(Spalte_$1)"));
    InventoryDocument document(test::ContextFor(dir.Path()));
    document.SetUp(Values(), notifier);
    document.SetInventory("CD", {Row("/Daten/a.txt", "1 Byte"), Row("/Daten/b.txt", "2 Byte")});
    document.FillList(screen, notifier);
    const PaperList& list = document.Layout().GetList();
    ASSERT_EQ(list.GetRowCount(), 2);
    // The running number goes into column 0 by position, not by field name, and therefore survives
    // the renaming. The rows themselves are still added.
    EXPECT_EQ(list.GetCellText(0, 1), "2.");
    for (int c = 1; c < list.GetColumnCount(); ++c)
        for (int r = 0; r < 2; ++r)
            EXPECT_EQ(list.GetCellText(c, r), "") << c;
}

TEST_F(InventoryDocumentTest, AnEmptyMediumStillFillsTheHeader)
{
    WriteShippedLayout();
    InventoryDocument document(test::ContextFor(dir.Path()));
    document.SetUp(Values(), notifier);
    // No rows at all: the fill has to cope with an empty list and still put the medium's name into
    // the header.
    document.SetInventory("<unbekannt>", {});
    document.FillList(screen, notifier);
    EXPECT_EQ(document.Layout().GetList().GetRowCount(), 0);
    EXPECT_EQ(ElementText(document.Layout(), "NAME_DT_HD"), "<unbekannt>");
}

TEST_F(InventoryDocumentTest, ClosingKeepsTheColumnOrderForTheNextMediumWhoseWidthsAreItsOwn)
{
    WriteShippedLayout();
    {
        InventoryDocument first(test::ContextFor(dir.Path()));
        first.SetUp(Values(), notifier);
        first.SetInventory("CD", {Row("/a.txt", "1 Byte")});
        first.FillList(screen, notifier);
        PaperList& list = first.Layout().GetList();
        // Two changes as a user would make them: the fourth column is moved to the front and one
        // width is set by hand. The test follows both into the settings file and then into the
        // next document.
        list.MoveColumn(3, 0);
        list.GetHeader(1).SetSize(4321, list.GetHeader(1).GetSize().height);
        // An empty result means the settings were written; a failure would carry path and reason.
        // It is an ASSERT because the rest of the test reads that file.
        ASSERT_EQ(first.Close(), std::nullopt);
    }
    ListSettings saved;
    ASSERT_EQ(ListSettings::Read(dir.File(InventoryDocument::kListSettingsFile), saved), ListSettings::ReadResult::Ok);
    // The order text uses four digits per column. With column 3 moved before column 0 it begins
    // with 0003 and 0000.
    EXPECT_EQ(saved.orderText.substr(0, 8), "00030000");
    EXPECT_EQ(saved.widths.at(1), 4321);

    // The next medium keeps the column order; its widths are fitted to it,
    // as if no medium had been shown before.
    const std::vector<InventoryRow> rows{Row("/b.txt", "2 Byte"), Row("/c.txt", "3 Byte")};
    InventoryDocument next(test::ContextFor(dir.Path()));
    next.SetUp(Values(), notifier);
    next.SetInventory("DVD", rows);
    next.FillList(screen, notifier);
    // A second start directory with the same layout but no saved settings gives the widths of a
    // first use, which serve as the reference.
    TempDir elsewhere;
    elsewhere.Write(InventoryDocument::kLayoutFile, kShippedLayout);
    InventoryDocument fresh(test::ContextFor(elsewhere.Path()));
    fresh.SetUp(Values(), notifier);
    fresh.SetInventory("DVD", rows);
    fresh.FillList(screen, notifier);
    const PaperList& list = next.Layout().GetList();
    EXPECT_EQ(list.GetColumnOrderText(), saved.orderText);
    for (int c = 0; c < list.GetColumnCount(); ++c) {
        EXPECT_EQ(list.GetHeader(c).GetSize().width, fresh.Layout().GetList().GetHeader(c).GetSize().width) << c;
    }
    // Makes sure the hand-set width differs from the fitted one; if they were equal by chance, the
    // loop above could not tell a fitted width from one taken over from the file.
    EXPECT_NE(list.GetHeader(1).GetSize().width, 4321);
}

// AddRows is called directly with its thread count, once with 1 and once with 8, on two lists set
// up alike. The order of the rows must not depend on which thread finishes first.
TEST_F(InventoryDocumentTest, RowsFilledOnSeveralThreadsHoldWhatOneThreadFills)
{
    WriteShippedLayout();
    std::vector<InventoryRow> rows;
    for (int i = 0; i < 5000; ++i) {
        InventoryRow row = Row("/ordner_" + std::to_string(i % 17) + "/datei_" + std::to_string(i) + ".txt",
                               std::to_string(i) + " Byte");
        // Level and remark vary with different periods, so a row that ends up in another's place
        // is noticed by more than its number.
        row.classification = i % 2 ? "Geheim" : "VS-NfD";
        row.remark = i % 3 ? "" : "Bemerkung " + std::to_string(i);
        rows.push_back(row);
    }
    InventoryDocument one(test::ContextFor(dir.Path()));
    InventoryDocument eight(test::ContextFor(dir.Path()));
    // AddRows finds its columns in the list, so the layout has to be loaded by SetUp first.
    one.SetUp(Values(), notifier);
    eight.SetUp(Values(), notifier);
    PaperList& a = one.Layout().GetList();
    PaperList& b = eight.Layout().GetList();
    InventoryDocument::AddRows(a, rows, 1);
    InventoryDocument::AddRows(b, rows, 8);
    ASSERT_EQ(a.GetRowCount(), 5000);
    ASSERT_EQ(b.GetRowCount(), 5000);
    // ASSERT stops at the first differing cell; one misplaced row could otherwise produce
    // thousands of failures.
    for (int r = 0; r < a.GetRowCount(); ++r) {
        for (int c = 0; c < a.GetColumnCount(); ++c)
            ASSERT_EQ(a.GetCellText(c, r), b.GetCellText(c, r)) << "row " << r << ", column " << c;
        ASSERT_EQ(b.GetItemData(r), static_cast<std::uint32_t>(r));
    }
    // Checks one cell against a literal, because two lists filled wrongly in the same way would
    // still be equal. 4998 is divisible by 3, so that row has a remark.
    EXPECT_EQ(b.GetCellText(b.ColumnOfField("Bemerkung_IDV"), 4998), "Bemerkung 4998");
}

TEST_F(InventoryDocumentTest, AFailedCloseSaysWhichFileAndWhy)
{
    // A start directory that is gone by the time the window closes.
    InventoryDocument document(test::ContextFor(dir.File("fehlt")));
    // The directory "fehlt" is never created. Set-up and fill still work, since the built-in
    // layout and defaults serve, and the missing directory matters only when Close wants to write.
    document.SetUp(Values(), notifier);
    document.SetInventory("CD", {Row("/a.txt", "1 Byte")});
    document.FillList(screen, notifier);
    const SaveResult failed = document.Close();
    // Has to be an ASSERT, because the lines below dereference the result, and on success it would
    // be empty.
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->path, dir.File("fehlt/") + InventoryDocument::kListSettingsFile);
    EXPECT_EQ(failed->reason, "nicht vorhanden");
}

} // namespace
} // namespace orvex
