// The export of a real list body, as the layout document runs it.
#include "list/export/PaperListReader.h"

#include "list/model/PaperList.h"
#include "list/settings/Papersettings.h"
#include "support/RecordingNotifier.h"
#include "support/TempDir.h"
#include "support/TestContext.h"
#include "support/XlrdReader.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

using Texts = std::vector<std::string>;

// The names on the sheet come from the captions and not from the field names: the column with the
// field "Groesse_IDV" arrives as "GrößeKB".
TEST(PaperListExport, WritesTheListInItsDisplayOrderWithCaptionsAsNames)
{
    Papersettings settings;
    PaperList list(settings, test::ShippedWords());
    const char* captions[] = {"Nr.", "Bezeichnung", "Größe (KB)"};
    const char* fields[] = {"Nr_IDV", "Bezeichnung_IDV", "Groesse_IDV"};
    for (int i = 0; i < 3; ++i) {
        list.InsertColumn(i);
        // Row -1 addresses the caption of a column.
        list.SetCell(-1, i, captions[i]);
        // The field name is what SetCellByField finds the column by, so it must be set before the
        // rows are filled.
        list.GetHeader(i).name = fields[i];
    }
    for (int r = 0; r < 2; ++r) {
        // The text given here lands in the first column, "Nr.", and the returned index addresses
        // the new row for the other cells.
        const int row = list.AddRow(std::to_string(r + 1) + ".", {.itemData = static_cast<std::uint32_t>(r)});
        list.SetCellByField(row, "Bezeichnung_IDV", r == 0 ? "O'Neil" : "Bericht");
        // The field is spelled in lower case on purpose: the lookup must still find "Groesse_IDV",
        // or the sizes would be missing from the sheet.
        list.SetCellByField(row, "groesse_idv", r == 0 ? "1.50 KB" : "4.77 MB");
    }
    // The cells were filled before the move, so names and values must both follow it, giving size,
    // number, designation.
    list.MoveColumn(2, 0); // "Größe (KB)" is now shown first

    test::TempDir dir;
    test::RecordingNotifier notifier;
    ASSERT_EQ(ExportExcel(list, dir.File("liste.xls"), "OrvexTallimar", notifier), 0);
    const auto read = test::ReadWithXlrd(dir.File("liste.xls"));
    ASSERT_FALSE(read.contains("error")) << read["error"];
    EXPECT_EQ(test::SheetTexts(read["sheets"][0]), (std::vector<Texts>{
                                                       {"GrößeKB", "Nr", "Bezeichnung"},
                                                       {"1.50 KB", "1.", "O'Neil"},
                                                       {"4.77 MB", "2.", "Bericht"},
                                                   }));
}

} // namespace
} // namespace orvex
