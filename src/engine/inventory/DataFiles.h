#pragma once

#include <string>

namespace orvex {

/// The data files of a start directory that the page header takes its
/// values from, read once when the program starts (main() puts them into
/// its context, a command once it knows its start directory): Company.ini
/// (the company block, the logo, the user's contact data) and BookNo.ini
/// (the creator, the book and copy numbers). A window opened later shows
/// what the files said at the start. Files that are missing, unreadable or
/// no regular files (a FIFO is not opened) read as empty.
struct DataFiles {
    static constexpr const char* kCompanyFile = "Company.ini";
    static constexpr const char* kBookNoFile = "BookNo.ini";

    /// Company.ini and BookNo.ini as UTF-8 text (IniFile::ReadText).
    std::string company;
    std::string bookNo;

    /// Reads both files in `startDirectory` (absolute, without a trailing
    /// "/"; "/" itself is allowed).
    static DataFiles Read(const std::string& startDirectory);

    /// A value of Company.ini, or of BookNo.ini, as IniFile::GetValue reads
    /// it from the file.
    std::string CompanyValue(const std::string& sectionLine, const std::string& key) const;
    std::string BookNoValue(const std::string& sectionLine, const std::string& key) const;
};

} // namespace orvex
