#pragma once

#include <string>

namespace orvex::test {

/// What `command` (a shell command line) writes to standard output; empty
/// when it cannot be started.
std::string CommandOutput(const std::string& command);

/// The text of a PDF file as poppler's pdftotext lays it out (`-layout`),
/// of every page or of the pages first .. last (counted from 1).
std::string PdfText(const std::string& path, int first = 0, int last = 0);

/// The page count poppler's pdfinfo gives for a PDF file; -1 when it gives
/// none.
int PdfPageCount(const std::string& path);

} // namespace orvex::test
