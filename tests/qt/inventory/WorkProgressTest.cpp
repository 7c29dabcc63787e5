/*
 * Drives a progress display the way a long-running job would: by calling Beat() again and again
 * and looking at its result. Beat() brings up the dialog once the delay has passed, and returns
 * false after the user cancels. The first test covers the delay and a dialog that refuses to
 * close; the second uses one object for a cancellable wait, a wait without a button and a
 * cancellable one again.
 */
#include "qt/inventory/WorkProgress.h"

#include "support/qt/QtTestApplication.h"

#include <QFontMetrics>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <thread>

namespace orvex {
namespace {

bool WaitCursorShows()
{
    // overrideCursor() is null when no override is set, which is the state expected once the work
    // is over.
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

// Null when the dialog has no button; the tests use that to tell that it cannot be cancelled.
QPushButton* CancelButton(const WorkProgress& progress) { return progress.Dialog().findChild<QPushButton*>(); }

QString Label(const WorkProgress& progress) { return progress.Dialog().findChild<QLabel*>()->text(); }

TEST(WorkProgressTest, TheDialogComesOnlyAfterItsTimeAndCannotBeClosedWithoutAbbrechen)
{
    test::QtTestApplication();
    {
        WorkProgress progress(nullptr, "Laufwerk öffnen", "Die Liste wird aufgebaut ...", /*cancellable=*/false);
        EXPECT_TRUE(WaitCursorShows()) << "at once, for as long as the work runs";
        EXPECT_TRUE(progress.Beat());
        EXPECT_FALSE(progress.DialogShown()) << "a short work shows only the wait cursor";

        // Sleeping handles no events, so it is the Beat() after it that has to show the dialog.
        std::this_thread::sleep_for(WorkProgress::kShowAfter + std::chrono::milliseconds(50));
        EXPECT_TRUE(progress.Beat());
        ASSERT_TRUE(progress.DialogShown());
        EXPECT_TRUE(progress.Dialog().isModal());
        EXPECT_EQ(progress.Dialog().windowTitle(), "Laufwerk öffnen");
        // Wide enough for the whole title beside the title bar's buttons.
        QFont titleFont = progress.Dialog().font();
        titleFont.setBold(true);
        EXPECT_GE(progress.Dialog().width(), QFontMetrics(titleFont).horizontalAdvance("Laufwerk öffnen") + 100);
        EXPECT_EQ(Label(progress), "Die Liste wird aufgebaut ...");
        EXPECT_EQ(CancelButton(progress), nullptr);

        QTest::keyClick(&progress.Dialog(), Qt::Key_Escape);
        // close() returns false when the dialog ignores the close event.
        EXPECT_FALSE(progress.Dialog().close());
        EXPECT_TRUE(progress.Beat());
        EXPECT_TRUE(progress.DialogShown()) << "neither Esc nor the close button ends a fill";
    }
    // The inner block has ended, so the destructor has already run and must have taken back the
    // cursor.
    EXPECT_FALSE(WaitCursorShows());
}

TEST(WorkProgressTest, AbbrechenIsToldThroughTheBeatAndTheWaitCanGoOnWithoutIt)
{
    test::QtTestApplication();
    // With a delay of zero the first Beat() shows the dialog, without a sleep.
    WorkProgress progress(nullptr, "Laufwerk öffnen", "Der Datenträger wird gelesen ...", /*cancellable=*/true,
                          std::chrono::milliseconds(0));
    EXPECT_TRUE(progress.Beat());
    ASSERT_TRUE(progress.DialogShown());
    progress.SetText(QStringLiteral("Der Datenträger wird gelesen ...\n12 Dateien gefunden"));
    EXPECT_TRUE(progress.Beat());
    EXPECT_EQ(Label(progress), "Der Datenträger wird gelesen ...\n12 Dateien gefunden");

    // The scan's dialog goes on for the fill: the same dialog, no button.
    progress.GoOn(QStringLiteral("Die Liste wird aufgebaut ..."), /*cancellable=*/false);
    EXPECT_TRUE(progress.Beat());
    EXPECT_TRUE(progress.DialogShown());
    EXPECT_EQ(CancelButton(progress), nullptr);
    EXPECT_EQ(Label(progress), "Die Liste wird aufgebaut ...");

    progress.GoOn(QStringLiteral("Der Datenträger wird gelesen ..."), /*cancellable=*/true);
    QPushButton* cancel = CancelButton(progress);
    // Stops the test here if there is no button, before the pointer is used.
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), "Abbrechen");
    cancel->click();
    EXPECT_FALSE(progress.Beat());
    EXPECT_TRUE(progress.Cancelled());
    EXPECT_FALSE(progress.Beat()) << "a cancel is not forgotten";
    EXPECT_FALSE(progress.DialogShown());
}

} // namespace
} // namespace orvex
