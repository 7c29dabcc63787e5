/*
 * Carries the shared steps of the inventory commands, from the check of the target folders to the
 * close of the document. The document passes through them by reference: the set-up gives it layout
 * and zoom, the saves and the print read from it, and the close comes last. Steps report success
 * as a bool, and WriteInventory gathers those results without letting one failure stop the next
 * step.
 */
#include "app/InventoryCommandSteps.h"

#include "app/CommandLinePaths.h"
#include "app/ProgressLine.h"
#include "app/QtLogFilter.h"
#include "app/VirtualScreen.h"
#include "inventory/InventoryDocument.h"
#include "inventory/ProgramContext.h"
#include "platform/Notifier.h"
#include "platform/TextEncoding.h"
#include "qt/print/DocumentPrintSource.h"

#include <filesystem>
#include <iostream>

namespace orvex::app {

namespace {

// QGuiApplication keeps references to the argument count and array, so both must live as long as
// it does; locals of the constructor would not.
int argumentCount = 1;
char programName[] = "orvex-tallimar";
char* arguments[] = {programName, nullptr};

// Runs before the application object is made, as the filter must.
int& QuietArgumentCount()
{
    QuietenRuntimeFolderNote();
    return argumentCount;
}

} // namespace

CommandLineApplication::CommandLineApplication() : application_(QuietArgumentCount(), arguments) {}

// Stops at the first missing folder, saves before the PDF, so at most one message appears. No PDF
// target counts as fine.
bool TargetFoldersExist(const std::vector<std::string>& saves, const std::optional<std::string>& pdf)
{
    for (const std::string& target : saves)
        if (!TargetFolderExists(target))
            return false;
    return !pdf || TargetFolderExists(*pdf);
}

void SetUpForVirtualScreen(InventoryDocument& document, Notifier& notifier)
{
    InventoryDocument::SetUpValues values = InventoryDocument::CurrentValues();
    values.clientWidth = VirtualScreen::Width();
    values.clientHeight = VirtualScreen::Height();
    // The hint needs both conditions: a layout file that exists but did not end up in use gets no
    // hint here.
    if (document.SetUp(values, notifier) == InventoryDocument::LayoutSource::BuiltIn
        && !std::filesystem::exists(document.FileInStartDirectory(InventoryDocument::kLayoutFile)))
        std::cerr << "Hinweis: " << ShowControlCharacters(document.FileInStartDirectory(InventoryDocument::kLayoutFile))
                  << " fehlt; das eingebaute Layout des Bestandsverzeichnisses wird verwendet.\n";
    // Comes after SetUp, which determines the layout that is zoomed.
    VirtualScreen::ZoomPageWidth(document.Layout());
}

bool SaveInventory(const InventoryDocument& document, const std::vector<std::string>& targets, Notifier& notifier)
{
    // A failed target only clears the result; the remaining targets are still written.
    bool saved = true;
    for (const std::string& target : targets) {
        if (document.Save(target, notifier) == 0)
            std::cout << "Gespeichert: " << ShowControlCharacters(target) << std::endl;
        else
            saved = false;
    }
    return saved;
}

bool PrintInventory(InventoryDocument& document, const std::string& pdfFile, const ProgramContext& context,
                    Notifier& notifier, ProgressLine& progress)
{
    // The print job switches the footer on for the paper in a layout of its
    // own; what the fitting measured is not measured again.
    PdfOptions pdf;
    pdf.measures = document.Measures();
    pdf.orientation = PdfOrientation::Portrait;
    pdf.title = "Bestandsverzeichnis " + document.VolumeName();
    pdf.threads = context.printThreads;
    pdf.tempFolder = context.tempFolder;
    // Without a terminal line the callback stays unset and no page count is shown.
    if (progress.Enabled())
        pdf.progress = [&](int page, int last) {
            progress.Show("Seite " + std::to_string(page) + " von " + std::to_string(last));
        };
    const PrintedPages printed = PrintToPdf(document.Layout(), pdfFile, pdf);
    // Cleared on success and failure alike, before either message is printed, so that no page
    // count is left on the line.
    progress.Clear();
    if (printed.failure) {
        notifier.Inform(*printed.failure);
        return false;
    }
    const int pages = printed.pages;
    std::cout << "Gedruckt: " << ShowControlCharacters(pdfFile) << " (" << pages << (pages == 1 ? " Seite)" : " Seiten)") << std::endl;
    return true;
}

bool WriteInventory(InventoryDocument& document, const std::vector<std::string>& saves,
                    const std::optional<std::string>& pdfFile, const ProgramContext& context, Notifier& notifier,
                    ProgressLine& progress)
{
    bool ok = SaveInventory(document, saves, notifier);
    // The print does not depend on ok, so a failed save still leaves the user with the PDF.
    if (pdfFile && !PrintInventory(document, *pdfFile, context, notifier, progress))
        ok = false;
    // Runs even after failures above, and its own failure also makes the result false.
    if (const SaveResult failed = document.Close()) {
        notifier.Inform(failed->message);
        ok = false;
    }
    return ok;
}

} // namespace orvex::app
