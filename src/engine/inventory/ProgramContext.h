#pragma once

#include "inventory/DataFiles.h"
#include "inventory/LayoutFile.h"
#include "list/settings/HyphenationWords.h"
#include "platform/ConfigPaths.h"

#include <memory>
#include <string>

namespace orvex {

/// What the program learns of its surroundings once, at start-up, and hands
/// down to whatever needs it: main() makes it (src/app reads the
/// environment, nothing below does), the desktop application and every
/// command pass it on. It is a plain value: no part of the program keeps a
/// global copy.
struct ProgramContext {
    /// The settings folders (the word list's setting is read below them).
    ConfigPaths config;
    /// The absolute folder of the data files (MAT_DVInhalt.scl,
    /// Company.ini, BookNo.ini, logo.jpg, MAT_DVInhalt.lst) without a
    /// trailing "/": the current folder, or the one given with --start-dir.
    std::string startDirectory;
    /// Company.ini and BookNo.ini of the start directory, read once; null
    /// reads as two empty files.
    std::shared_ptr<const DataFiles> dataFiles;
    /// MAT_DVInhalt.scl of the start directory, read once; null has each
    /// inventory document read the file when it is set up.
    std::shared_ptr<const LayoutFile> layout;
    /// The hyphenation word list the settings name (else the shipped one),
    /// read once and shared by every layout document; never null.
    std::shared_ptr<const HyphenationWords> words = HyphenationWords::None();
    /// The threads a PDF file is drawn on (1 draws on one thread).
    unsigned printThreads = 1;
    /// The folder of temporary files, without a trailing "/".
    std::string tempFolder = "/tmp";
};

} // namespace orvex
