/*
 * Loads three ini texts from the start directory once and answers later lookups from these copies,
 * so a file changed afterwards has no effect until Read runs again.
 */
#include "inventory/DataFiles.h"

#include "inventory/BuiltInLayout.h"
#include "platform/IniFile.h"

namespace orvex {

DataFiles DataFiles::Read(const std::string& startDirectory)
{
    // The root becomes empty, since "/" is added below: "/Company.ini", not "//Company.ini".
    const std::string folder = startDirectory == "/" ? std::string() : startDirectory;
    DataFiles files;
    files.company = IniFile::ReadText(folder + "/" + kCompanyFile);
    files.bookNo = IniFile::ReadText(folder + "/" + kBookNoFile);
    files.marking = IniFile::ReadText(folder + "/" + kMarkingFile);
    return files;
}

std::string DataFiles::CompanyValue(const std::string& sectionLine, const std::string& key) const
{
    return IniFile::ValueIn(company, sectionLine, key);
}

std::string DataFiles::BookNoValue(const std::string& sectionLine, const std::string& key) const
{
    return IniFile::ValueIn(bookNo, sectionLine, key);
}

std::string DataFiles::MarkingTable() const
{
    return marking.empty() ? std::string(BuiltInMarkingTable()) : marking;
}

} // namespace orvex
