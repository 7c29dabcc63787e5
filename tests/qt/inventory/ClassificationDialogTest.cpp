/*
 * Drives the classification dialog and the remark dialog through their public accessors and
 * through simulated mouse and key input, and checks the effect on a vector of inventory rows. The
 * dialog works directly on the vector it is given, so a test can edit rows before or after
 * construction and read results straight from them. Two numberings run side by side: the record,
 * which is the index in that vector, and the position, which is the line shown after sorting.
 * Prompts go to a notifier with a preset answer and remark input goes to an injected function, so
 * no modal window blocks a run.
 */
#include "inventory/InventoryFormat.h"
#include "qt/inventory/RemarkDialog.h"
#include "qt/inventory/ClassificationDialog.h"
#include "qt/inventory/FileListModel.h"
#include "qt/inventory/SortableList.h"
#include "support/RecordingNotifier.h"
#include "support/qt/QtTestApplication.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace orvex {
namespace {

// Builds one row whose byte count is parsed from the same text that is shown, so sorting by size
// and the displayed size cannot disagree. The name is stored without its extension, while the list
// is expected to show it with one, as in "alpha.txt".
InventoryRow Row(const char* name, const char* size, const char* date)
{
    InventoryRow row;
    row.name = name;
    row.sizeText = size;
    row.sizeBytes = static_cast<std::uint64_t>(SizeTextBytes(size));
    row.dateText = date;
    row.path = std::string("/daten/") + name + ".txt";
    row.fileType = ".txt";
    return row;
}

// Each test gets its own fixture, so edits to the rows do not leak from one test to the next. The
// application reference is the first member because Qt needs a QApplication before any widget
// exists.
class ClassificationDialogTest : public ::testing::Test {
protected:
    QApplication& application = test::QtTestApplication();
    // The records are 0 gamma, 1 alpha, 2 beta, 3 delta. The values are picked so that sorting as
    // text gives a wrong order: by date text gamma (15.03.2024) would come before beta
    // (28.02.2024), and by size text "1.00 GB" would come before "12 Byte".
    std::vector<InventoryRow> rows = {
        Row("gamma", "2.00 MB", "15.03.2024"),
        Row("alpha", "12 Byte", "01.01.2023"),
        Row("beta", "1.00 GB", "28.02.2024"),
        Row("delta", "500.00 KB", "02.01.2023"),
    };

    /// The texts of `column` as the list shows them, top to bottom.
    static std::vector<std::string> Column(const ClassificationDialog& dialog, int column)
    {
        // Reads through model indexes, so the result follows the current sort order and not the
        // order of the vector.
        std::vector<std::string> texts;
        const FileListModel& files = dialog.Files();
        for (int i = 0; i < files.rowCount(); ++i)
            texts.push_back(files.index(i, column).data().toString().toStdString());
        return texts;
    }
    // The tick is the check state of column 0, and the position is the shown line, not the record.
    static bool Ticked(const ClassificationDialog& dialog, int position)
    {
        return dialog.Files().index(position, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
    }
    // Changes the tick through the model's setData with the check state role, the way an item view
    // does when a user clicks the box.
    static void Tick(ClassificationDialog& dialog, int position, bool ticked)
    {
        dialog.Files().setData(dialog.Files().index(position, 0), ticked ? Qt::Checked : Qt::Unchecked,
                               Qt::CheckStateRole);
    }
};

TEST_F(ClassificationDialogTest, ResizesWithItsListAndOpensAtTheSizeItClosedWith)
{
    // The remembered size outlives a dialog and is shared between tests. An invalid QSize stands
    // for nothing remembered, which makes the next dialog open at its default size.
    ClassificationDialog::RememberedSize() = QSize();
    // Declared outside the block because it is compared after the first dialog has been destroyed.
    QSize closedAt;
    {
        ClassificationDialog dialog(rows, test::Quiet());
        EXPECT_EQ(dialog.size(), dialog.DefaultSize());
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        const int listWidth = dialog.FileList().width();
        closedAt = dialog.size() + QSize(150, 80);
        dialog.resize(closedAt);
        // Lets pending resize and layout events run before the list is measured.
        QApplication::processEvents();
        EXPECT_EQ(dialog.FileList().width(), listWidth + 150) << "the list grows with the dialog";
        dialog.reject();
    }
    ClassificationDialog again(rows, test::Quiet());
    EXPECT_EQ(again.size(), closedAt);
    // Clears the shared size again so that later tests do not open at the enlarged size.
    ClassificationDialog::RememberedSize() = QSize();
}

TEST_F(ClassificationDialogTest, OpensWithEveryFileTickedAndTheSuggestionsSorted)
{
    // Set before the dialog is built, so the checks below show that existing levels and remarks
    // appear at once. Record 2 is also position 2 here, since nothing has been sorted.
    rows[2].classification = "Geheim";
    rows[2].remark = "Zeile 1\nZeile 2";
    ClassificationDialog dialog(rows, test::Quiet());
    EXPECT_EQ(dialog.windowTitle(), "Geheimhaltungsgrad setzen");
    EXPECT_EQ(dialog.RemarkButton().toolTip(), "Bemerkung ändern...");
    EXPECT_FALSE(dialog.RemarkButton().icon().isNull());
    // The label shows its whole text and the level box starts after it.
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QLabel* label = dialog.findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Geheimhaltungsgrad:");
    EXPECT_GE(label->width(), label->sizeHint().width());
    EXPECT_GE(dialog.LevelBox().x(), label->geometry().right());

    const FileListModel& files = dialog.Files();
    const struct {
        const char* heading;
        bool right;
    } columns[] = {{"Name", false},  {"Pfad", false},  {"Größe", true},
                   {"Datum", false}, {"GGrad", false}, {"Bemerkung", false}};
    // Must hold before the loop, because the loop indexes the six-entry table of expected
    // headings.
    ASSERT_EQ(files.columnCount(), 6);
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(files.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toStdString(), columns[c].heading);
        const auto alignment = files.index(0, c).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
        EXPECT_EQ(alignment.testFlag(Qt::AlignRight), columns[c].right) << columns[c].heading;
    }
    // The widest level shows whole in its column.
    const SortableList& list = dialog.FileList();
    EXPECT_GE(list.columnWidth(FileListModel::kLevel),
              list.fontMetrics().horizontalAdvance(QStringLiteral("NATO-Restricted CCI")));
    ASSERT_EQ(files.rowCount(), 4);
    for (int i = 0; i < 4; ++i) {
        // Without a sort, position and record are the same number.
        EXPECT_EQ(files.RecordAt(i), static_cast<std::size_t>(i));
        EXPECT_TRUE(Ticked(dialog, i));
    }
    EXPECT_EQ(Column(dialog, FileListModel::kName),
              (std::vector<std::string>{"gamma.txt", "alpha.txt", "beta.txt", "delta.txt"}));
    EXPECT_EQ(Column(dialog, FileListModel::kPath)[1], "/daten/alpha.txt");
    EXPECT_EQ(Column(dialog, FileListModel::kLevel)[2], "Geheim");
    EXPECT_EQ(Column(dialog, FileListModel::kRemark)[2], "Zeile 1\nZeile 2");
    EXPECT_EQ(Column(dialog, FileListModel::kSize),
              (std::vector<std::string>{"2.00 MB", "12 Byte", "1.00 GB", "500.00 KB"}));

    QComboBox& box = dialog.LevelBox();
    EXPECT_TRUE(box.isEditable());
    EXPECT_TRUE(box.currentText().isEmpty());
    std::vector<std::string> offered;
    for (int i = 0; i < box.count(); ++i)
        offered.push_back(box.itemText(i).toStdString());
    // A separate copy, because it is sorted below. Its first and last entries are checked before
    // that, while it still has the order in which the suggestions are defined.
    std::vector<std::string> expected = ClassificationDialog::LevelSuggestions();
    ASSERT_EQ(expected.size(), 16u);
    EXPECT_EQ(expected.front(), "VS-Vertr.");
    EXPECT_EQ(expected.back(), "NATO-Restricted CCI");
    // std::sort on strings compares bytes, so capitals come before small letters; the box has to
    // offer exactly that order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(offered, expected);
}

TEST_F(ClassificationDialogTest, SetChangesExactlyTheTickedFilesAsTheSortedListShowsThem)
{
    test::RecordingNotifier notifier(/*answer=*/true);
    ClassificationDialog dialog(rows, notifier);
    dialog.FileList().OnHeaderClicked(FileListModel::kDate); // alpha, delta, beta, gamma
    ASSERT_EQ(Column(dialog, 0), (std::vector<std::string>{"alpha.txt", "delta.txt", "beta.txt", "gamma.txt"}));
    // Untick the first and the third row as shown: alpha and beta.
    Tick(dialog, 0, false);
    // Positions 1 and 3 stay ticked, which are delta (record 3) and gamma (record 0). Code that
    // took positions for records would change records 1 and 3 instead, so alpha would wrongly get
    // the level.
    Tick(dialog, 2, false);

    // A typed level that is no suggestion is taken as it is.
    dialog.LevelBox().setEditText("Streng vertraulich");
    QTest::mouseClick(&dialog.SetButton(), Qt::LeftButton);

    // Stops the test here if no question was asked, since the next check reads element 0.
    ASSERT_EQ(notifier.questions.size(), 1u);
    EXPECT_EQ(notifier.questions[0],
              "Möchten Sie alle markierten Dateien auf den Geheimhaltungsgrad 'Streng vertraulich' setzen?");
    EXPECT_EQ(rows[0].classification, "Streng vertraulich"); // gamma
    EXPECT_EQ(rows[1].classification, "");                   // alpha
    EXPECT_EQ(rows[2].classification, "");                   // beta
    EXPECT_EQ(rows[3].classification, "Streng vertraulich"); // delta
    // Still in date order: setting a level does not reorder the list.
    EXPECT_EQ(Column(dialog, FileListModel::kLevel),
              (std::vector<std::string>{"", "Streng vertraulich", "", "Streng vertraulich"}));
    EXPECT_TRUE(notifier.messages.empty());
}

TEST_F(ClassificationDialogTest, SetWithoutLevelOrWithoutConsentChangesNothing)
{
    {
        test::RecordingNotifier notifier(/*answer=*/true);
        ClassificationDialog dialog(rows, notifier);
        dialog.show();
        // A widget only reports focus while its window is active, so being exposed would not be
        // enough here.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        // Moves the focus away first; otherwise the final focus check could pass without the
        // dialog having done anything.
        dialog.RemarkButton().setFocus();
        ASSERT_FALSE(dialog.LevelBox().hasFocus());
        dialog.OnSetLevel();
        EXPECT_EQ(notifier.messages, std::vector<std::string>{"Bitte wählen Sie einen Geheimhaltungsgrad aus."});
        EXPECT_TRUE(notifier.questions.empty());
        EXPECT_TRUE(dialog.LevelBox().hasFocus());
    }
    {
        test::RecordingNotifier notifier(/*answer=*/false);
        ClassificationDialog dialog(rows, notifier);
        // findText gives -1 for an unknown text, which would leave the box without a level; the
        // question counted below shows that a level really was chosen.
        dialog.LevelBox().setCurrentIndex(dialog.LevelBox().findText("VS-NfD"));
        dialog.OnSetLevel();
        EXPECT_EQ(notifier.questions.size(), 1u);
        EXPECT_EQ(Column(dialog, FileListModel::kLevel), (std::vector<std::string>(4, "")));
    }
    for (const InventoryRow& row : rows)
        EXPECT_EQ(row.classification, "");
}

TEST_F(ClassificationDialogTest, ContextMenuMarksAndUnmarksEveryFile)
{
    ClassificationDialog dialog(rows, test::Quiet());
    // The menu owns its actions, so the pointers taken from it are valid only while this
    // unique_ptr lives.
    const std::unique_ptr<QMenu> menu = dialog.CreateContextMenu();
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions[0]->text(), "Alle markieren");
    EXPECT_EQ(actions[0]->data().toInt(), ClassificationDialog::kIdMarkAll);
    EXPECT_EQ(actions[1]->text(), "Alle entmarkieren");
    EXPECT_EQ(actions[1]->data().toInt(), ClassificationDialog::kIdUnmarkAll);
    EXPECT_TRUE(actions[2]->isSeparator());
    EXPECT_EQ(actions[3]->text(), "Bemerkung bearbeiten...");
    EXPECT_EQ(actions[3]->data().toInt(), ClassificationDialog::kIdEditRemark);

    // Starts from a mixed state. An action that merely toggled would tick position 1 again, and
    // the loop below would catch it.
    Tick(dialog, 1, false);
    actions[1]->trigger();
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(Ticked(dialog, i));
    actions[0]->trigger();
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Ticked(dialog, i));
}

TEST_F(ClassificationDialogTest, EditRemarkWorksOnTheSelectedItemsRow)
{
    ClassificationDialog dialog(rows, test::Quiet());
    std::vector<std::string> asked;
    // The editor function captures this by reference, so resetting it later makes the same
    // function act as a cancelled input.
    std::optional<std::string> answer = "erste Zeile\nzweite Zeile";
    dialog.SetRemarkEditor([&](QWidget*, const std::string& remark) {
        asked.push_back(remark);
        return answer;
    });
    SortableList& list = dialog.FileList();

    dialog.OnEditRemark(); // nothing selected: nothing happens
    EXPECT_TRUE(asked.empty());

    // Changed after the dialog was built; the editor is still handed "alt", so the dialog reads
    // the current row and not a copy from construction.
    rows[2].remark = "alt";
    list.OnHeaderClicked(FileListModel::kSize); // descending next: first ascending, beta (1 GB) last
    list.OnHeaderClicked(FileListModel::kSize); // beta first
    ASSERT_EQ(Column(dialog, 0)[0], "beta.txt");
    // Takes a record, not a position: beta is record 2 but stands at position 0 after the
    // descending sort.
    list.SelectRecord(2);
    dialog.RemarkButton().click();
    EXPECT_EQ(asked, std::vector<std::string>{"alt"});
    EXPECT_EQ(rows[2].remark, "erste Zeile\nzweite Zeile");
    EXPECT_EQ(Column(dialog, FileListModel::kRemark)[0], "erste Zeile\nzweite Zeile");

    // A double click edits too; "Abbrechen" keeps the remark.
    answer.reset();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Uses the date cell to show that a double click edits the remark from another column too. The
    // dialog has to be shown first so that the cell has a real place in the viewport.
    const QRect cell = list.visualRect(dialog.Files().index(0, FileListModel::kDate));
    // As a person does it: the first click, then the second as a double click.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, cell.center());
    // One call from the button and one from the double click; the single click before it must not
    // open the editor.
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(rows[2].remark, "erste Zeile\nzweite Zeile");
}

TEST_F(ClassificationDialogTest, AbbrechenPutsBackEveryLevelAndRemarkOkKeepsThem)
{
    test::RecordingNotifier notifier(/*answer=*/true);
    rows[1].classification = "Offen";
    rows[1].remark = "alt";
    const std::vector<InventoryRow> before = rows;
    // An ASSERT inside this lambda returns only from the lambda, not from the test, and it
    // requires a void return type.
    auto editInDialog = [&](ClassificationDialog& dialog) {
        dialog.SetRemarkEditor([](QWidget*, const std::string&) { return std::optional<std::string>("neu"); });
        dialog.LevelBox().setEditText("Geheim");
        dialog.OnSetLevel();
        // Undo has to reach back to the opening state and not just one step: record 1 goes from
        // "Offen" to "Geheim" to "VS-NfD", and reject must bring back "Offen".
        dialog.LevelBox().setEditText("VS-NfD"); // a second level over the first
        dialog.OnSetLevel();
        for (std::size_t record = 0; record < rows.size(); ++record) {
            // The remark editor works on the selected row, so each record is selected before it is
            // edited.
            dialog.FileList().SelectRecord(record);
            dialog.OnEditRemark();
        }
        ASSERT_EQ(rows[1].classification, "VS-NfD");
        ASSERT_EQ(rows[3].remark, "neu");
    };
    {
        ClassificationDialog dialog(rows, notifier);
        editInDialog(dialog);
        dialog.reject();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].classification, before[i].classification) << i;
            EXPECT_EQ(rows[i].remark, before[i].remark) << i;
        }
    }
    {
        // Starts from the rows that reject has just restored, and runs the same edits to a
        // different end.
        ClassificationDialog dialog(rows, notifier);
        editInDialog(dialog);
        dialog.accept();
        for (const InventoryRow& row : rows) {
            EXPECT_EQ(row.classification, "VS-NfD");
            EXPECT_EQ(row.remark, "neu");
        }
    }
}

TEST_F(ClassificationDialogTest, EnterInTheLevelBoxSetsTheLevelAndKeepsTheDialogOpen)
{
    test::RecordingNotifier notifier(/*answer=*/true);
    ClassificationDialog dialog(rows, notifier);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.LevelBox().setFocus();
    dialog.LevelBox().setEditText("NATO-Restricted");
    // The key goes to the inner line edit, which is the widget that takes typed input in an
    // editable combo box.
    QTest::keyClick(dialog.LevelBox().lineEdit(), Qt::Key_Return);
    EXPECT_EQ(notifier.questions.size(), 1u);
    for (const InventoryRow& row : rows)
        EXPECT_EQ(row.classification, "NATO-Restricted");
    EXPECT_TRUE(dialog.isVisible()) << "Enter there is Setzen, not OK";
    // Zero is also the value of QDialog::Rejected, so only together with the visibility check does
    // this show that the dialog is still open.
    EXPECT_EQ(dialog.result(), 0);
}

TEST(RemarkDialogTest, EnterStartsANewLineAndOkHoldsTheEditedRemark)
{
    // This test has no fixture, so it creates the application itself before the first widget.
    test::QtTestApplication();
    {
        RemarkDialog dialog("Kopie");
        EXPECT_EQ(dialog.windowTitle(), "Bemerkung bearbeiten");
        const QLabel* label = dialog.findChild<QLabel*>();
        ASSERT_NE(label, nullptr);
        EXPECT_GE(label->width(), label->sizeHint().width()) << "the colon is not cut";
        dialog.show();
        QPlainTextEdit& edit = dialog.Edit();
        edit.setFocus();
        // The cursor starts at the beginning of the text; without this move the result would be
        // "\nvom OriginalKopie".
        edit.moveCursor(QTextCursor::End);
        QTest::keyClick(&edit, Qt::Key_Return);
        QTest::keyClicks(&edit, "vom Original");
        EXPECT_TRUE(dialog.isVisible()) << "Enter belongs to the field, not to the OK button";
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.Remark(), "Kopie\nvom Original");
    }
    {
        RemarkDialog dialog("bleibt");
        dialog.Edit().setPlainText("geändert");
        dialog.reject();
        // After reject the dialog hands out the remark it was opened with, not the text in the
        // field.
        EXPECT_EQ(dialog.Remark(), "bleibt");
    }
    {
        // An unchanged remark keeps its Windows line ends.
        RemarkDialog dialog("a\r\nb");
        // QPlainTextEdit gives its text back with plain "\n" line ends, so reading the field here
        // would yield "a\nb"; an unedited remark has to come back in its original form.
        dialog.accept();
        EXPECT_EQ(dialog.Remark(), "a\r\nb");
    }
}

} // namespace
} // namespace orvex
