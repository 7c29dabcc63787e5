/*
 * Runs a Python script through the shell, catches its output and error text in temporary files,
 * and parses the output as JSON, from which a sheet's cell texts can be taken.
 */
#include "support/XlrdReader.h"

#include "support/TempDir.h"

#include <cstdio>
#include <cstdlib>

namespace orvex::test {

nlohmann::json ReadWithXlrd(const std::string& path)
{
    // The python3 on PATH may lack Debian's modules; xlrd is Debian's.
    TempDir dir;
    const std::string out = dir.File("out.json");
    const std::string err = dir.File("err.txt");
    // The folder macro must be a string literal, since it is joined to its neighbours at compile
    // time.
    const std::string command = "/usr/bin/python3 '" ORVEX_TEST_SUPPORT_DIR "/read_xls.py' '" + path + "' >'" + out +
                                "' 2>'" + err + "'";
    if (std::system(command.c_str()) != 0)
        return {{"error", ReadFile(err)}};
    return nlohmann::json::parse(ReadFile(out));
}

std::vector<std::vector<std::string>> SheetTexts(const nlohmann::json& sheet)
{
    std::vector<std::vector<std::string>> rows;
    for (const auto& row : sheet.at("rows")) {
        std::vector<std::string>& texts = rows.emplace_back();
        for (const auto& cell : row)
            texts.push_back(cell.is_null() ? std::string() : cell.get<std::string>());
    }
    return rows;
}

} // namespace orvex::test
