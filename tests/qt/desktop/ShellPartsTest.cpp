/*
 * Checks three parts of the desktop shell against real Qt widgets and small fakes: message boxes,
 * the reading of the lock keys, and the print setup dialog. A modal box blocks its caller, so the
 * box test queues its checks and the closing key before it makes the call. Lock key states come
 * from LED files written to a temporary directory or from a fake set of keyboard indicators. The
 * dialog tests build the dialog from a prepared QPrinter, then read its widgets or apply the
 * choice to a second printer. Tests that use widgets or ask for the X server call
 * test::QtTestApplication() first, because Qt needs an application object for that.
 */
#include "AppTestSupport.h"
#include "qt/desktop/LockKeys.h"
#include "qt/desktop/MessageBoxNotifier.h"
#include "qt/print/PrintSetupDialog.h"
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
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvex::app {
namespace {

/// Runs `look` on the message box that the next call opens, then presses
/// the key that closes it.
void OnNextBox(std::function<void(QMessageBox&)> look, Qt::Key key)
{
    // Must be queued before the call that opens the box. The modal box runs its own event loop,
    // and the zero timer fires inside it, when the box is already the active modal widget. The
    // lambda copies look and key because OnNextBox has returned by then.
    QTimer::singleShot(0, [look, key] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A fatal assertion returns from this lambda alone, so look and the key press are skipped
        // while the test itself goes on.
        ASSERT_NE(box, nullptr);
        look(*box);
        // Closing the box ends its event loop, which lets the blocked call return its answer.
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
        // The lambda runs while Ask is still on the stack, so its failures carry this case name
        // too.
        SCOPED_TRACE(c.name);
        OnNextBox(
            [](QMessageBox& box) {
                EXPECT_EQ(box.icon(), QMessageBox::Question);
                EXPECT_EQ(box.text(), "Trotzdem weiter?");
                EXPECT_EQ(box.windowTitle(), "Orvex - Tallimar");
                // The ampersand makes J the button's mnemonic, and QMessageBox accepts a mnemonic
                // without Alt. That is how the third case answers Yes.
                EXPECT_EQ(box.button(QMessageBox::Yes)->text(), "&Ja");
                EXPECT_EQ(box.button(QMessageBox::No)->text(), "&Nein");
                EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::No));
            },
            c.key);
        EXPECT_EQ(notifier.Ask("Trotzdem weiter?"), c.expected);
    }

    OnNextBox(
        [](QMessageBox& box) {
            EXPECT_EQ(box.icon(), QMessageBox::Information);
            EXPECT_EQ(box.text(), "Druckerkontext konnte nicht erstellt werden");
            // A hint offers nothing to choose, so Return can only press its one button.
            EXPECT_EQ(box.buttons().size(), 1);
        },
        Qt::Key_Return);
    notifier.Inform("Druckerkontext konnte nicht erstellt werden");
}

TEST(LockKeysTest, AnyLitKeyboardLedTurnsItsIndicatorOn)
{
    test::TempDir leds;
    // The two keyboards disagree about Caps Lock, 0 on input3 and 1 on input7. One lit LED is
    // enough for the key to count as on.
    leds.Write("input3::capslock/brightness", "0\n");
    leds.Write("input7::capslock/brightness", "1\n"); // a second keyboard
    leds.Write("input3::numlock/brightness", "1\n");
    leds.Write("input3::scrolllock/brightness", "0\n");
    leds.Write("phy0-led/brightness", "1\n"); // no keyboard LED
    // The flags stand for Caps Lock, Num Lock and Scroll Lock, in that order.
    EXPECT_EQ(ReadLockKeys(leds.Path()), (LockKeyState{true, true, false}));
    // A missing directory is no error and gives the default state.
    EXPECT_EQ(ReadLockKeys(leds.File("missing")), LockKeyState{});
}

/// An X server's keyboard as a test sets it up: indicator names at their
/// indices, the lit ones, or no answer at all.
class FakeIndicators : public KeyboardIndicators {
public:
    FakeIndicators(std::map<std::string, int> indices, std::optional<unsigned> states)
        : indices_(std::move(indices)), states_(states)
    {
    }
    // Bit n of the word tells whether the indicator with index n is lit; nullopt means that the
    // server gave no answer.
    std::optional<unsigned> States() override { return states_; }
    std::optional<int> IndexOf(const char* name) override
    {
        // Index 0 is a valid answer, so a name that is not in the map must give nullopt and not
        // zero.
        const auto found = indices_.find(name);
        return found == indices_.end() ? std::nullopt : std::optional<int>(found->second);
    }

private:
    std::map<std::string, int> indices_;
    std::optional<unsigned> states_;
};

TEST(LockKeysTest, TheXServerTellsTheKeysWhereItAnswersTheLedsOtherwise)
{
    // The LEDs say: only Num Lock is on.
    test::TempDir leds;
    leds.Write("input3::numlock/brightness", "1\n");
    // With these indices the word 0b101 lights Caps Lock and Scroll Lock and leaves Num Lock off,
    // the opposite of what the LEDs say, so the result shows which source was used.
    const std::map<std::string, int> usual = {{"Caps Lock", 0}, {"Num Lock", 1}, {"Scroll Lock", 2}};
    struct Case {
        const char* name;
        bool xServer;
        std::map<std::string, int> indices;
        std::optional<unsigned> states;
        LockKeyState expected;
    };
    // In 0b10010 bits 1 and 4 are lit; with Num Lock at index 4 only that key is on. Index 32 lies
    // outside a 32-bit word and must read as off, since shifting by 32 would be undefined, while
    // 0x80000000 is bit 31 and turns Num Lock on.
    const std::vector<Case> cases = {
        {"the usual indices", true, usual, 0b101u, {true, false, true}},
        {"every key off on the server, whatever the LEDs say", true, usual, 0u, {}},
        // A keyboard map that puts the lock keys elsewhere: bit 1 is lit
        // but belongs to "Compose".
        {"indices found by name", true, {{"Caps Lock", 3}, {"Num Lock", 4}, {"Scroll Lock", 5}, {"Compose", 1}},
         0b10010u, {false, true, false}},
        {"an indicator the keyboard lacks reads as off", true, {{"Caps Lock", 0}, {"Num Lock", 1}}, 0xffffffffu,
         {true, true, false}},
        {"an index beyond the state word", true, {{"Caps Lock", 32}, {"Num Lock", 31}}, 0x80000000u,
         {false, true, false}},
        {"a server that does not answer: the LEDs", true, usual, std::nullopt, {false, true, false}},
        {"no X server: the LEDs", false, {}, std::nullopt, {false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null pointer means that there is no X server. The reader takes ownership, so each case
        // needs a fake of its own.
        auto indicators = c.xServer ? std::make_unique<FakeIndicators>(c.indices, c.states) : nullptr;
        EXPECT_EQ(MakeLockKeyReader(std::move(indicators), leds.Path())(), c.expected);
    }

    // No X server and no LEDs: the panes stay empty. The offscreen platform
    // the tests run on has no X server to ask.
    test::QtTestApplication();
    EXPECT_EQ(XServerIndicators(), nullptr);
    EXPECT_EQ(MakeLockKeyReader(XServerIndicators(), leds.File("missing"))(), LockKeyState{});
    EXPECT_EQ(MakeLockKeyReader(XServerIndicators(), leds.Path())(), (LockKeyState{false, true, false}));
}

TEST(PrintSetupDialogTest, StartsFromThePrinterAndGivesTheChoiceBack)
{
    test::QtTestApplication();
    test::TempDir dir;
    QPrinter start(QPrinter::HighResolution);
    start.setOutputFormat(QPrinter::PdfFormat);
    start.setOutputFileName(QString::fromStdString(dir.File("alt.pdf")));
    start.setPageSize(QPageSize(QPageSize::A3));
    start.setPageOrientation(QPageLayout::Landscape);

    PrintSetupDialog dialog(start);
    EXPECT_EQ(dialog.windowTitle(), "Druckereinrichtung");
    EXPECT_EQ(dialog.PrinterBox()->currentText(), PrintSetupDialog::kPdfEntry);
    EXPECT_EQ(dialog.FileEdit()->text().toStdString(), dir.File("alt.pdf"));
    // Taking the expected text from QPageSize keeps the test free of the wording Qt uses for the
    // paper.
    EXPECT_EQ(dialog.PaperBox()->currentText(), QPageSize(QPageSize::A3).name());
    EXPECT_TRUE(dialog.LandscapeButton()->isChecked());

    dialog.FileEdit()->setText(QString::fromStdString(dir.File("neu.pdf")));
    dialog.PaperBox()->setCurrentIndex(dialog.PaperBox()->findText(QPageSize(QPageSize::A4).name()));
    dialog.PortraitButton()->setChecked(true);
    // The choice goes to a second printer, so the values checked below must come from the dialog
    // and not from the printer it was built from.
    QPrinter chosen(QPrinter::HighResolution);
    dialog.ApplyTo(chosen);
    EXPECT_EQ(chosen.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(chosen.outputFileName().toStdString(), dir.File("neu.pdf"));
    EXPECT_EQ(chosen.pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(chosen.pageLayout().orientation(), QPageLayout::Portrait);
}

TEST(PrintSetupDialogTest, FileFieldShowsTheEndOfALongPath)
{
    test::QtTestApplication();
    const QString path = QStringLiteral("/home/benutzer/Dokumente/Bestandsverzeichnisse/2026/Dezember/"
                                        "Abteilung-IV/Referat-3/Wechseldatenträger/inventar-stick-0815.pdf");
    QPrinter start(QPrinter::HighResolution);
    start.setOutputFormat(QPrinter::PdfFormat);
    start.setOutputFileName(path);
    PrintSetupDialog dialog(start);
    dialog.show();
    // Widths and scrolling are settled only once the window has been laid out and shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QLineEdit& field = *dialog.FileEdit();
    // Painted once, so that the field has scrolled its text.
    field.grab();

    // The field must be wide enough for kFileFieldChars average characters yet narrower than the
    // path; if the whole path fitted, the check for its end would prove nothing.
    EXPECT_GE(field.width(), field.fontMetrics().averageCharWidth() * PrintSetupDialog::kFileFieldChars);
    EXPECT_LT(field.width(), field.fontMetrics().horizontalAdvance(path)) << "the path is longer than the field";
    // QLineEdit scrolls to keep its cursor visible, so a cursor behind the last character brings
    // the file name into view.
    EXPECT_EQ(field.cursorPosition(), path.size());
    const QRect cursor = field.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_TRUE(field.rect().contains(cursor.center())) << "the end of the path, the file's name, is in view";
    EXPECT_EQ(field.toolTip(), path);
    EXPECT_EQ(field.text(), path);
}

} // namespace
} // namespace orvex::app
