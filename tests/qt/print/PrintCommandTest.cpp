/*
 * Sends whole print commands through PrintCommand::Print with real Qt printers that write PDF
 * files, and checks the pages drawn, the settings kept, the messages told and the files left.
 * PdfSettings adopts a printer bound to a path, a test may put a runner in place of the dialog,
 * and Print then drives a view through Begin, PrintPage and End. RecordingView logs those calls,
 * while DocumentView wraps a real list job that threads can draw. The cancel tests also need the
 * event loop: CancelClicker must exist before Print starts and clicks from a timer while the job
 * runs.
 */
#include "list/model/PaperList.h"
#include "list/model/ScriptList.h"
#include "list/view/PrintJob.h"
#include "platform/DeviceContext.h"
#include "qt/print/PrintCommand.h"
#include "qt/print/PrinterSettings.h"
#include "qt/print/PageLoop.h"
#include "support/PdfReading.h"
#include "support/RecordingNotifier.h"
#include "support/TempDir.h"
#include "support/TestContext.h"
#include "support/qt/QtTestApplication.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPrinter>
#include <QPrinterInfo>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace orvex {
namespace {

/// A view of `pages` pages that records the notifications it receives and
/// writes its page number on each page.
class RecordingView : public PrintSource {
public:
    explicit RecordingView(int pages) : pages_(pages) {}

    // Keeps the sheet so that a test can see the orientation the job was given: width above height
    // means landscape.
    int Begin(DeviceContext&, const PhysicalPage& sheet) override
    {
        sheet_ = sheet;
        ++begins;
        return pages_;
    }
    // page counts from 0, printed from 1. onPage runs last, when the page is already in printed,
    // and may be empty.
    void PrintPage(DeviceContext& dc, int page) override
    {
        printed.push_back(page + 1);
        dc.DrawString(100, 100, std::to_string(page + 1));
        if (onPage)
            onPage(page + 1);
    }
    void End() override { ++ends; }
    QString DocumentName() const override { return QStringLiteral("USB-STICK"); }
    // 0 means the count is not known before Begin; the dialog is then offered pages up to 65535.
    int PagesOffered() const override { return offered; }

    int offered = 0; ///< what the view knows of its count before the job
    int begins = 0;
    int ends = 0;
    std::vector<int> printed; ///< page numbers as the dialog counts them
    PhysicalPage sheet_;
    std::function<void(int)> onPage;

private:
    int pages_;
};

/// A view that prints a layout document of `rows` inventory rows, which it
/// names, so that its PDF files are drawn on several threads.
class DocumentView : public PrintSource {
public:
    // job_ is built on document_ while that is still empty; the layout and rows added here reach
    // the job because it works on this same document.
    explicit DocumentView(int rows) : job_(document_, FooterOnPaper::Always)
    {
        document_.LoadFile(std::string(ORVEX_SOURCE_DIR) + "/data/MAT_DVInhalt.scl", test::TempFolder(), test::Quiet());
        PaperList& list = document_.GetList();
        list.ClearRows();
        list.ReserveRows(rows);
        for (int i = 0; i < rows; ++i) {
            const int row = list.AddRow(std::to_string(i + 1) + ".");
            list.SetCellByField(row, "Bezeichnung_IDV", "Dokument_" + std::to_string(i));
            list.SetCellByField(row, "Dateiname_IDV", "/Akten/2024");
            list.SetCellByField(row, "GGrad_IDV", "VS-NfD");
        }
        document_.InvalidateLayout();
    }
    int Begin(DeviceContext& dc, const PhysicalPage& sheet) override { return job_.Begin(dc, sheet); }
    void PrintPage(DeviceContext& dc, int page) override
    {
        // Only a job on a single thread draws here.
        std::this_thread::sleep_for(pageTime);
        job_.PrintPage(dc, page);
    }
    void End() override { job_.End(); }
    QString DocumentName() const override { return QStringLiteral("USB-STICK"); }
    // This and ParallelJob offer the list job to the printing code, so that threads can draw it
    // from copies without coming through PrintPage. The pointer belongs to the view, which must
    // outlive the print.
    bool DrawsOnThreads() const override { return true; }
    const PrintJob* ParallelJob() const override { return &job_; }

    // A pause before each page makes a job on one thread long enough to be cancelled; threads do
    // not feel it.
    std::chrono::milliseconds pageTime{0};

private:
    // Must stay above job_: members are built in the order they are declared, and job_ is given
    // document_.
    ScriptList document_{test::ShippedWords()};
    PrintJob job_;
};

/// Clicks "Abbrechen" of the progress dialog as soon as it shows, and
/// keeps what the dialog said and when it was clicked.
class CancelClicker {
public:
    // The timer fires only while an event loop turns, so a click shows that the print lets events
    // through while it works. The lambda's this stays valid because timer_ is a member and stops
    // with the object.
    CancelClicker()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
        timer_.start(10);
    }

    bool clicked = false;
    QString label;
    QString button;
    QElapsedTimer sinceClick;

private:
    void Look()
    {
        // One click is enough: what was kept from the first must not be overwritten by a later
        // look.
        if (clicked)
            return;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QProgressDialog*>(widget);
            // QProgressDialog can exist hidden until its minimum duration is over, so finding one
            // is not enough.
            if (!dialog || !dialog->isVisible())
                continue;
            for (QPushButton* cancel : dialog->findChildren<QPushButton*>()) {
                // Label and button text are read before the click, which may close the dialog.
                // clicked is set before it too, so a tick that arrives during the click does not
                // click again, and sinceClick includes the time the click itself takes.
                label = dialog->labelText();
                button = cancel->text();
                clicked = true;
                sinceClick.start();
                cancel->click();
                return;
            }
        }
    }

    QTimer timer_;
};

class PrintCommandTest : public testing::Test {
protected:
    static void SetUpTestSuite() { test::QtTestApplication(); }

    /// Settings that have adopted a printer writing into `pdf`.
    std::unique_ptr<PrinterSettings> PdfSettings(const std::string& pdf)
    {
        // An empty QPrinterInfo names no printer, so the tests do not depend on one being
        // installed; AdoptPrinter then takes over the PDF format and path from printer.
        auto settings = std::make_unique<PrinterSettings>(QPrinterInfo());
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        settings->AdoptPrinter(printer);
        return settings;
    }

    test::TempDir dir_;
    test::RecordingNotifier notifier_;
};

TEST_F(PrintCommandTest, PrintsTheChosenRangeWithinThePageCount)
{
    struct Case {
        const char* name;
        int pages;
        int from, to; // 0, 0: no range chosen
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"all pages", 3, 0, 0, {1, 2, 3}},
        // A "to" page beyond the count is lowered to the count.
        {"range beyond the count", 3, 2, 99, {2, 3}},
        {"one page", 3, 2, 2, {2}},
        {"range after the last page", 3, 5, 9, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string pdf = dir_.File(std::string(c.name) + ".pdf");
        auto settings = PdfSettings(pdf);
        int offeredMax = -1;
        settings->SetPrintDialogRunner([&](QWidget*, QPrinter& printer, int maxPage) {
            offeredMax = maxPage;
            if (c.from > 0) {
                printer.setPrintRange(QPrinter::PageRange);
                printer.setFromTo(c.from, c.to);
            }
            return true;
        });
        RecordingView view(c.pages);
        const bool printed = PrintCommand::Print(*settings, view, true, true, notifier_);
        EXPECT_EQ(view.printed, c.expected);
        // A range behind the last page, 5 to 9 of 3, still begins and ends the view but prints
        // nothing: Print returns false and no message is told.
        EXPECT_EQ(printed, !c.expected.empty());
        EXPECT_EQ(offeredMax, 65535) << "a view that does not know its count";
        EXPECT_EQ(view.begins, 1);
        EXPECT_EQ(view.ends, 1);
        EXPECT_EQ(settings->PrinterDC(), nullptr) << "the printer is given back after the job";
        if (!c.expected.empty()) {
            EXPECT_EQ(test::PdfPageCount(pdf), static_cast<int>(c.expected.size()));
        }
    }
    EXPECT_TRUE(notifier_.messages.empty());
}

TEST_F(PrintCommandTest, ALongJobKeepsTheWindowsPaintedAndShowsItsPageAfterASecond)
{
    auto settings = PdfSettings(dir_.File("lang.pdf"));
    RecordingView view(60);
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    // An interval of 0 fires on each turn of the event loop, so ticks grows only if the loop turns
    // during the job.
    timer.start(0);
    std::vector<int> ticksAt;
    QString lastLabel;
    view.onPage = [&](int page) {
        // Each page takes 20 ms: the whole job 1.2 s.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ticksAt.push_back(ticks);
        // The dialog waits a second, about fifty pages of 20 ms, so it is looked for on the last
        // page, when about 1.2 s have passed.
        if (page == 60)
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QProgressDialog*>(widget); dialog && dialog->isVisible())
                    lastLabel = dialog->labelText();
    };
    ASSERT_TRUE(PrintCommand::Print(*settings, view, false, true, notifier_));
    ASSERT_EQ(ticksAt.size(), 60u);
    EXPECT_GT(ticksAt.back(), ticksAt.front()) << "the event loop turns between the pages";
    EXPECT_EQ(lastLabel, "Seite 60 von 60") << "after a second the dialog names the page";
    bool dialogLeft = false;
    for (QWidget* widget : QApplication::topLevelWidgets())
        dialogLeft = dialogLeft || (qobject_cast<QProgressDialog*>(widget) && widget->isVisible());
    EXPECT_FALSE(dialogLeft) << "the dialog goes with the job";
}

TEST_F(PrintCommandTest, AbbrechenStopsAPrinterWithinASecondAndLeavesNoFile)
{
    const std::string pdf = dir_.File("abgebrochen.pdf");
    auto settings = PdfSettings(pdf);
    // 200 pages of 20 ms take about 4 s: the dialog comes after one, which leaves about three in
    // which the cancel must take hold.
    RecordingView view(200);
    view.onPage = [](int) { std::this_thread::sleep_for(std::chrono::milliseconds(20)); };
    CancelClicker clicker;
    EXPECT_FALSE(PrintCommand::Print(*settings, view, false, true, notifier_));
    ASSERT_TRUE(clicker.clicked) << "the dialog shows after a second";
    EXPECT_LT(clicker.sinceClick.elapsed(), 1000) << "the job stops within a second";
    EXPECT_TRUE(clicker.label.startsWith("Seite ")) << clicker.label.toStdString();
    EXPECT_TRUE(clicker.label.endsWith(" von 200")) << clicker.label.toStdString();
    EXPECT_EQ(clicker.button, "Abbrechen");
    EXPECT_LT(view.printed.size(), 200u);
    EXPECT_EQ(view.ends, 1);
    EXPECT_FALSE(test::Exists(pdf)) << "no partial file";
    EXPECT_TRUE(notifier_.messages.empty()) << "a cancel is no failure to tell";
    EXPECT_EQ(settings->PrinterDC(), nullptr);
}

TEST_F(PrintCommandTest, AbbrechenStopsAPdfFileOnOneOrSeveralThreadsAndLeavesNoFileNorTemporary)
{
    struct Case {
        const char* name;
        unsigned threads;
        int rows;
        int pageTimeMs; // what a page takes where the view draws it itself
    };
    // On one thread the view's own PrintPage sleeps 25 ms a page, which stretches the job past the
    // second the dialog waits.
    const Case cases[] = {
        {"one thread", 1, 1500, 25},
        // The threads draw from copies of the document, as fast as they
        // can: the document is long enough for them to take over a second.
        {"two threads", 2, 80000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own folder and tmp, so leftovers of one are not counted in the other.
        // The prefix "." below passes over tmp and sees only hidden names.
        const std::string folder = dir_.File(c.name);
        std::filesystem::create_directories(folder + "/tmp");
        const std::string pdf = folder + "/liste.pdf";
        auto settings = PdfSettings(pdf);
        settings->SetPdfDrawing(c.threads, folder + "/tmp");
        DocumentView view(c.rows);
        view.pageTime = std::chrono::milliseconds(c.pageTimeMs);
        CancelClicker clicker;
        const bool printed = PrintCommand::Print(*settings, view, false, true, notifier_);
        // A finished print without a click proves nothing about cancelling. GTEST_SKIP leaves the
        // whole test, not just this case; a print that failed without a click still fails at the
        // ASSERT below.
        if (!clicker.clicked && printed)
            GTEST_SKIP() << "this machine printed the whole list before the dialog showed";
        EXPECT_FALSE(printed);
        ASSERT_TRUE(clicker.clicked);
        EXPECT_LT(clicker.sinceClick.elapsed(), 1000) << "the job stops within a second";
        EXPECT_TRUE(clicker.label.startsWith("Seite ")) << clicker.label.toStdString();
        EXPECT_EQ(clicker.button, "Abbrechen");
        EXPECT_FALSE(test::Exists(pdf)) << "no partial file";
        EXPECT_EQ(test::CountEntriesWithPrefix(folder, "."), 0) << "no temporary file beside the target";
        EXPECT_EQ(test::CountEntriesWithPrefix(folder + "/tmp", ""), 0) << "no part of the threads left";
        EXPECT_TRUE(notifier_.messages.empty());
    }
}

TEST_F(PrintCommandTest, APdfFileOfADocumentIsWrittenOnSeveralThreadsAsOnOne)
{
    std::vector<std::string> texts;
    // One thread goes first: its text is texts[0], the measure for the three threads in texts[1].
    // Each run builds its own view, so nothing carries over from the first.
    for (const unsigned threads : {1u, 3u}) {
        const std::string pdf = dir_.File("liste-" + std::to_string(threads) + ".pdf");
        auto settings = PdfSettings(pdf);
        settings->SetPdfDrawing(threads, test::TempFolder());
        DocumentView view(1500);
        EXPECT_TRUE(PrintCommand::Print(*settings, view, false, true, notifier_));
        // The footer shows the minute the page was drawn.
        texts.push_back(std::regex_replace(test::PdfText(pdf), std::regex("\\d\\d:\\d\\d Uhr"), "hh:mm Uhr"));
        const std::string info = test::CommandOutput("pdfinfo '" + pdf + "'");
        EXPECT_NE(info.find("Title:           USB-STICK"), std::string::npos) << info;
    }
    EXPECT_EQ(texts[0], texts[1]);
    // Rows are named from 0, so 1499 is the last of 1500: the list was printed to its end.
    EXPECT_NE(texts[0].find("Dokument_1499"), std::string::npos);
    EXPECT_EQ(test::CountEntriesWithPrefix(dir_.Path(), "."), 0);
    EXPECT_TRUE(notifier_.messages.empty());
}

TEST_F(PrintCommandTest, TheDialogOffersThePagesTheViewKnows)
{
    auto settings = PdfSettings(dir_.File("bekannt.pdf"));
    int offeredMax = -1;
    settings->SetPrintDialogRunner([&](QWidget*, QPrinter&, int maxPage) {
        offeredMax = maxPage;
        return true;
    });
    RecordingView view(3);
    // With a count known beforehand the dialog gets 3 as its highest page, not the 65535 of a view
    // that offers 0.
    view.offered = 3;
    ASSERT_TRUE(PrintCommand::Print(*settings, view, true, true, notifier_));
    EXPECT_EQ(offeredMax, 3);
    EXPECT_EQ(view.printed, (std::vector<int>{1, 2, 3}));
}

TEST_F(PrintCommandTest, DialogOpensInPortraitAfterAJobSwitchedToLandscape)
{
    auto settings = PdfSettings(dir_.File("job.pdf"));
    std::vector<QPageLayout::Orientation> offered;
    settings->SetPrintDialogRunner([&](QWidget*, QPrinter& printer, int) {
        offered.push_back(printer.pageLayout().orientation());
        printer.setPageOrientation(QPageLayout::Landscape); // the user's choice
        return true;
    });
    RecordingView first(1);
    ASSERT_TRUE(PrintCommand::Print(*settings, first, true, true, notifier_));
    // The landscape sheet reached the view: width above height.
    EXPECT_GT(first.sheet_.width, first.sheet_.height);
    RecordingView second(1);
    ASSERT_TRUE(PrintCommand::Print(*settings, second, true, true, notifier_));
    // The second dialog opens in portrait although the first job ended in landscape: what is
    // chosen in the print dialog holds for that job, and the next starts from the portrait flag
    // passed to Print.
    EXPECT_EQ(offered, (std::vector<QPageLayout::Orientation>{QPageLayout::Portrait, QPageLayout::Portrait}));
    // Asked for landscape, the next job's dialog opens in landscape.
    RecordingView third(1);
    ASSERT_TRUE(PrintCommand::Print(*settings, third, true, false, notifier_));
    EXPECT_EQ(offered.back(), QPageLayout::Landscape);
}

TEST_F(PrintCommandTest, TheOrientationOfThePrinterSetUpPresetsTheFollowingDialogs)
{
    auto settings = PdfSettings(dir_.File("quer.pdf"));
    std::vector<QPageLayout::Orientation> offered;
    settings->SetPrintDialogRunner([&](QWidget*, QPrinter& printer, int) {
        offered.push_back(printer.pageLayout().orientation());
        return true;
    });
    settings->SetSetupDialogRunner([](QWidget*, QPrinter& printer) {
        printer.setPageOrientation(QPageLayout::Landscape); // "Querformat"
        return true;
    });
    // Unlike a choice in the print dialog, the orientation of PrintSetup lasts: both jobs ask for
    // portrait and are still offered landscape. Two jobs are needed to see that the first does not
    // use it up.
    ASSERT_TRUE(settings->PrintSetup());
    RecordingView first(1);
    ASSERT_TRUE(PrintCommand::Print(*settings, first, true, /*portrait=*/true, notifier_));
    RecordingView second(1);
    ASSERT_TRUE(PrintCommand::Print(*settings, second, true, /*portrait=*/true, notifier_));
    EXPECT_EQ(offered, (std::vector<QPageLayout::Orientation>{QPageLayout::Landscape, QPageLayout::Landscape}));
    EXPECT_GT(second.sheet_.width, second.sheet_.height) << "the job prints across";
}

TEST_F(PrintCommandTest, ChosenCopiesGoToTheJobAndAreOfferedAgain)
{
    auto settings = PdfSettings(dir_.File("copies.pdf"));
    std::vector<int> offered;
    settings->SetPrintDialogRunner([&](QWidget*, QPrinter& printer, int) {
        offered.push_back(printer.copyCount());
        printer.setCopyCount(3);
        return true;
    });
    RecordingView view(1);
    int jobCopies = 0;
    // PrinterDC is null once the job is over, so the copies have to be read from inside a page. A
    // PDF job draws its copies itself, so this runs three times with the same result.
    view.onPage = [&](int) { jobCopies = settings->PrinterDC()->copyCount(); };
    ASSERT_TRUE(PrintCommand::Print(*settings, view, true, true, notifier_));
    EXPECT_EQ(jobCopies, 3) << "the job is given the copies";
    EXPECT_EQ(settings->Saved().copies, 1) << "the stored settings keep one copy";
    // The 3 is kept apart from the saved record and lives on in these settings: the next dialog is
    // offered 3.
    EXPECT_EQ(settings->Copies(), 3);
    RecordingView again(1);
    ASSERT_TRUE(PrintCommand::Print(*settings, again, true, true, notifier_));
    EXPECT_EQ(offered, (std::vector<int>{1, 3}));
}

TEST_F(PrintCommandTest, APdfPrinterHoldsEveryCopyChosen)
{
    // Qt writes every page of a PDF file once: the job draws the copies.
    struct Case {
        const char* name;
        int copies;
        bool collate;
        std::vector<int> expected;
    };
    // The view has three pages. Collated, the whole job is repeated; otherwise a page is repeated
    // before the next follows. The file must hold as many sheets as were drawn, 3 times the
    // copies.
    const Case cases[] = {
        {"one copy", 1, true, {1, 2, 3}},
        {"two copies collated", 2, true, {1, 2, 3, 1, 2, 3}},
        {"two copies page by page", 2, false, {1, 1, 2, 2, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string pdf = dir_.File(std::string(c.name) + ".pdf");
        auto settings = PdfSettings(pdf);
        settings->SetPrintDialogRunner([&](QWidget*, QPrinter& printer, int) {
            printer.setCopyCount(c.copies);
            printer.setCollateCopies(c.collate);
            return true;
        });
        RecordingView view(3);
        ASSERT_TRUE(PrintCommand::Print(*settings, view, true, true, notifier_));
        EXPECT_EQ(view.printed, c.expected);
        EXPECT_EQ(test::PdfPageCount(pdf), static_cast<int>(c.expected.size()));
    }

    // A document a PDF file in colour would get on several threads.
    const std::string pdf = dir_.File("liste.pdf");
    auto settings = PdfSettings(pdf);
    settings->SetPdfDrawing(3, test::TempFolder());
    settings->SetPrintDialogRunner([](QWidget*, QPrinter& printer, int) {
        printer.setColorMode(QPrinter::Color);
        printer.setCopyCount(2);
        return true;
    });
    DocumentView once(300);
    const std::string single = dir_.File("einmal.pdf");
    auto singleSettings = PdfSettings(single);
    singleSettings->SetPdfDrawing(3, test::TempFolder());
    // Printed without the dialog and so without the two copies, this gives the page count of one
    // copy to measure the other against.
    ASSERT_TRUE(PrintCommand::Print(*singleSettings, once, false, true, notifier_));
    DocumentView twice(300);
    ASSERT_TRUE(PrintCommand::Print(*settings, twice, true, true, notifier_));
    ASSERT_GT(test::PdfPageCount(single), 1);
    EXPECT_EQ(test::PdfPageCount(pdf), 2 * test::PdfPageCount(single));
    EXPECT_EQ(test::CountEntriesWithPrefix(dir_.Path(), "."), 0);
    EXPECT_TRUE(notifier_.messages.empty());
}

TEST_F(PrintCommandTest, CancelOrUnusablePrinterPrintsNothingAndKeepsTheSettings)
{
    struct Case {
        const char* name;
        std::function<bool(QPrinter&)> dialog;
        std::vector<std::string> messages;
    };
    // Both dialogs change the printer before they end, one its orientation, the other its output
    // file, so the comparison below can see whether anything leaked into the settings.
    const Case cases[] = {
        {"cancel", [](QPrinter& printer) {
             printer.setPageOrientation(QPageLayout::Landscape);
             return false;
         }, {}},
        // Without a system printer Qt's dialog can hand back a PDF printer
        // without a file: there is nothing to print on.
        {"PDF printer without a file", [](QPrinter& printer) {
             printer.setOutputFormat(QPrinter::PdfFormat);
             printer.setOutputFileName(QString());
             return true;
         }, {PrinterSettings::kNoPrinterContext}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notifier_.messages.clear();
        const std::string pdf = dir_.File("unused.pdf");
        auto settings = PdfSettings(pdf);
        // Taken before the dialog runs and compared with both Saved and Current, since a refused
        // print may change neither.
        const PrinterSettings::PrinterRecord before = settings->Saved();
        settings->SetPrintDialogRunner([&](QWidget*, QPrinter& printer, int) { return c.dialog(printer); });
        RecordingView view(2);
        EXPECT_FALSE(PrintCommand::Print(*settings, view, true, true, notifier_));
        EXPECT_EQ(view.begins, 0);
        EXPECT_TRUE(view.printed.empty());
        EXPECT_FALSE(test::Exists(pdf));
        EXPECT_TRUE(settings->Saved() == before);
        EXPECT_TRUE(settings->Current() == before);
        EXPECT_EQ(notifier_.messages, c.messages);
    }
}

TEST_F(PrintCommandTest, PrinterThatCannotStartIsReportedAndTheViewIsLeftAlone)
{
    // The folder does not exist, so the file cannot be opened. The start fails before Begin, which
    // is why End is not called either, and the user gets one message.
    auto settings = PdfSettings(dir_.File("no-such-folder/job.pdf"));
    RecordingView view(2);
    EXPECT_FALSE(PrintCommand::Print(*settings, view, false, true, notifier_));
    EXPECT_EQ(view.begins, 0);
    EXPECT_EQ(view.ends, 0);
    EXPECT_EQ(notifier_.messages, std::vector<std::string>{kPrintCannotStart});
    EXPECT_EQ(settings->PrinterDC(), nullptr);
}

TEST_F(PrintCommandTest, PageThatCannotBeFinishedAbortsTheJob)
{
    /// A printer that cannot start its third page.
    class FailingPrinter : public QPrinter {
    public:
        FailingPrinter() : QPrinter(QPrinter::HighResolution) {}
        // The first page opens with the job and needs no call. The first call makes started_ 1 and
        // opens page 2; the second makes it 2, and 2 < 2 refuses page 3 without asking QPrinter.
        bool newPage() override { return ++started_ < 2 && QPrinter::newPage(); }

    private:
        int started_ = 0;
    };
    auto settings = PdfSettings(dir_.File("abort.pdf"));
    // The job gets its printer from this factory, which is how the failing class finds its way
    // into Print.
    settings->SetPrinterFactory([] { return std::make_unique<FailingPrinter>(); });
    RecordingView view(4);
    EXPECT_FALSE(PrintCommand::Print(*settings, view, false, true, notifier_));
    EXPECT_EQ(view.printed, (std::vector<int>{1, 2}));
    EXPECT_EQ(view.ends, 1) << "the view gets its settings back also after an abort";
    EXPECT_EQ(settings->PrinterDC(), nullptr);
    EXPECT_EQ(notifier_.messages, std::vector<std::string>{kPrintPageFailed});
}

TEST_F(PrintCommandTest, WithoutAdoptedPrinterOnlyTheDialogCanPrint)
{
    // Braces are needed: with parentheses the line would declare a function.
    PrinterSettings settings{QPrinterInfo()};
    EXPECT_FALSE(settings.HasSettings());
    EXPECT_FALSE(settings.SetOrientation(true));
    RecordingView view(1);
    // No printer was adopted and the dialog is not asked for, so there is nothing to print on and
    // the view is not begun. It can thus be used again for the second print below.
    EXPECT_FALSE(PrintCommand::Print(settings, view, false, true, notifier_));
    EXPECT_EQ(view.begins, 0);

    const std::string pdf = dir_.File("chosen.pdf");
    settings.SetPrintDialogRunner([&](QWidget*, QPrinter& printer, int) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        return true;
    });
    EXPECT_TRUE(PrintCommand::Print(settings, view, true, true, notifier_));
    EXPECT_TRUE(settings.HasSettings()) << "the printer chosen in the dialog stays adopted";
    EXPECT_EQ(test::PdfPageCount(pdf), 1);
}

} // namespace
} // namespace orvex
