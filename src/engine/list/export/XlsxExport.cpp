#include "list/export/XlsxExport.h"

#include "list/export/ColumnWidths.h"
#include "platform/Notifier.h"
#include "platform/SafeFileWriter.h"
#include "platform/TempFiles.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

namespace orvex {

namespace {

// `text` cut after `limit` code points (UTF-8); true when it was cut.
bool CutToCodePoints(std::string& text, std::size_t limit)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && count++ == limit) {
            text.resize(i);
            return true;
        }
    }
    return false;
}

std::optional<double> LeadingNumber(const std::string& text)
{
    std::size_t digits = 0;
    while (digits < text.size() && digits < 15 && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    if (digits == 0 || (digits < text.size() && text[digits] >= '0' && text[digits] <= '9'))
        return std::nullopt;
    return std::stod(text.substr(0, digits));
}

std::optional<lxw_datetime> ParseDate(const std::string& text)
{
    int day = 0;
    int month = 0;
    int year = 0;
    int used = 0;
    if (std::sscanf(text.c_str(), "%2d.%2d.%4d%n", &day, &month, &year, &used) != 3
        || used != static_cast<int>(text.size()))
        return std::nullopt;
    if (day < 1 || day > 31 || month < 1 || month > 12 || year < 1900)
        return std::nullopt;
    return lxw_datetime{year, month, day, 0, 0, 0};
}

std::string SheetName(const std::string& base, int number)
{
    return number == 1 ? base : base + "_" + std::to_string(number);
}

std::string CopyFailure(const std::string& path, const std::string& why)
{
    return "Die Datei " + path + " konnte nicht gespeichert werden: " + why
           + ". Eine vorhandene Datei bleibt unverändert.";
}

// Copies the finished workbook into the target through the safe writer.
bool CopyInto(const std::string& from, const std::string& path)
{
    std::FILE* in = std::fopen(from.c_str(), "rb");
    if (!in) {
        CurrentNotifier().Inform(CopyFailure(path, std::strerror(errno)));
        return false;
    }
    SafeFileWriter out(path);
    bool ok = out.Open();
    std::vector<char> buffer(1 << 16);
    while (ok) {
        const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), in);
        if (got == 0)
            break;
        ok = out.Write(buffer.data(), got);
    }
    const bool readFailed = std::ferror(in) != 0;
    std::fclose(in);
    if (ok && readFailed) {
        CurrentNotifier().Inform(CopyFailure(path, "die temporäre Datei " + from + " ist nicht lesbar"));
        return false;
    }
    if (!ok || !out.Commit()) {
        CurrentNotifier().Inform(CopyFailure(path, out.ErrorText()));
        return false;
    }
    return true;
}

} // namespace

int ExportXlsx(const XlsxTable& table, const std::string& path, const std::string& tempFolder)
{
    const std::size_t columns = table.columns.size();

    // Widths first: in constant-memory mode a column's format and width must
    // be set before its first row.
    ColumnWidths widths(columns);
    for (std::size_t c = 0; c < columns; ++c)
        widths.Measure(c, table.columns[c].caption);
    for (std::size_t r = 0; r < table.rowCount; ++r)
        for (std::size_t c = 0; c < columns; ++c)
            widths.Measure(c, table.cell(r, c));

    const TempFileGuard scratch(CreateTempFile("orvex-xlsx-", tempFolder));
    if (scratch.Path().empty()) {
        CurrentNotifier().Inform(CopyFailure(path, "im Ordner " + tempFolder
                                                       + " kann keine temporäre Datei angelegt werden"));
        return -1;
    }
    std::string tmpdir = tempFolder;
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = tmpdir.data();
    options.use_zip64 = LXW_TRUE;
    lxw_workbook* workbook = workbook_new_opt(scratch.Path().c_str(), &options);
    if (!workbook) {
        CurrentNotifier().Inform(CopyFailure(path, "die Arbeitsmappe kann nicht angelegt werden"));
        return -1;
    }
    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);
    lxw_format* date = workbook_add_format(workbook);
    format_set_num_format(date, "dd.mm.yyyy");

    const std::size_t perSheet = kXlsxSheetRows - 1;
    const std::size_t sheets = std::max<std::size_t>(1, (table.rowCount + perSheet - 1) / perSheet);
    std::size_t cut = 0;
    lxw_error error = LXW_NO_ERROR;
    for (std::size_t s = 0; s < sheets && error == LXW_NO_ERROR; ++s) {
        lxw_worksheet* sheet = workbook_add_worksheet(workbook, SheetName(table.sheetName, static_cast<int>(s) + 1).c_str());
        if (!sheet) {
            error = LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE;
            break;
        }
        for (std::size_t c = 0; c < columns; ++c) {
            const auto width = static_cast<double>(widths.Characters(c));
            worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), width,
                                 table.columns[c].kind == XlsxCellKind::Date ? date : nullptr);
        }
        const std::size_t first = s * perSheet;
        const std::size_t count = std::min(perSheet, table.rowCount - std::min(table.rowCount, first));
        for (std::size_t c = 0; c < columns && error == LXW_NO_ERROR; ++c)
            error = worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), table.columns[c].caption.c_str(), bold);
        for (std::size_t r = 0; r < count && error == LXW_NO_ERROR; ++r) {
            const auto row = static_cast<lxw_row_t>(r + 1);
            for (std::size_t c = 0; c < columns && error == LXW_NO_ERROR; ++c) {
                std::string text = table.cell(first + r, c);
                if (text.empty())
                    continue;
                const auto col = static_cast<lxw_col_t>(c);
                if (table.columns[c].kind == XlsxCellKind::Number) {
                    if (const auto number = LeadingNumber(text)) {
                        error = worksheet_write_number(sheet, row, col, *number, nullptr);
                        continue;
                    }
                } else if (table.columns[c].kind == XlsxCellKind::Date) {
                    if (auto day = ParseDate(text)) {
                        error = worksheet_write_datetime(sheet, row, col, &*day, date);
                        continue;
                    }
                }
                if (CutToCodePoints(text, kXlsxCellCharacters))
                    ++cut;
                error = worksheet_write_string(sheet, row, col, text.c_str(), nullptr);
            }
        }
        if (error == LXW_NO_ERROR && columns > 0) {
            worksheet_freeze_panes(sheet, 1, 0);
            error = worksheet_autofilter(sheet, 0, 0, static_cast<lxw_row_t>(count),
                                         static_cast<lxw_col_t>(columns - 1));
        }
    }
    const lxw_error closed = workbook_close(workbook);
    if (error == LXW_NO_ERROR)
        error = closed;
    if (error != LXW_NO_ERROR) {
        CurrentNotifier().Inform(CopyFailure(path, lxw_strerror(error)));
        return -1;
    }
    if (!CopyInto(scratch.Path(), path))
        return -1;
    if (cut > 0)
        CurrentNotifier().Inform("In " + path + " " + (cut == 1 ? "wurde 1 Wert" : "wurden " + std::to_string(cut) + " Werte")
                                 + " auf " + std::to_string(kXlsxCellCharacters)
                                 + " Zeichen gekürzt: mehr fasst eine Zelle einer Excel-Arbeitsmappe nicht.");
    return 0;
}

} // namespace orvex
