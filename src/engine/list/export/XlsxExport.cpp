/*
 * Turns a table of texts into an Excel workbook through libxlsxwriter. ExportXlsx goes through the
 * table twice, first to measure the column widths and then to write the cells into a scratch
 * workbook. Number and date texts are parsed on the way, and a text that does not parse becomes a
 * text cell. The first library error stops the writing, yet the workbook is still closed. CopyInto
 * moves the result to the target only after a close without error, and failures get their wording
 * from CopyFailure.
 */
#include "list/export/XlsxExport.h"

#include "list/export/ColumnWidths.h"
#include "platform/FileError.h"
#include "platform/Notifier.h"
#include "platform/SafeFileWriter.h"
#include "platform/TempFiles.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>

namespace orvex {

namespace {

// `text` cut after `limit` code points (UTF-8); true when it was cut.
bool CutToCodePoints(std::string& text, std::size_t limit)
{
    // Bytes of the form 10xxxxxx continue a character, so only the others are counted, and the cut
    // falls in front of a whole character. With a limit of 3, "äbcd" (5 bytes) is cut at byte 4
    // and leaves "äbc".
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && count++ == limit) {
            text.resize(i);
            return true;
        }
    }
    return false;
}

// The number at the start of `text`: "12." gives 12 and "007" gives 7. Without a digit in front,
// as in "-5", there is none and the caller writes the text.
std::optional<double> LeadingNumber(const std::string& text)
{
    std::size_t digits = 0;
    // A double holds every whole number of 15 digits exactly. A 16th digit therefore refuses the
    // number, and the value stays a text with all its digits.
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
    // %n stores how many characters were used, and comparing that with the length refuses anything
    // behind the year. "1.2.2024x" uses 8 of 9 characters and stays a text.
    if (std::sscanf(text.c_str(), "%2d.%2d.%4d%n", &day, &month, &year, &used) != 3
        || used != static_cast<int>(text.size()))
        return std::nullopt;
    // Excel's default date system begins in 1900, so earlier years stay text. That covers
    // two-digit years too: "1.2.24" gives the year 24.
    if (day < 1 || day > 31 || month < 1 || month > 12 || year < 1900)
        return std::nullopt;
    return lxw_datetime{year, month, day, 0, 0, 0};
}

std::string SheetName(const std::string& base, int number)
{
    return number == 1 ? base : base + "_" + std::to_string(number);
}

// libxlsxwriter's error codes in German; the library words them in English.
// Those of the calls made here; the others cannot come from them.
std::string XlsxErrorReason(lxw_error error, const std::string& tempFolder)
{
    switch (error) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return "nicht genug Speicher";
    case LXW_ERROR_CREATING_XLSX_FILE:
        return "die Arbeitsmappe kann nicht angelegt werden";
    case LXW_ERROR_CREATING_TMPFILE:
        return "im Ordner " + tempFolder + " kann keine temporäre Datei angelegt werden";
    case LXW_ERROR_READING_TMPFILE:
        return "eine temporäre Datei der Arbeitsmappe ist nicht lesbar";
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        // errno is read here, so no call that may change it belongs between workbook_close and
        // this function.
        return "Fehler beim Packen der Arbeitsmappe (ZIP): " + FileErrorReason(errno);
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
        return "Fehler beim Packen der Arbeitsmappe (ZIP)";
    case LXW_ERROR_SHEETNAME_LENGTH_EXCEEDED:
    case LXW_ERROR_INVALID_SHEETNAME_CHARACTER:
    case LXW_ERROR_SHEETNAME_START_END_APOSTROPHE:
    case LXW_ERROR_SHEETNAME_ALREADY_USED:
        return "der Name des Arbeitsblatts ist nicht zulässig";
    case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE:
    case LXW_ERROR_WORKSHEET_MAX_NUMBER_URLS_EXCEEDED:
        return "die Arbeitsmappe fasst die Tabelle nicht";
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
    case LXW_ERROR_255_STRING_LENGTH_EXCEEDED:
        return "ein Text ist länger, als eine Zelle fasst";
    case LXW_ERROR_SHARED_STRING_INDEX_NOT_FOUND:
        return "die Tabelle der Texte der Arbeitsmappe ist fehlerhaft";
    default:
        return "Fehler " + std::to_string(static_cast<int>(error)) + " der Bibliothek libxlsxwriter";
    }
}

// The failure of the save of `path` for `reason`, in the words the user
// reads for every workbook that is not written.
FileFailure CopyFailure(const std::string& path, std::string reason)
{
    FileFailure failure = FileFailure::Of("Die Datei", path, std::move(reason));
    // `reason` has been moved from by now, so the text is taken from failure.reason.
    failure.message = "Die Datei " + path + " konnte nicht gespeichert werden: " + failure.reason
                      + ". Eine vorhandene Datei bleibt unverändert.";
    return failure;
}

// Copies the finished workbook into the target through the safe writer.
SaveResult CopyInto(const std::string& from, const std::string& path, WriteFaults* faults)
{
    std::FILE* in = std::fopen(from.c_str(), "rb");
    if (!in)
        return CopyFailure(path, "die temporäre Datei " + from + " ist nicht lesbar: " + FileErrorReason(errno));
    SafeFileWriter out(path, faults);
    // A failed Open or Write only ends the copying. Its reason is fetched from Commit below, which
    // is therefore called in these cases as well.
    bool ok = !out.Open();
    std::vector<char> buffer(1 << 16);
    while (ok) {
        const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), in);
        if (got == 0)
            break;
        ok = out.Write(buffer.data(), got);
    }
    // fread gives 0 both at the end and on an error. ferror tells them apart and has to be asked
    // before fclose ends the stream.
    const bool readFailed = std::ferror(in) != 0;
    std::fclose(in);
    // Returns ahead of Commit, so a copy that was only partly read is not committed.
    if (ok && readFailed)
        return CopyFailure(path, "die temporäre Datei " + from + " ist nicht lesbar");
    if (const SaveResult failed = out.Commit())
        return CopyFailure(path, failed->reason);
    return std::nullopt;
}

} // namespace

SaveResult ExportXlsx(const XlsxTable& table, const std::string& path, const std::string& tempFolder, Notifier& notifier,
                      WriteFaults* faults)
{
    const std::size_t columns = table.columns.size();

    // Widths first: in constant-memory mode a column's format and width must
    // be set before its first row.
    ColumnWidths widths(columns);
    for (std::size_t c = 0; c < columns; ++c)
        widths.Measure(c, table.columns[c].caption);
    // `cell` is asked for each value here and again when the rows are written. It must give the
    // same text both times, or the widths do not fit.
    for (std::size_t r = 0; r < table.rowCount; ++r)
        for (std::size_t c = 0; c < columns; ++c)
            widths.Measure(c, table.cell(r, c));

    // The guard lives until the function returns, so the scratch file is still there when CopyInto
    // reads it.
    const TempFileGuard scratch(CreateTempFile("orvex-xlsx-", tempFolder));
    if (scratch.Path().empty())
        return CopyFailure(path, "im Ordner " + tempFolder + " kann keine temporäre Datei angelegt werden: "
                                     + FileErrorReason(errno));
    // The library's option is a plain char*, which the const `tempFolder` cannot supply, hence the
    // copy.
    std::string tmpdir = tempFolder;
    lxw_workbook_options options{};
    // In this mode the library keeps just the current row in memory, so cells must be written row
    // by row from the top.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = tmpdir.data();
    options.use_zip64 = LXW_TRUE;
    lxw_workbook* workbook = workbook_new_opt(scratch.Path().c_str(), &options);
    if (!workbook)
        return CopyFailure(path, "die Arbeitsmappe kann nicht angelegt werden");
    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);
    lxw_format* date = workbook_add_format(workbook);
    format_set_num_format(date, "dd.mm.yyyy");

    // One row of each sheet goes to the captions, which leaves 1048575 for the table. The division
    // rounds up: 1048575 rows need one sheet, 1048576 need two. An empty table still gets one
    // sheet with its captions.
    const std::size_t perSheet = kXlsxSheetRows - 1;
    const std::size_t sheets = std::max<std::size_t>(1, (table.rowCount + perSheet - 1) / perSheet);
    std::size_t cut = 0;
    lxw_error error = LXW_NO_ERROR;
    for (std::size_t s = 0; s < sheets && error == LXW_NO_ERROR; ++s) {
        lxw_worksheet* sheet = workbook_add_worksheet(workbook, SheetName(table.sheetName, static_cast<int>(s) + 1).c_str());
        if (!sheet) {
            // A null sheet brings no error code, so one is set here. The break leads to
            // workbook_close instead of returning past it.
            error = LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE;
            break;
        }
        for (std::size_t c = 0; c < columns; ++c) {
            const auto width = static_cast<double>(widths.Characters(c));
            // The column's format serves the cells that have none of their own.
            worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), width,
                                 table.columns[c].kind == XlsxCellKind::Date ? date : nullptr);
        }
        const std::size_t first = s * perSheet;
        // The inner min keeps the unsigned subtraction from wrapping below zero. With 1500000 rows
        // the second sheet starts at row 1048575 and takes the remaining 451425.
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
                    // When no number comes back, control drops to the text branch below. The same
                    // holds for dates.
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
                // worksheet_write_string refuses a longer string with an error, which would end
                // the whole export, so the text is cut first.
                if (CutToCodePoints(text, kXlsxCellCharacters))
                    ++cut;
                error = worksheet_write_string(sheet, row, col, text.c_str(), nullptr);
            }
        }
        // Without columns, `columns - 1` would wrap. The captions are in row 0, so `count` is also
        // the index of the last table row.
        if (error == LXW_NO_ERROR && columns > 0) {
            worksheet_freeze_panes(sheet, 1, 0);
            error = worksheet_autofilter(sheet, 0, 0, static_cast<lxw_row_t>(count),
                                         static_cast<lxw_col_t>(columns - 1));
        }
    }
    // Closing writes the file and frees the workbook with its formats, so it runs after an error
    // too. The earlier error is the one reported, as it came first.
    const lxw_error closed = workbook_close(workbook);
    if (error == LXW_NO_ERROR)
        error = closed;
    if (error != LXW_NO_ERROR)
        return CopyFailure(path, XlsxErrorReason(error, tempFolder));
    if (SaveResult failed = CopyInto(scratch.Path(), path, faults))
        return failed;
    // Told only once the target is written, so a failed export does not also report cut values.
    if (cut > 0)
        notifier.Inform("In " + path + " " + (cut == 1 ? "wurde 1 Wert" : "wurden " + std::to_string(cut) + " Werte")
                        + " auf " + std::to_string(kXlsxCellCharacters)
                        + " Zeichen gekürzt: mehr fasst eine Zelle einer Excel-Arbeitsmappe nicht.");
    return std::nullopt;
}

} // namespace orvex
