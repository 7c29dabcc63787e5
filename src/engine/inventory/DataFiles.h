#pragma once

#include <string>

namespace orvex {

/// The data files of a start directory that the page header takes its
/// values from, read once when the program starts (main() puts them into
/// its context, a command once it knows its start directory): Company.ini
/// (the company block, the logo, the user's contact data), BookNo.ini
/// (the creator, the book and copy numbers) and Kennzeichnung.ini (the
/// marking of each classification level, see classification::Marking; the
/// shipped table serves when the start directory has none). A window opened later shows
/// what the files said at the start. Files that are missing, unreadable or
/// no regular files (a FIFO is not opened) read as empty.
struct DataFiles {
    static constexpr const char* kCompanyFile = "Company.ini";
    static constexpr const char* kBookNoFile = "BookNo.ini";
    static constexpr const char* kMarkingFile = "Kennzeichnung.ini";

    /// Company.ini, BookNo.ini and Kennzeichnung.ini as UTF-8 text
    /// (IniFile::ReadText).
    std::string company;
    std::string bookNo;
    std::string marking;

    /// Reads the three files in `startDirectory` (absolute, without a trailing
    /// "/"; "/" itself is allowed).
    static DataFiles Read(const std::string& startDirectory);

    /// A value of Company.ini, or of BookNo.ini, as IniFile::GetValue reads
    /// it from the file.
    std::string CompanyValue(const std::string& sectionLine, const std::string& key) const;
    std::string BookNoValue(const std::string& sectionLine, const std::string& key) const;
    /// The marking table: Kennzeichnung.ini, or the one built into the
    /// program when that file is missing, unreadable or empty.
    std::string MarkingTable() const;
};

} // namespace orvex
