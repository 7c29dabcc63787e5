/*
 * Tests the desktop file dialogs with nobody at the screen: a runner set through SetRunner
 * receives the configured QFileDialog and returns the path the user is taken to have chosen, an
 * empty string meaning cancel. The fixture's runner copies the settings of each dialog into shown_
 * and returns answer_, so a test sets answer_ before a Choose call and compares shown_ afterwards
 * by index, in call order. Where a test must reach into the dialog, it installs its own runner.
 * The first two tests need no dialog and check plain functions on mount entries and paths.
 */
#include "qt/desktop/FileDialogs.h"
#include "platform/MountTable.h"
#include "support/FixtureTree.h"
#include "support/TempDir.h"
#include "support/qt/QtTestApplication.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QTest>
#include <QFileSystemModel>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QFontMetrics>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace orvex::app {
namespace {

TEST(FileDialogsTest, RemovableMediaAreTheMountsBelowMediaAndRunMedia)
{
    // Fields: ID, parent, major:minor, root, mount point, options, "-",
    // file system, source, super options.
    const MountTable mounts = MountTable::Parse(
        "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
        "30 22 8:17 / /media/benutzer/STICK rw - vfat /dev/sdb1 rw\n"
        "31 22 11:0 / /media/cdrom0 ro - iso9660 /dev/sr0 ro\n"
        "32 22 8:33 / /run/media/benutzer/Mein\\040Stick rw - exfat /dev/sdc1 rw\n"
        "33 22 0:40 / /mediathek rw - ext4 /dev/sda2 rw\n"          // only a name that begins alike
        "34 22 0:41 / /home/benutzer/media/x rw - ext4 /dev/sda3 rw\n" // "media" elsewhere
        "35 22 0:42 / /run/user/1000 rw - tmpfs tmpfs rw\n"
        "36 30 8:17 / /media/benutzer/STICK rw - vfat /dev/sdb1 rw\n"); // mounted twice
    // The result keeps the order of the table. The escape \040 in the third entry comes out as a
    // blank, and entry 36 repeats the mount point of entry 30, so STICK is listed once. Eight
    // entries thus give three folders.
    EXPECT_EQ(RemovableMediaFolders(mounts),
              (std::vector<std::string>{"/media/benutzer/STICK", "/media/cdrom0", "/run/media/benutzer/Mein Stick"}));
}

TEST(FileDialogsTest, ExistingFolderClimbsToTheNearestFolderThatIsThere)
{
    test::TempDir dir;
    test::FixtureTree tree(dir.Path());
    tree.Folder("a/b");
    tree.File("a/datei");
    // expected is empty where the function has no folder to offer.
    struct Case {
        const char* name;
        std::string folder;
        std::string expected;
    };
    // For a/b/c/d neither d nor c exists, so the climb ends at a/b. The file a/datei exists but
    // does not count as a folder, which gives a. A relative path yields an empty string instead of
    // being resolved against the working directory.
    const std::vector<Case> cases = {
        {"a folder that is there", dir.File("a/b"), dir.File("a/b")},
        {"a medium taken out", dir.File("a/b/c/d"), dir.File("a/b")},
        {"a file is no folder", dir.File("a/datei"), dir.File("a")},
        {"nothing chosen yet", "", ""},
        {"a relative path", "a/b", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExistingFolder(c.folder), c.expected);
    }
}

/// What one dialog showed, and the answer the test gave it.
struct Shown {
    QString title;
    QString directory;
    QList<QUrl> sidebar;
    // Stays 0 when the dialog has no child widget named "sidebar", so a check for a least width
    // then fails.
    int sidebarWidth = 0;
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    QStringList filters;
    QString suffix;
    QStringList selected; // the proposed file name
};

class FileDialogsRunTest : public testing::Test {
protected:
    FileDialogsRunTest()
    {
        // A QFileDialog is a widget and needs the application object, so this comes before any
        // test body can ask for a dialog.
        test::QtTestApplication();
        // The lambda captures this and reads answer_ when a dialog runs, so a test can change the
        // answer between two calls without setting the runner again.
        dialogs_.SetRunner([this](QFileDialog& dialog) {
            Shown shown;
            shown.title = dialog.windowTitle();
            shown.directory = dialog.directory().absolutePath();
            shown.sidebar = dialog.sidebarUrls();
            if (const auto* side = dialog.findChild<QWidget*>(QStringLiteral("sidebar")))
                shown.sidebarWidth = side->minimumWidth();
            shown.mode = dialog.acceptMode();
            shown.filters = dialog.nameFilters();
            shown.suffix = dialog.defaultSuffix();
            shown.selected = dialog.selectedFiles();
            // Stored by value, because the dialog is only lent to the runner for the length of the
            // call.
            shown_.push_back(shown);
            return answer_;
        });
    }

    // The same file as dir_.File, but as a QString: dialogs show and answer with QString, while
    // the Choose methods return std::string.
    QString Path(const char* relative) const { return QString::fromStdString(dir_.File(relative)); }

    // Must be declared before tree_, whose initialiser reads its path.
    test::TempDir dir_;
    test::FixtureTree tree_{dir_.Path()};
    FileDialogs dialogs_;
    std::vector<Shown> shown_;
    // A null string to begin with, so a dialog run before a test sets an answer counts as
    // cancelled.
    QString answer_;
};

TEST_F(FileDialogsRunTest, FolderChoiceOffersTheMediaAndOpensWhereTheLastChoiceWas)
{
    tree_.Folder("media/STICK");
    tree_.Folder("media/CD");
    tree_.Folder("daten/projekt");
    dialogs_.SetMediaLister([this] {
        return std::vector<std::string>{dir_.File("media/STICK"), dir_.File("media/CD")};
    });

    answer_ = QString(); // cancelled: nothing remembered
    EXPECT_EQ(dialogs_.ChooseFolder(nullptr).folder, "");
    answer_ = Path("media/STICK");
    EXPECT_EQ(dialogs_.ChooseFolder(nullptr).folder, dir_.File("media/STICK"));
    answer_ = Path("daten/projekt");
    EXPECT_EQ(dialogs_.ChooseFolder(nullptr).folder, dir_.File("daten/projekt"));
    // The answer still names the removed folder and ChooseFolder returns it unchanged. The removal
    // shows in where the fourth dialog opens, which is daten, the parent that is left.
    std::filesystem::remove_all(dir_.File("daten/projekt"));
    EXPECT_EQ(dialogs_.ChooseFolder(nullptr).folder, dir_.File("daten/projekt"));

    // Fatal on a wrong count, since the lines below index shown_. Entry i shows what the dialog
    // looked like before answer i was given, so the effect of the second answer is seen in entry
    // 2.
    ASSERT_EQ(shown_.size(), 4u);
    EXPECT_EQ(shown_[0].title, "Bitte wählen Sie ein Verzeichnis");
    EXPECT_EQ(shown_[0].directory, QDir::homePath()) << "the first choice opens at home";
    EXPECT_EQ(shown_[1].directory, QDir::homePath()) << "a cancelled choice is not remembered";
    EXPECT_EQ(shown_[2].directory, Path("media/STICK"));
    EXPECT_EQ(shown_[3].directory, Path("daten")) << "the last folder is gone: the nearest one above it";
    // Home and root come first, then the media in the order the lister returned them.
    const QList<QUrl> sidebar = {QUrl::fromLocalFile(QDir::homePath()), QUrl::fromLocalFile(QDir::rootPath()),
                                 QUrl::fromLocalFile(Path("media/STICK")), QUrl::fromLocalFile(Path("media/CD"))};
    for (const Shown& shown : shown_)
        EXPECT_EQ(shown.sidebar, sidebar);

    // A medium with a long name shows it whole in the side bar.
    tree_.Folder("media/TESTSTICK_ARCHIV_2024");
    // Replaces the first lister, and the next dialog already has to use the new list.
    dialogs_.SetMediaLister([this] { return std::vector<std::string>{dir_.File("media/TESTSTICK_ARCHIV_2024")}; });
    dialogs_.ChooseFolder(nullptr);
    EXPECT_GE(shown_.back().sidebarWidth,
              QFontMetrics(QApplication::font()).horizontalAdvance("TESTSTICK_ARCHIV_2024") + 16);
}

TEST_F(FileDialogsRunTest, TheDialogsShowFileSizesAsTheInventoryDoes)
{
    // 4096 bytes are 4 × 1024 and must read "4.00 KB"; 7 bytes stay below one KB and read "7
    // Byte".
    tree_.File("stick/bericht.ome", 4096);
    tree_.File("stick/notiz.ome", 7);
    QStringList sizes;
    dialogs_.SetRunner([&](QFileDialog& dialog) {
        QAbstractProxyModel* files = dialog.proxyModel();
        EXPECT_NE(files, nullptr);
        // An ASSERT cannot be used in a lambda that returns a value, so a missing model is
        // reported by the EXPECT and the dialog is left as cancelled.
        if (!files)
            return QString();
        // The file model reads the folder on a thread of its own.
        const QModelIndex root = files->mapFromSource(
            static_cast<QFileSystemModel*>(files->sourceModel())->index(QString::fromStdString(dir_.File("stick"))));
        // Waits at most 200 × 10 ms, about two seconds, and stops as soon as both files are
        // listed. qWait runs the event loop, which the model needs to take over what its thread
        // has read.
        for (int i = 0; i < 200 && files->rowCount(root) < 2; ++i)
            QTest::qWait(10);
        // Column 1 of a QFileSystemModel is the size. It is read through the proxy, whose text is
        // what the dialog displays.
        for (int row = 0; row < files->rowCount(root); ++row)
            sizes.push_back(files->index(row, 1, root).data().toString());
        return QString();
    });
    // Sets the remembered folders directly, without an earlier choice, so that the stick folder is
    // known before the dialog opens.
    dialogs_.Remember({{}, {}, {}, dir_.File("stick"), false});
    dialogs_.ChooseInventory(nullptr);
    // Makes the comparison independent of the order in which the model lists the files.
    sizes.sort();
    EXPECT_EQ(sizes, (QStringList{"4.00 KB", "7 Byte"})) << "as the inventory writes them, not KiB";
}

TEST_F(FileDialogsRunTest, TheFolderChoiceAsksForChecksumsAndKeepsTheBoxOfTheLastChoice)
{
    tree_.Folder("stick");
    // Per dialog: tick the box or not, accept or cancel; what it showed.
    struct Step {
        const char* why;
        bool tick;
        bool accept;
        // The box as the dialog opened it, before this step changes it.
        bool shownTicked;
        // True only in the steps that both tick and accept; a cancelled dialog reports false.
        bool checksums;
    } const steps[] = {
        {"the box starts empty", false, true, false, false},
        {"ticked and accepted", true, true, false, true},
        {"shown ticked after that, and kept", true, true, true, true},
        {"unticked but cancelled: not remembered", false, false, true, false},
        {"still ticked", false, true, true, false},
        {"unticked since", false, true, false, false},
    };
    // The steps share one dialogs_ object and build on each other: step four unticks but cancels,
    // so step five still finds the box ticked, and its accepted unticking shows in step six. Their
    // order must be kept.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.why);
        bool shownTicked = false;
        QString text;
        // Set anew in each round, because it captures variables that live for that round.
        dialogs_.SetRunner([&](QFileDialog& dialog) {
            auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("checksums"));
            // Without the box, text stays empty and the comparison of its label below fails.
            if (!box)
                return QString();
            text = box->text();
            // Has to be read before setChecked overwrites the state carried over from the last
            // choice.
            shownTicked = box->isChecked();
            // The box lies within the dialog, not in a window of its own.
            EXPECT_EQ(box->window(), &dialog);
            box->setChecked(step.tick);
            return step.accept ? Path("stick") : QString();
        });
        const FolderChoice choice = dialogs_.ChooseFolder(nullptr);
        EXPECT_EQ(text, "Prüfsummen berechnen");
        EXPECT_EQ(shownTicked, step.shownTicked);
        EXPECT_EQ(choice.folder, step.accept ? dir_.File("stick") : "");
        EXPECT_EQ(choice.checksums, step.checksums);
    }
}

TEST_F(FileDialogsRunTest, TheChecksumFileIsProposedBesideTheLastInventorySave)
{
    tree_.Folder("listen");
    const QString filter = "Prüfsummen (*.sha256)";
    // Cancelled, so this run shows the starting state and leaves nothing behind: no file is
    // returned as std::nullopt.
    answer_ = QString();
    EXPECT_EQ(dialogs_.ChooseChecksumTarget(nullptr, "STICK.sha256", filter), std::nullopt);
    answer_ = Path("listen/stick.xls");
    // An inventory save, not a checksum save, is what moves the checksum dialog from home to
    // listen.
    ASSERT_TRUE(dialogs_.ChooseSaveTarget(nullptr, {"Microsoft Excel (*.xls)"}));
    answer_ = Path("listen/STICK.sha256");
    EXPECT_EQ(dialogs_.ChooseChecksumTarget(nullptr, "STICK.sha256", filter), dir_.File("listen/STICK.sha256"));

    ASSERT_EQ(shown_.size(), 3u);
    EXPECT_EQ(shown_[0].title, "Prüfsummen speichern unter");
    EXPECT_EQ(shown_[0].mode, QFileDialog::AcceptSave);
    EXPECT_EQ(shown_[0].selected, QStringList{QDir::homePath() + "/STICK.sha256"}) << "nothing saved yet: at home";
    EXPECT_EQ(shown_[0].filters, (QStringList{filter, "Alle Dateien (*)"}));
    EXPECT_EQ(shown_[0].suffix, "sha256");
    // Entry 1 belongs to the inventory's save dialog. Entry 2 joins the proposed name to the
    // folder of that save.
    EXPECT_EQ(shown_[2].selected, QStringList{Path("listen/STICK.sha256")});
}

TEST_F(FileDialogsRunTest, SaveDialogsOpenInTheFolderOfTheirLastSave)
{
    tree_.Folder("listen");
    tree_.Folder("layouts");
    const QStringList filters = {"Microsoft Excel (*.xls)", "Orvex-Materialexport (*.ome)"};

    answer_ = Path("listen/stick.xls");
    EXPECT_EQ(dialogs_.ChooseSaveTarget(nullptr, filters), dir_.File("listen/stick.xls"));
    // Cancelling leaves the remembered folder alone; the dialog itself must already open in
    // listen.
    answer_ = QString();
    EXPECT_EQ(dialogs_.ChooseSaveTarget(nullptr, filters), std::nullopt);

    // The layout's dialog proposes the layout's file; after a save in
    // another folder, the same name there. The inventory's saves do not
    // move it.
    const std::string layout = dir_.File("MAT_DVInhalt.scl");
    answer_ = Path("layouts/eigen.scl");
    EXPECT_EQ(dialogs_.ChooseLayoutTarget(nullptr, layout, "Listendateien (*.scl *.txt)", "scl"),
              dir_.File("layouts/eigen.scl"));
    // The second layout dialog is asked with the same layout path, so a changed proposal can come
    // only from the save before it.
    answer_ = QString();
    EXPECT_EQ(dialogs_.ChooseLayoutTarget(nullptr, layout, "Listendateien (*.scl *.txt)", "scl"), std::nullopt);

    ASSERT_EQ(shown_.size(), 4u);
    EXPECT_EQ(shown_[0].title, "Speichern unter");
    EXPECT_EQ(shown_[0].mode, QFileDialog::AcceptSave);
    EXPECT_EQ(shown_[0].filters, filters);
    EXPECT_EQ(shown_[0].suffix, "") << "only a name ending in .xls is a workbook";
    EXPECT_EQ(shown_[1].directory, Path("listen"));
    EXPECT_EQ(shown_[2].selected, QStringList{QString::fromStdString(layout)});
    EXPECT_EQ(shown_[2].suffix, "scl");
    // The folder comes from the last layout save, the name from the layout passed in:
    // MAT_DVInhalt.scl in layouts, not eigen.scl.
    EXPECT_EQ(shown_[3].selected, QStringList{Path("layouts/MAT_DVInhalt.scl")});
}

TEST_F(FileDialogsRunTest, TheRecordAndItsChecksumsAreChosenWhereTheLastRecordWas)
{
    tree_.Folder("akten");
    answer_ = Path("akten/stick.ome");
    EXPECT_EQ(dialogs_.ChooseInventory(nullptr), dir_.File("akten/stick.ome"));
    answer_ = Path("akten/stick.sha256");
    // The checksum dialog has had no choice of its own yet and opens in akten because the
    // inventory was chosen there.
    EXPECT_EQ(dialogs_.ChooseChecksumFile(nullptr), dir_.File("akten/stick.sha256"));
    answer_ = QString();
    // A cancelled open dialog gives an empty string, whereas the save dialogs give std::nullopt.
    // The second argument replaces the usual title.
    EXPECT_EQ(dialogs_.ChooseInventory(nullptr, "Inventar zum Vergleich wählen"), "");
    // The differences go where the inventory's saves go.
    answer_ = Path("akten/vergleich.txt");
    EXPECT_EQ(dialogs_.ChooseTextTarget(nullptr), dir_.File("akten/vergleich.txt"));

    ASSERT_EQ(shown_.size(), 4u);
    EXPECT_EQ(shown_[0].title, "Inventar öffnen");
    EXPECT_EQ(shown_[0].mode, QFileDialog::AcceptOpen);
    EXPECT_EQ(shown_[0].filters, (QStringList{"Orvex-Materialexport (*.ome)", "Alle Dateien (*)"}));
    EXPECT_EQ(shown_[1].directory, Path("akten"));
    EXPECT_EQ(shown_[2].title, "Inventar zum Vergleich wählen");
    EXPECT_EQ(shown_[2].directory, Path("akten"));
    EXPECT_EQ(shown_[3].mode, QFileDialog::AcceptSave);
    EXPECT_EQ(shown_[3].suffix, "txt");
}

} // namespace
} // namespace orvex::app
