#include "app/ProgramEnvironment.h"

#include "platform/TempFiles.h"
#include "qt/print/PdfFilePrinting.h"

#include <cstdlib>

namespace orvex::app {

ProgramContext ContextFromEnvironment()
{
    ProgramContext context;
    context.config = ConfigPaths::FromXdg(std::getenv("XDG_CONFIG_HOME"), std::getenv("XDG_CONFIG_DIRS"),
                                          std::getenv("HOME"));
    context.words = HyphenationWords::Share(HyphenationWords::FromSettings(context.config));
    context.printThreads = PrintThreads(RequestedPrintThreads(std::getenv(kPrintThreadsVariable)));
    context.tempFolder = TempDirectoryFrom(std::getenv("TMPDIR"));
    return context;
}

} // namespace orvex::app
