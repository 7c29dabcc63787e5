#include "app/Command.h"
#include "app/CommandLinePaths.h"
#include "app/ProgramEnvironment.h"
#include "qt/desktop/Application.h"
#include "platform/Interruption.h"
#include "platform/TextEncoding.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

namespace orvex::app {

std::span<const Command> Commands()
{
    // The order of --help: what a user of the inventory runs first.
    static constexpr Command commands[] = {
        {"scan",
         "orvex-tallimar scan FOLDER [--start-dir DIR] [--yes] [--level TEXT] [--save FILE]... [--pdf FILE] "
         "[--checksums FILE]",
         &RunScan},
        {"reprint", "orvex-tallimar reprint FILE.ome [--start-dir DIR] [--save FILE]... [--pdf FILE]", &RunReprint},
        {"compare", "orvex-tallimar compare FOLDER FILE.ome [--checksums FILE]", &RunCompare},
        {"layout", "orvex-tallimar layout FILE [--save OUT]", &RunLayout},
        {"dump", "orvex-tallimar dump FILE [--save OUT]", &RunDump},
    };
    return commands;
}

int UsageError(const std::string& text)
{
    std::cerr << "orvex-tallimar: " << orvex::ShowControlCharacters(text) << "\nAufruf: orvex-tallimar --help\n";
    return 2;
}

} // namespace orvex::app

namespace {

void PrintHelp()
{
    std::cout << "Orvex - Tallimar: Bestandsverzeichnis eines Datenträgers\n\n"
                 "Aufruf:\n"
                 "  orvex-tallimar [--start-dir DIR]\n";
    for (const auto& command : orvex::app::Commands())
        std::cout << "  " << command.usage << '\n';
    std::cout << "  orvex-tallimar --help | --version\n\n"
                 "Exit-Status: 0 Erfolg, 1 Fehler, 2 falscher Aufruf.\n"
                 "compare: 0 keine Unterschiede, 1 Unterschiede oder kein vollständiger Vergleich, "
                 "2 falscher Aufruf.\n";
}

QtMessageHandler previousHandler = nullptr;

// Qt ends the process with abort() when its platform cannot start, e.g. when
// DISPLAY names an X server that is gone. Before the application object
// has started, such a fatal message becomes a German one and exit status 1.
void StartupMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg && QCoreApplication::startingUp()) {
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        std::fprintf(stderr,
                     "orvex-tallimar: Die Desktop-Anwendung braucht eine grafische Anzeige, es ist aber keine "
                     "erreichbar (DISPLAY=%s, WAYLAND_DISPLAY=%s).\n"
                     "Die Befehle scan, reprint, compare, layout und dump laufen ohne Anzeige "
                     "(orvex-tallimar --help).\n",
                     display ? display : "", wayland ? wayland : "");
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

int main(int argc, char** argv)
{
    // Interrupted saves leave no temporary files behind, and a write past
    // the file-size limit fails instead of ending the process.
    orvex::InstallInterruptHandlers();
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        PrintHelp();
        return 0;
    }
    if (!args.empty() && args[0] == "--version") {
        std::cout << "orvex-tallimar " << ORVEX_VERSION << '\n';
        return 0;
    }
    if (!args.empty() && !args[0].starts_with("-")) {
        for (const auto& command : orvex::app::Commands()) {
            if (args[0] == command.name) {
                if (args.size() == 2 && (args[1] == "--help" || args[1] == "-h")) {
                    std::cout << "Aufruf:\n  " << command.usage << '\n';
                    return 0;
                }
                // The commands never need a display: Qt runs on its offscreen
                // platform, with the same fonts and metrics, whatever DISPLAY
                // or WAYLAND_DISPLAY say (a stale one would end the process).
                setenv("QT_QPA_PLATFORM", "offscreen", 1);
                return command.run(orvex::app::ContextFromEnvironment(),
                                   std::vector<std::string>(args.begin() + 1, args.end()));
            }
        }
        return orvex::app::UsageError("unbekannter Befehl: " + args[0]);
    }
    std::string startDirectory;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--start-dir" && i + 1 < args.size())
            startDirectory = args[++i];
        else
            return orvex::app::UsageError("unbekannte Option: " + args[i]);
    }
    std::error_code error;
    if (!startDirectory.empty() && !std::filesystem::is_directory(startDirectory, error)) {
        std::cerr << "orvex-tallimar: Das Startverzeichnis " << orvex::ShowControlCharacters(startDirectory) << " gibt es nicht.\n";
        return 1;
    }
    orvex::ProgramContext context = orvex::app::ContextFromEnvironment();
    context.startDirectory = orvex::app::AbsoluteDirectory(startDirectory);
    context.dataFiles = std::make_shared<const orvex::DataFiles>(orvex::DataFiles::Read(context.startDirectory));
    context.layout = orvex::LayoutFile::Read(context.startDirectory, context.tempFolder);
    previousHandler = qInstallMessageHandler(StartupMessageHandler);
    orvex::app::UseGermanLocaleEnvironment();
    return orvex::app::RunDesktop(argc, argv, context);
}
