/*
 * Turns the process environment into the context handed to a run, and rewrites the locale
 * variables for the desktop. The second function changes variables of the whole process, so it
 * must run before other threads read them.
 */
#include "app/ProgramEnvironment.h"

#include "platform/TempFiles.h"
#include "qt/print/PdfFilePrinting.h"

#include <cstdlib>
#include <string>

namespace orvex::app {

ProgramContext ContextFromEnvironment()
{
    ProgramContext context;
    context.config = ConfigPaths::FromXdg(std::getenv("XDG_CONFIG_HOME"), std::getenv("XDG_CONFIG_DIRS"),
                                          std::getenv("HOME"));
    // Needs `config` filled first, as the word list is looked up through those settings paths.
    context.words = HyphenationWords::Share(HyphenationWords::FromSettings(context.config));
    context.printThreads = PrintThreads(RequestedPrintThreads(std::getenv(kPrintThreadsVariable)));
    context.tempFolder = TempDirectoryFrom(std::getenv("TMPDIR"));
    return context;
}

void UseGermanLocaleEnvironment()
{
    const char* all = std::getenv("LC_ALL");
    if (all && *all) {
        // Copied because later setenv calls may invalidate the pointer from getenv.
        const std::string value = all;
        for (const char* category : {"LC_CTYPE", "LC_NUMERIC", "LC_COLLATE", "LC_MONETARY"}) {
            const char* set = std::getenv(category);
            if (!set || !*set)
                setenv(category, value.c_str(), 1);
        }
        // While set, LC_ALL would override the German categories below.
        unsetenv("LC_ALL");
    }
    for (const char* category : {"LC_TIME", "LC_MEASUREMENT", "LC_MESSAGES", "LC_PAPER"})
        setenv(category, "de_DE.UTF-8", 1);
    setenv("LANGUAGE", "de", 1);
}

} // namespace orvex::app
