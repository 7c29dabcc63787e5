#pragma once

#include <QGuiApplication>

#include <optional>
#include <string>
#include <vector>

namespace orvex {
class InventoryDocument;
class Notifier;
struct ProgramContext;
} // namespace orvex

namespace orvex::app {

class ProgressLine;

/// The steps that the commands with an inventory (scan, reprint) share: the
/// application object, the set-up of the window, the saves and the print.

/// The application object the fonts of the screen and of the PDF come
/// through (Qt's font database needs it), on the offscreen platform, with
/// Qt's note about a missing runtime folder kept quiet.
class CommandLineApplication {
public:
    CommandLineApplication();
    CommandLineApplication(const CommandLineApplication&) = delete;
    CommandLineApplication& operator=(const CommandLineApplication&) = delete;

private:
    QGuiApplication application_;
};

/// Whether the folders of every `--save` and `--pdf` target exist; tells
/// the first that does not.
bool TargetFoldersExist(const std::vector<std::string>& saves, const std::optional<std::string>& pdf);

/// The set-up of the window for the virtual screen, then its page-width
/// zoom; says so when the built-in layout serves for a missing one.
void SetUpForVirtualScreen(InventoryDocument& document, Notifier& notifier);

/// The saves of "Speichern...", each written file named on standard
/// output; false when one failed (the save has told why through
/// `notifier`).
bool SaveInventory(const InventoryDocument& document, const std::vector<std::string>& targets, Notifier& notifier);

/// The print job into `pdfFile` on A4 portrait paper, footer on, drawn on
/// the context's threads; false after telling why it failed. On a terminal
/// the pages count up on `progress`.
bool PrintInventory(InventoryDocument& document, const std::string& pdfFile, const ProgramContext& context,
                    Notifier& notifier, ProgressLine& progress);

/// What a command writes at its end: every save, then the PDF when one is
/// asked for, then the close (which writes the list settings). False when
/// any of them failed; each has told why.
bool WriteInventory(InventoryDocument& document, const std::vector<std::string>& saves,
                    const std::optional<std::string>& pdfFile, const ProgramContext& context, Notifier& notifier,
                    ProgressLine& progress);

} // namespace orvex::app
