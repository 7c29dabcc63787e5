#include "qt/print/PdfFilePrinting.h"

#include "list/model/ScriptList.h"
#include "list/view/PageLayout.h"
#include "list/view/PrintJob.h"
#include "platform/BackgroundWork.h"
#include "platform/ParallelFor.h"
#include "platform/SafeFileWriter.h"
#include "platform/TempFiles.h"
#include "qt/device/QtDeviceContext.h"
#include "qt/print/PageLoop.h"
#include "qt/print/PdfJoin.h"

#include <QFile>
#include <QIODevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <memory>
#include <sched.h>
#include <thread>
#include <vector>

namespace orvex {

namespace {

/// A write-only Qt device over a SafeFileWriter, so that the PDF engine's
/// output goes through the same temporary-file-and-rename path as every
/// other file the program saves.
class SafeFileDevice : public QIODevice {
public:
    explicit SafeFileDevice(SafeFileWriter& writer) : writer_(writer) {}
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (size <= 0) {
            return 0;
        }
        return writer_.Write(data, static_cast<std::size_t>(size)) ? size : -1;
    }

private:
    SafeFileWriter& writer_;
};

/// Takes every byte and keeps none: the writer the job paginates on when
/// other writers draw its pages.
class DiscardDevice : public QIODevice {
public:
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override { return size; }
};

void SetUp(QPdfWriter& pdf, const PdfFile& file)
{
    pdf.setPdfVersion(file.version);
    pdf.setResolution(file.resolution > 0 ? file.resolution : 600);
    if (!file.title.isEmpty()) {
        pdf.setTitle(file.title);
    }
    if (!file.creator.isEmpty()) {
        pdf.setCreator(file.creator);
    }
    pdf.setPageLayout(file.layout);
}

unsigned UsableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
    }
    return HardwareThreads();
}

std::string CannotWrite(const std::string& path, const std::string& why)
{
    return "Die PDF-Datei " + path + " konnte nicht geschrieben werden: " + why;
}

/// Gives `printed` the writer's verdict: committed, or why not.
PrintedPages Finish(SafeFileWriter& writer, PrintedPages printed)
{
    if (const SaveResult failed = writer.Commit()) {
        printed.failure = failed->message;
        printed.pages = 0;
    }
    return printed;
}

/// The pages of the range the page loop prints of a job of `count` pages.
struct PageSpan {
    int first = 1;
    int last = 0;
    int Count() const { return std::max(0, last - first + 1); }
};

PageSpan SpanOf(PrintRange range, int count)
{
    return PageSpan{std::max(range.first, 1), range.last > 0 ? std::min(range.last, count) : count};
}

/// One thread's run: pages [first, last] (from 1) into the part file,
/// which the thread then reads for the join.
struct Run {
    PageSpan pages;
    std::string part;
    PrintedPages printed;
    PdfPart read;
};

/// The PDF output of a single thread: the page loop onto one writer,
/// straight into the open `writer`.
PrintedPages PrintOnOneThread(SafeFileWriter& writer, const PdfFile& file, PageSource& source, PrintRange range,
                              const PageProgress& progress, const PrintCancel& cancel)
{
    PrintedPages result;
    {
        SafeFileDevice device(writer);
        device.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&device);
        SetUp(pdf, file);
        result = PrintPages(pdf, source, range, progress, cancel, file.copies);
        device.close();
    }
    if (result.failure) {
        if (!result.cancelled) {
            result.failure = CannotWrite(file.path, *result.failure);
        }
        return result;
    }
    return Finish(writer, result);
}

/// The pages of a running job for one thread: the job's document, read
/// only, and a copy of its layout that this thread alone draws with.
class ThreadPages : public PageSource {
public:
    explicit ThreadPages(const PrintJob& job)
        : document_(job.Document()), layout_(job.Layout().ForAnotherThread()), sheet_(job.Sheet())
    {
    }
    int Begin(DeviceContext&, const PhysicalPage&) override { return std::max(layout_.PageCount(), 1); }
    void PrintPage(DeviceContext& dc, int page) override { PrintLaidOutPage(document_, layout_, sheet_, dc, page); }
    void End() override {}

private:
    const ScriptList& document_;
    PageLayout layout_;
    PhysicalPage sheet_;
};

/// Draws `run` of `job` into its part file.
void DrawRun(const PdfFile& file, const PrintJob& job, Run& run, std::atomic<int>& started,
             const std::atomic<bool>& stop)
{
    QFile part(QString::fromStdString(run.part));
    if (!part.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        run.printed.failure = part.errorString().toStdString();
        return;
    }
    ThreadPages pages(job);
    {
        QPdfWriter pdf(&part);
        SetUp(pdf, file);
        run.printed = PrintPages(
            pdf, pages, PrintRange{run.pages.first, run.pages.last}, [&](int, int) { ++started; },
            [&] { return stop.load(); });
    }
    part.close();
    if (run.printed.failure) {
        return;
    }
    if (part.error() != QFileDevice::NoError) {
        run.printed.failure = part.errorString().toStdString();
        return;
    }
    // Read here, while other threads may still draw: the join then only
    // copies and writes.
    if (const Failure unread = run.read.Read(run.part)) {
        run.printed.failure = *unread;
    }
}


/// Draws every run on a thread of its own; a run that fails stops the
/// others before their next page.
void DrawRuns(const PdfFile& file, const PrintJob& job, std::vector<Run>& work, std::atomic<int>& started,
              std::atomic<bool>& stop)
{
    std::vector<std::jthread> drawing;
    drawing.reserve(work.size());
    for (Run& run : work) {
        drawing.emplace_back([&, current = &run] {
            try {
                DrawRun(file, job, *current, started, stop);
            } catch (const std::exception& error) {
                current->printed.failure = error.what();
            }
            if (current->printed.failure) {
                stop = true;
            }
        });
    }
}

/// The parts of the runs, joined in page order into `writer`, or why not.
PrintedPages JoinRuns(std::vector<Run>& work, SafeFileWriter& writer, const std::atomic<bool>& stop)
{
    PrintedPages result;
    std::vector<PdfPart> read;
    for (Run& run : work) {
        // A run that stopped because another failed reports a cancel; the
        // first real failure says why.
        if (run.printed.failure && !run.printed.cancelled) {
            result.failure = CannotWrite(writer.Target(), *run.printed.failure);
            return result;
        }
        if (run.printed.failure) {
            result.failure = run.printed.failure;
            result.cancelled = true;
        }
        result.pages += run.printed.pages;
        read.push_back(std::move(run.read));
    }
    if (result.failure) {
        result.pages = 0;
        return result;
    }
    if ((result.failure = JoinPdfParts(read, writer, [&] { return stop.load(); }))) {
        result.pages = 0;
    }
    return result;
}

} // namespace

unsigned PrintThreads(unsigned requested)
{
    if (requested == 0) {
        requested = std::min(UsableCores(), kDefaultMaxPrintThreads);
    }
    return std::clamp(requested, 1u, kMaxPrintThreads);
}

unsigned RequestedPrintThreads(const char* value)
{
    if (!value || !*value)
        return 0;
    char* end = nullptr;
    const long number = std::strtol(value, &end, 10);
    if (*end != '\0' || number < 1)
        return 0;
    return static_cast<unsigned>(std::min<long>(number, kMaxPrintThreads));
}

PrintedPages PrintToPdf(const PdfFile& file, PrintSource& source, PrintRange range,
                        const PageProgress& progress, const PrintCancel& cancel)
{
    SafeFileWriter writer(file.path, file.faults);
    PrintedPages result;
    if (const SaveResult failed = writer.Open()) {
        result.failure = failed->message;
        return result;
    }
    const unsigned threads = PrintThreads(file.threads);
    // The runs of the threads are joined once, in page order: copies are the
    // page loop's.
    if (threads <= 1 || !source.DrawsOnThreads() || file.copies.count > 1) {
        return PrintOnOneThread(writer, file, source, range, progress, cancel);
    }

    // The job begins on a writer of its own, which takes the pagination's
    // measuring and keeps no page.
    DiscardDevice nowhere;
    nowhere.open(QIODevice::WriteOnly);
    QPdfWriter probe(&nowhere);
    SetUp(probe, file);
    QPainter painter;
    PhysicalPage sheet;
    if ((result.failure = BeginPrintPainter(probe, painter, sheet))) {
        result.failure = CannotWrite(file.path, *result.failure);
        return result;
    }
    int count = 0;
    {
        QtDeviceContext dc(painter, /*printing=*/true);
        count = source.Begin(dc, sheet);
    }
    painter.end();
    const PageSpan span = SpanOf(range, count);
    const int runs = std::min<int>(static_cast<int>(threads), span.Count() / kMinPagesPerThread);
    const PrintJob* job = source.ParallelJob();
    if (runs <= 1 || !job || !job->Printing()) {
        // Too few pages to share: the job as a single thread prints it.
        source.End();
        return PrintOnOneThread(writer, file, source, range, progress, cancel);
    }

    std::vector<Run> work(static_cast<std::size_t>(runs));
    std::vector<std::unique_ptr<TempFileGuard>> parts;
    bool partsMade = true;
    for (int r = 0; r < runs; ++r) {
        Run& run = work[static_cast<std::size_t>(r)];
        run.pages.first = span.first + static_cast<int>(static_cast<long long>(span.Count()) * r / runs);
        run.pages.last = span.first + static_cast<int>(static_cast<long long>(span.Count()) * (r + 1) / runs) - 1;
        run.part = CreateTempFile("orvex-pdf-", file.tempFolder);
        partsMade = partsMade && !run.part.empty();
        parts.push_back(std::make_unique<TempFileGuard>(run.part));
    }

    // The threads draw and the parts are joined beside this thread, which
    // meanwhile tells the progress and takes a cancel.
    std::atomic<int> started{0};
    std::atomic<bool> stop{false};
    bool cancelled = false;
    if (partsMade) {
        RunBeside(
            [&] {
                DrawRuns(file, *job, work, started, stop);
                result = JoinRuns(work, writer, stop);
            },
            [&] {
                if (progress) {
                    progress(std::clamp(span.first - 1 + started.load(), span.first, span.last), span.last);
                }
                if (!cancelled && cancel && cancel()) {
                    cancelled = true;
                    stop = true;
                }
            });
    }
    source.End();

    if (!partsMade) {
        result.failure = CannotWrite(file.path, "Es konnte keine temporäre Datei angelegt werden.");
        return result;
    }
    if (cancelled) {
        result = PrintedPages{0, kPrintCancelled, true};
        return result;
    }
    if (result.failure) {
        return result;
    }
    return Finish(writer, result);
}

} // namespace orvex
