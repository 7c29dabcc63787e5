#pragma once

// What main() hands down, made for tests: the word list, the temporary
// folder and a whole context. Header-only, so that each test target takes
// only what the libraries it links provide.

#include "list/settings/HyphenationWords.h"
#include "platform/ShippedData.h"
#include "platform/TempFiles.h"

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#if __has_include("inventory/ProgramContext.h")
#include "inventory/ProgramContext.h"
#endif

namespace orvex::test {

/// The temporary folder of the test run: TMPDIR's when it names one, else
/// /tmp, as the program itself would take it.
inline std::string TempFolder()
{
    return TempDirectoryFrom(std::getenv("TMPDIR"));
}

/// The word list shipped with the program, read once: the list a layout of
/// the running program hyphenates with when no setting names another.
inline std::shared_ptr<const HyphenationWords> ShippedWords()
{
    static const std::shared_ptr<const HyphenationWords> words =
        HyphenationWords::Share(HyphenationWords::FromFile(ShippedDataFile(HyphenationWords::kShippedFile)));
    return words;
}

/// A word list of the given lines, one word each with "-" at its breaks.
inline std::shared_ptr<const HyphenationWords> WordsOf(std::initializer_list<const char*> lines)
{
    HyphenationWords words;
    for (const char* line : lines)
        words.AddLine(line);
    return HyphenationWords::Share(std::move(words));
}

#if __has_include("inventory/ProgramContext.h")
/// The context of a run in `startDirectory` with its data files and its
/// layout as they are now, the shipped word list, `threads` PDF threads and the test run's
/// temporary folder.
inline ProgramContext ContextFor(const std::string& startDirectory, unsigned threads = 1)
{
    ProgramContext context;
    context.startDirectory = startDirectory;
    context.dataFiles = std::make_shared<const DataFiles>(DataFiles::Read(startDirectory));
    context.words = ShippedWords();
    context.printThreads = threads;
    context.tempFolder = TempFolder();
    context.layout = LayoutFile::Read(startDirectory, context.tempFolder);
    return context;
}
#endif

} // namespace orvex::test
