#pragma once

#include "list/export/ListReader.h"

#include <string>

namespace orvex {

class Notifier;

class PaperList;
class ScriptList;

/// The Excel export's view of a layout document's list body.
class PaperListReader : public ListReader {
public:
    explicit PaperListReader(const PaperList& list) : list_(list) {}

    int GetRowCount() const override;
    int GetColumnCount() const override;
    int GetColumnAtPosition(int position) const override;
    std::string GetCellText(int column, int row) const override;

private:
    const PaperList& list_;
};

/// The layout document's Excel export: writes `list` (the document's list
/// body, GetList()) as the table `tableName` of a new .xls workbook at
/// `path`. Returns 0 when the export ran to its end, -1 when an error
/// (shown to the user through `notifier`) ended it.
int ExportExcel(const PaperList& list, const std::string& path, const std::string& tableName, Notifier& notifier);
/// The same for the list body of `document`.
int ExportExcel(const ScriptList& document, const std::string& path, const std::string& tableName,
                Notifier& notifier);

} // namespace orvex
