#include "app/Command.h"
#include "app/desktop/COrvex_TallimarApp.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

namespace orvex::app {

std::vector<Command>& Commands()
{
    static std::vector<Command> commands;
    return commands;
}

int UsageError(const std::string& text)
{
    std::cerr << "orvex-tallimar: " << text << "\nAufruf: orvex-tallimar --help\n";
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
                 "Exit-Status: 0 Erfolg, 1 Fehler, 2 falscher Aufruf.\n";
}

} // namespace

int main(int argc, char** argv)
{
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
                // The commands need no display: without one Qt runs on its
                // offscreen platform with the same fonts and metrics.
                if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
                    setenv("QT_QPA_PLATFORM", "offscreen", 0);
                return command.run(std::vector<std::string>(args.begin() + 1, args.end()));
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
        std::cerr << "orvex-tallimar: Das Startverzeichnis " << startDirectory << " gibt es nicht.\n";
        return 1;
    }
    return orvex::app::RunDesktop(argc, argv, startDirectory);
}
