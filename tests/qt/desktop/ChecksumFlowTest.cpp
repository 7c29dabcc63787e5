// The checksums through the whole desktop flow: the box of the real folder
// dialog, the open-drive flow of the main window, the inventory view, the
// save dialog of the application's dialogs, the file on disk.
#include "qt/desktop/DocumentWindow.h"
#include "qt/desktop/MainWindow.h"
#include "qt/desktop/DocumentView.h"
#include "inventory/FileChecksums.h"
#include "qt/print/PrinterSettings.h"
#include "support/FixtureTree.h"
#include "support/RecordingNotifier.h"
#include "support/TempDir.h"
#include "support/TestContext.h"
#include "support/qt/QtTestApplication.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QPrinterInfo>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace orvex::app {
namespace {

// Opens the same medium twice, first with the box ticked and then without. The ticked pass must
// ask for a save path and write one line per file; the other must show the folder dialog alone and
// write nothing.
TEST(ChecksumFlowTest, TheTickedBoxGivesAChecksumFileWhereTheSaveDialogSays)
{
    test::QtTestApplication();
    test::TempDir start;
    // The view works on copies, so what it writes to its start folder stays out of the source
    // tree.
    for (const char* name : {"MAT_DVInhalt.scl", "Company.ini", "BookNo.ini"})
        std::filesystem::copy_file(std::string(ORVEX_SOURCE_DIR) + "/data/" + name, start.File(name));
    test::TempDir medium;
    test::FixtureTree tree(medium.Path());
    tree.Text("brief.txt", "Brief");
    // A line break in a name forces the escaped form of a checksum line: a backslash in front of
    // the hash, and the break written as the two characters \n.
    tree.Text("neue\nZeile", "Zeile");
    test::TempDir records;

    PrinterSettings printer{QPrinterInfo()};
    test::FixedVolumeQuery volumes(DriveKind::Removable, medium.Path());
    test::RecordingNotifier notifier;
    // The factory lambda reaches the dialogs through this pointer, so it must not run before
    // make_unique has returned. Declared last of these objects, the frame is also destroyed first,
    // while the printer, volumes and notifier it uses still exist.
    std::unique_ptr<MainWindow> frame;
    frame = std::make_unique<MainWindow>(
        [&] { return MakeInventoryView(test::ContextFor(start.Path()), printer, notifier, &frame->Dialogs()); },
        printer, volumes, notifier);
    frame->SetLockKeyReader([] { return LockKeyState{}; });
    frame->resize(1000, 760);
    frame->show();

    for (const bool tick : {true, false}) {
        SCOPED_TRACE(tick ? "ticked" : "not ticked");
        std::vector<QString> titles;
        // One runner answers both dialogs. Only the folder dialog holds a box named "checksums",
        // so finding it decides between the medium's path and the path of the checksum file.
        frame->Dialogs().SetRunner([&](QFileDialog& dialog) {
            titles.push_back(dialog.windowTitle());
            if (auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("checksums"))) {
                box->setChecked(tick);
                return QString::fromStdString(medium.Path());
            }
            return QString::fromStdString(records.File("medium.sha256"));
        });
        notifier.Reset(false);
        DocumentWindow* child = frame->OpenDrive();
        ASSERT_NE(child, nullptr);
        EXPECT_TRUE(notifier.messages.empty());
        if (tick) {
            EXPECT_EQ(titles, (std::vector<QString>{"Bitte wählen Sie ein Verzeichnis", "Prüfsummen speichern unter"}));
            EXPECT_EQ(test::ReadFile(records.File("medium.sha256")),
                      Sha256Hex("Brief") + "  brief.txt\n\\" + Sha256Hex("Zeile") + "  neue\\nZeile\n");
            // Removed so that the second pass, which expects no file, doesn't find this one.
            std::filesystem::remove(records.File("medium.sha256"));
        } else {
            EXPECT_EQ(titles, (std::vector<QString>{"Bitte wählen Sie ein Verzeichnis"}));
            EXPECT_FALSE(test::Exists(records.File("medium.sha256")));
        }
    }
}

} // namespace
} // namespace orvex::app
