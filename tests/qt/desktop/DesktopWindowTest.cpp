/*
 * Starts the complete Application on temporary folders and drives it through the main window's
 * commands, with runners standing in for the file and print dialogs. The first test follows one
 * medium from opening through saving and printing to closing; the others cover the question about
 * unsaved changes and the settings kept from one run to the next. Message boxes are real and
 * modal, so their answers are queued before the step that opens them. The remembered size of the
 * classification dialog is static state shared by the whole process, which is why it is reset by
 * hand.
 */
#include "AppTestSupport.h"
#include "qt/desktop/DocumentWindow.h"
#include "qt/desktop/MainWindow.h"
#include "qt/desktop/DocumentTabBar.h"
#include "qt/desktop/Application.h"
#include "qt/desktop/MessageBoxNotifier.h"
#include "qt/desktop/ShellCommands.h"
#include "inventory/InventoryController.h"
#include "qt/desktop/FileDialogs.h"
#include "qt/inventory/ClassificationDialog.h"
#include "qt/inventory/InventoryWindow.h"
#include "qt/pageview/PageView.h"
#include "platform/Notifier.h"
#include "qt/print/PrinterSettings.h"
#include "support/PdfReading.h"
#include "support/TempDir.h"
#include "support/TestContext.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <QImage>
#include <QPrinter>
#include <QMdiArea>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace orvex::app {
namespace {

// The whole application as the desktop start builds it, reading a real
// folder into a real inventory window.
TEST(DesktopWindowTest, OpenedMediumShowsItsInventoryAndKeepsItsListSettingsOnClose)
{
    test::QtTestApplication();
    test::TempDir start;
    test::TempDir medium;
    medium.Write("Akten/Bericht.pdf", "%PDF-1.4");
    medium.Write("Akten/Liste.xls", "1234");
    medium.Write("liesmich.txt", "Text");
    // The drive query reports a fixed removable drive, whatever is plugged into the machine. The
    // folder actually read is the one the dialog runner returns.
    test::FixedVolumeQuery removable(DriveKind::Removable, "/media/stick");

    Application app(test::ContextFor(start.Path()));
    EXPECT_EQ(app.StartDirectory(), start.Path());
    ASSERT_TRUE(app.InitInstance(&removable));
    EXPECT_NE(dynamic_cast<MessageBoxNotifier*>(app.UserNotifier()), nullptr);

    MainWindow& frame = *app.Window();
    frame.resize(1000, 760);
    frame.show();
    // The folder choice and the save dialogs are the frame's, shared by
    // every window.
    std::vector<QString> fileDialogs;
    QStringList saveFilters;
    // The runner captures this string by reference, so assigning to it later redirects the next
    // dialog: first it names the medium, then the file to save.
    QString answer = QString::fromStdString(medium.Path());
    frame.Dialogs().SetRunner([&](QFileDialog& dialog) {
        fileDialogs.push_back(dialog.windowTitle());
        // The folder dialog passes through the same runner, so the filters are taken from a save
        // dialog only.
        if (dialog.acceptMode() == QFileDialog::AcceptSave)
            saveFilters = dialog.nameFilters();
        return answer;
    });
    ASSERT_TRUE(frame.RunCommand(id::kFileOpen));
    DocumentWindow* child = frame.ActiveChild();
    ASSERT_NE(child, nullptr);
    auto* view = dynamic_cast<InventoryWindow*>(child->widget());
    ASSERT_NE(view, nullptr);
    // The three files written above give the three rows; the folder "Akten" adds none of its own.
    EXPECT_EQ(view->Controller().Rows().size(), 3u);
    // The tab and the window carry the volume label; a medium without one
    // (as a temporary folder mostly is) is named by its folder as well.
    EXPECT_FALSE(view->WindowTitle().empty());
    // The label depends on the file system that holds the temporary folder, so the expected title
    // is worked out from what the view reports instead of being fixed here.
    const QString shown = DocumentWindow::TitleFor(view->WindowTitle(), medium.Path());
    EXPECT_TRUE(shown.startsWith(QString::fromStdString(view->WindowTitle())));
    EXPECT_EQ(frame.TabBar().tabText(0), shown);
    EXPECT_EQ(child->windowTitle(), shown);
    EXPECT_EQ(frame.windowTitle(), "Orvex - Tallimar - [" + shown + "]");

    // The inventory's commands are there now.
    frame.UpdateCommandStates();
    for (int command : {id::kFileSaveAs, id::kFilePrint, id::kSetClassification, id::kZoomWholePage,
                        id::kZoomPageWidth, id::kZoomIn, id::kZoomOut})
        EXPECT_TRUE(frame.Action(command)->isEnabled()) << command;

    answer = QString::fromStdString(start.File("stick.xls"));
    ASSERT_TRUE(frame.RunCommand(id::kFileSaveAs));
    EXPECT_TRUE(test::Exists(start.File("stick.xls")));
    EXPECT_EQ(fileDialogs, (std::vector<QString>{"Bitte wählen Sie ein Verzeichnis", "Speichern unter"}));
    EXPECT_EQ(saveFilters, (QStringList{"Microsoft Excel (*.xls)", "Excel-Arbeitsmappe (*.xlsx)",
                                        "Orvex-Materialexport (*.ome)"}));

    // The page lies white on the grey background of the page view.
    const QImage shot = frame.grab().toImage();
    // The picture covers the whole frame, so points in the view are shifted by its origin. The
    // point (5, 5) lies in the margin around the page, while half the width across and 60 down
    // lies on the paper. Both rely on the frame size set above and on these spots being free of
    // text.
    const QPoint viewOrigin = view->mapTo(&frame, QPoint(0, 0));
    const QColor gap = shot.pixelColor(viewOrigin + QPoint(5, 5));
    const QColor page = shot.pixelColor(viewOrigin + QPoint(view->width() / 2, 60));
    EXPECT_LT(gap.lightness(), 230) << "the gap around the page is grey";
    EXPECT_EQ(page, QColor(Qt::white)) << "the page is white";

    // "Drucken..." runs the print job on the application's printer: here a
    // PDF file chosen in the print dialog. The footer is on the paper only.
    const std::string pdf = start.File("druck.pdf");
    int dialogs = 0;
    // Stands in for the print dialog: it checks the orientation the program proposes, sends the
    // output to a PDF file and returns true, as if the user had confirmed.
    app.Printer().SetPrintDialogRunner([&](QWidget*, QPrinter& printer, int) {
        ++dialogs;
        EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        return true;
    });
    ASSERT_TRUE(frame.RunCommand(id::kFilePrint));
    EXPECT_EQ(dialogs, 1);
    const std::string text = test::PdfText(pdf);
    EXPECT_NE(text.find("Bericht"), std::string::npos);
    EXPECT_NE(text.find("Seite 1 von 1"), std::string::npos) << text;
    EXPECT_FALSE(view->View().IsPrinting());

    ASSERT_TRUE(frame.RunCommand(id::kFileClose));
    // No event loop is running here, so objects handed to deleteLater would linger. Sending the
    // deferred deletions by hand finishes them before the checks that follow.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(test::Exists(start.File("MAT_DVInhalt.lst"))) << "closing the window writes the list settings";
    EXPECT_EQ(frame.MenuShown(), menu::kFrame);
}

/// Clicks the button `answer` of the message box that will be open at the
/// next turn of the event loop, and keeps its text.
void AnswerNextMessageBox(const QString& answer, QString& text)
{
    // A modal box runs its own event loop inside the call that opens it, so the click must be
    // queued before that call. The button name is copied, but `text` is held by reference and must
    // still exist when the timer fires.
    QTimer::singleShot(0, [answer, &text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        text = box->text();
        // Button texts can carry a "&" for the keyboard shortcut, which is taken out before
        // comparing. If no button matches, nothing is clicked and the box stays open, blocking the
        // test.
        for (QAbstractButton* button : box->buttons())
            if (button->text().remove('&') == answer)
                button->click();
    });
}

TEST(DesktopWindowTest, BeendenAsksForAChangedInventoryAndAbbrechenKeepsTheProgram)
{
    test::QtTestApplication();
    test::TempDir start;
    test::TempDir medium;
    medium.Write("liesmich.txt", "Text");
    test::FixedVolumeQuery removable(DriveKind::Removable, "/media/stick");
    Application app(test::ContextFor(start.Path()));
    ASSERT_TRUE(app.InitInstance(&removable));
    MainWindow& frame = *app.Window();
    frame.show();
    frame.Dialogs().SetRunner([&](QFileDialog&) { return QString::fromStdString(medium.Path()); });
    ASSERT_TRUE(frame.RunCommand(id::kFileOpen));
    auto* view = dynamic_cast<InventoryWindow*>(frame.ActiveChild()->widget());
    ASSERT_NE(view, nullptr);
    // Sets the changed state directly, without an edit; the question on closing depends on it.
    view->Controller().MarkModified();

    QString asked;
    AnswerNextMessageBox("Abbrechen", asked);
    EXPECT_FALSE(frame.close());
    EXPECT_EQ(asked.toStdString(), InventoryController::SaveChangesQuestion(view->Controller().VolumeName()));
    EXPECT_TRUE(frame.isVisible());
    ASSERT_EQ(frame.findChild<QMdiArea*>()->subWindowList().size(), 1) << "the window and its changes stay";

    // Emptied so that the last check proves a second question was asked, not that the first text
    // is still there.
    asked.clear();
    AnswerNextMessageBox("Verwerfen", asked);
    EXPECT_TRUE(frame.close());
    EXPECT_FALSE(asked.isEmpty());
}

TEST(DesktopWindowTest, TheDialogsFoldersAndTheWindowsSizesAreKeptBetweenRuns)
{
    test::QtTestApplication();
    test::TempDir start;
    test::TempDir settings;
    ProgramContext context = test::ContextFor(start.Path());
    // Both runs share this temporary settings folder, which also keeps the test away from the
    // settings of the user running it.
    context.config.userDirectory = settings.Path();
    // The four folders all differ, so two entries swapped on writing or reading would fail the
    // comparison.
    const FileDialogs::Remembered folders{"/media/stick", start.Path(), "/tmp", settings.Path(), true};
    const QSize dialogSize(777, 444);
    {
        // The first application lives only within this block. The file is looked for after its
        // end, when the application has been destroyed.
        Application first(context);
        ASSERT_TRUE(first.InitInstance());
        EXPECT_EQ(first.Window()->Dialogs().Remembers(), FileDialogs::Remembered{}) << "the first run knows nothing";
        first.Window()->Dialogs().Remember(folders);
        ClassificationDialog::RememberedSize() = dialogSize;
    }
    EXPECT_TRUE(test::Exists(settings.Path() + "/orvex-tallimar/desktop.ini"));
    // The size is static and would survive from the first run in memory. Clearing it means that
    // the value found later must have come from the file.
    ClassificationDialog::RememberedSize() = QSize();
    Application second(context);
    ASSERT_TRUE(second.InitInstance());
    EXPECT_EQ(second.Window()->Dialogs().Remembers(), folders);
    EXPECT_EQ(ClassificationDialog::RememberedSize(), dialogSize);
    // Leaves the shared size empty again for the tests that follow.
    ClassificationDialog::RememberedSize() = QSize();
}

} // namespace
} // namespace orvex::app
