/*
 * Runs command-line tools through a shell and turns what they print into values a test can check.
 * PdfText and PdfPageCount build a poppler command around the quoted path and pass it to
 * CommandOutput. They discard the tool's error output, so a failure shows only as missing text or
 * as -1.
 */
#include "support/PdfReading.h"

#include <array>
#include <cstdio>
#include <memory>
#include <sstream>

namespace orvex::test {

namespace {

// Paths inside single quotes for the shell.
std::string Quoted(const std::string& path)
{
    std::string quoted = "'";
    for (char c : path) {
        // A quote ends the quoted part, adds an escaped quote and opens a new part: it's becomes
        // 'it'\''s'.
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

} // namespace

std::string CommandOutput(const std::string& command)
{
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return out;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0)
        out.append(buffer.data(), n);
    return out;
}

std::string PdfText(const std::string& path, int first, int last)
{
    std::string pages;
    if (first > 0)
        pages += " -f " + std::to_string(first);
    if (last > 0)
        pages += " -l " + std::to_string(last);
    return CommandOutput("pdftotext -layout" + pages + " " + Quoted(path) + " - 2>/dev/null");
}

int PdfPageCount(const std::string& path)
{
    std::istringstream info(CommandOutput("pdfinfo " + Quoted(path) + " 2>/dev/null"));
    std::string line;
    while (std::getline(info, line)) {
        int pages = 0;
        if (std::sscanf(line.c_str(), "Pages: %d", &pages) == 1)
            return pages;
    }
    return -1;
}

} // namespace orvex::test
