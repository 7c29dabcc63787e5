/*
 * Tests the message boxes, the reading of the lock key lamps and the printer setup dialog of the
 * desktop shell. The box test schedules its checks with OnNextBox before each blocking call, the
 * lamp test builds a folder of LED files, and the dialog test sets the widgets and reads the
 * outcome from a second printer.
 */
#include "AppTestSupport.h"
#include "app/desktop/LockKeys.h"
#include "app/desktop/MessageBoxNotifier.h"
#include "print/CPrintSetupDialog.h"
#include "support/TempDir.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace orvex::app {
namespace {

/// Runs `look` on the message box that the next call opens, then presses
/// the key that closes it.
void OnNextBox(std::function<void(QMessageBox&)> look, Qt::Key key)
{
    // The call under test blocks in the box's own event loop, and that loop fires this timer, so
    // the timer has to be set before the call. The lambda holds copies because OnNextBox has
    // returned by then.
    QTimer::singleShot(0, [look, key] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        look(*box);
        QTest::keyClick(box, key);
    });
}

TEST(MessageBoxNotifierTest, QuestionsDefaultToNoAndHintsShowTheInformationIcon)
{
    test::QtTestApplication();
    MessageBoxNotifier notifier;
    struct Case {
        const char* name;
        Qt::Key key;
        bool expected;
    };
    // Return takes the default button, Escape the escape button: both No.
    for (const Case& c : {Case{"return", Qt::Key_Return, false}, Case{"escape", Qt::Key_Escape, false},
                          Case{"j for Ja", Qt::Key_J, true}}) {
        SCOPED_TRACE(c.name);
        OnNextBox(
            [](QMessageBox& box) {
                EXPECT_EQ(box.icon(), QMessageBox::Question);
                EXPECT_EQ(box.text(), "Trotzdem weiter?");
                EXPECT_EQ(box.windowTitle(), "Orvex - Tallimar");
                EXPECT_EQ(box.button(QMessageBox::Yes)->text(), "&Ja");
                EXPECT_EQ(box.button(QMessageBox::No)->text(), "&Nein");
                EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::No));
            },
            c.key);
        // Returns only after the scheduled key has closed the box. J reaches the Yes button
        // through the mnemonic in "&Ja".
        EXPECT_EQ(notifier.Ask("Trotzdem weiter?"), c.expected);
    }

    OnNextBox(
        [](QMessageBox& box) {
            EXPECT_EQ(box.icon(), QMessageBox::Information);
            EXPECT_EQ(box.text(), "Druckerkontext konnte nicht erstellt werden");
            // With a single button, Return has nothing to choose and merely closes the box.
            EXPECT_EQ(box.buttons().size(), 1);
        },
        Qt::Key_Return);
    notifier.Inform("Druckerkontext konnte nicht erstellt werden");
}

TEST(LockKeysTest, AnyLitKeyboardLedTurnsItsIndicatorOn)
{
    test::TempDir leds;
    leds.Write("input3::capslock/brightness", "0\n");
    leds.Write("input7::capslock/brightness", "1\n"); // a second keyboard
    leds.Write("input3::numlock/brightness", "1\n");
    leds.Write("input3::scrolllock/brightness", "0\n");
    leds.Write("phy0-led/brightness", "1\n"); // no keyboard LED
    // One lit lamp on any keyboard is enough: caps lock is 0 on input3 but 1 on input7 and counts
    // as on, while scroll lock is 0 on its only keyboard and stays off.
    EXPECT_EQ(ReadLockKeys(leds.Path()), (LockKeyState{true, true, false}));
    // A missing folder is no error; it gives the default state.
    EXPECT_EQ(ReadLockKeys(leds.File("missing")), LockKeyState{});
}

TEST(CPrintSetupDialogTest, StartsFromThePrinterAndGivesTheChoiceBack)
{
    test::QtTestApplication();
    test::TempDir dir;
    QPrinter start(QPrinter::HighResolution);
    start.setOutputFormat(QPrinter::PdfFormat);
    start.setOutputFileName(QString::fromStdString(dir.File("alt.pdf")));
    // A3, landscape and alt.pdf all differ from what is chosen later, so a value that ApplyTo took
    // from the start printer would show.
    start.setPageSize(QPageSize(QPageSize::A3));
    start.setPageOrientation(QPageLayout::Landscape);

    CPrintSetupDialog dialog(start);
    EXPECT_EQ(dialog.windowTitle(), "Druckereinrichtung");
    EXPECT_EQ(dialog.PrinterBox()->currentText(), CPrintSetupDialog::kPdfEntry);
    EXPECT_EQ(dialog.FileEdit()->text().toStdString(), dir.File("alt.pdf"));
    EXPECT_EQ(dialog.PaperBox()->currentText(), QPageSize(QPageSize::A3).name());
    EXPECT_TRUE(dialog.LandscapeButton()->isChecked());

    dialog.FileEdit()->setText(QString::fromStdString(dir.File("neu.pdf")));
    dialog.PaperBox()->setCurrentIndex(dialog.PaperBox()->findText(QPageSize(QPageSize::A4).name()));
    dialog.PortraitButton()->setChecked(true);
    // A second printer that never had a file name set, so the one found below can only come from
    // ApplyTo.
    QPrinter chosen(QPrinter::HighResolution);
    dialog.ApplyTo(chosen);
    EXPECT_EQ(chosen.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(chosen.outputFileName().toStdString(), dir.File("neu.pdf"));
    EXPECT_EQ(chosen.pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(chosen.pageLayout().orientation(), QPageLayout::Portrait);
}

} // namespace
} // namespace orvex::app
