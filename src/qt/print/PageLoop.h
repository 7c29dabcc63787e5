#pragma once

#include "list/view/PageSource.h"
#include "platform/Failure.h"

#include <functional>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace orvex {

/// Pages as the print dialog counts them, from 1, both ends included;
/// `last` 0 or below: up to the last page.
struct PrintRange {
    int first = 1;
    int last = 0;
};

/// The range chosen in `printer`'s print dialog; every page when none was.
PrintRange ChosenRange(const QPrinter& printer);

/// How many times the page loop draws the range: collated, the whole range
/// again for every copy (1 2 3, 1 2 3); otherwise every page that many
/// times in a row (1 1, 2 2, 3 3).
struct PrintCopies {
    int count = 1;
    bool collate = true;
};

/// The copies a job on `printer` has to draw itself: those chosen in the
/// print dialog when the printer makes no copies of its own (a PDF file,
/// where Qt writes every page once), else one (a CUPS printer prints the
/// copies of the job it was given).
PrintCopies CopiesToDraw(const QPrinter& printer);

/// Told before each page is drawn: the page (from 1) and the job's last
/// page.
using PageProgress = std::function<void(int page, int last)>;

/// Asked before each page whether the user stopped the job: true stops it.
using PrintCancel = std::function<bool()>;

/// What a print job did.
struct PrintedPages {
    int pages = 0;          ///< pages handed to the device
    Failure failure;        ///< why the job did not start or was not finished
    bool cancelled = false; ///< the job stopped because the user said so (failure kPrintCancelled)
};

/// Messages of the page loop.
inline constexpr const char* kPrintNoPaper = "Das Papier des Druckers hat keine Größe.";
inline constexpr const char* kPrintCannotStart = "Der Druck konnte nicht begonnen werden.";
inline constexpr const char* kPrintPageFailed =
    "Der Druck wurde abgebrochen: eine Seite konnte nicht gedruckt werden.";
inline constexpr const char* kPrintNotFinished = "Der Druck konnte nicht abgeschlossen werden.";
inline constexpr const char* kPrintCancelled = "Der Druck wurde abgebrochen.";

/// The paper of a paged device in its device pixels, with the offset of its
/// printable area (its page layout's margins).
PhysicalPage PhysicalPageOf(const QPagedPaintDevice& device);

/// Begins `painter` on `device` for a print job and gives the device's
/// paper in `sheet`. Fails when the paper has no size or the device cannot
/// be painted on.
Failure BeginPrintPainter(QPagedPaintDevice& device, QPainter& painter, PhysicalPage& sheet);

/// The page loop of every print job, onto a QPrinter or a QPdfWriter:
/// begins a painter on `device` (see BeginPrintPainter; on failure `source`
/// is not called), makes one printing device context for the job, begins
/// `source` for the device's sheet, prints the pages of `range` that the
/// job has, each on a page of its own, ends `source` and then the painter.
/// A page the device cannot start aborts the job (a QPrinter drops what it
/// spooled); a device that cannot finish the document fails the job too.
/// `progress`, when given, hears of every page before it is drawn; then
/// `cancel`, when given, is asked whether to go on: a job it stops is
/// aborted as a failed page is (failure kPrintCancelled, `cancelled` set).
/// The range is drawn as `copies` says; `pages` counts every page drawn.
PrintedPages PrintPages(QPagedPaintDevice& device, PageSource& source, PrintRange range = {},
                        const PageProgress& progress = {}, const PrintCancel& cancel = {},
                        PrintCopies copies = {});

} // namespace orvex
