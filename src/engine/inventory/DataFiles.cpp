#include "inventory/DataFiles.h"

#include "platform/IniFile.h"

namespace orvex {

DataFiles DataFiles::Read(const std::string& startDirectory)
{
    const std::string folder = startDirectory == "/" ? std::string() : startDirectory;
    DataFiles files;
    files.company = IniFile::ReadText(folder + "/" + kCompanyFile);
    files.bookNo = IniFile::ReadText(folder + "/" + kBookNoFile);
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

} // namespace orvex
