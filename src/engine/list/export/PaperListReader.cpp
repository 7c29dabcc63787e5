/*
 * Lets the Excel export read a PaperList through the ListReader interface: each accessor forwards
 * to the list unchanged, and the ScriptList overload of ExportExcel hands its list body to the
 * PaperList one.
 */
#include "list/export/PaperListReader.h"

#include "list/export/ExcelExport.h"
#include "list/model/PaperList.h"
#include "list/model/ScriptList.h"

namespace orvex {

int PaperListReader::GetRowCount() const { return list_.GetRowCount(); }

int PaperListReader::GetColumnCount() const { return list_.GetColumnCount(); }

int PaperListReader::GetColumnAtPosition(int position) const { return list_.GetColumnAtPosition(position); }

std::string PaperListReader::GetCellText(int column, int row) const { return list_.GetCellText(column, row); }

int ExportExcel(const PaperList& list, const std::string& path, const std::string& tableName, Notifier& notifier)
{
    // The reader only refers to `list`; as a temporary it lives until Export has returned.
    return ExcelExport::Export(PaperListReader(list), path, tableName, notifier);
}

int ExportExcel(const ScriptList& document, const std::string& path, const std::string& tableName,
                Notifier& notifier)
{
    return ExportExcel(document.GetList(), path, tableName, notifier);
}

} // namespace orvex
