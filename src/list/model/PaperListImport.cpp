// PaperList::ImportRows: reading a row table file (captions, rows and
// optional row colours) into the list body.

#include "PaperList.h"

#include "BinaryFileReader.h"
#include "Notifier.h"
#include "TextEncoding.h"

#include <algorithm>
#include <cstring>

namespace orvex {

namespace {

// A row count of -1 announces the extended form, in which every cell is
// followed by a background and a text colour and the real row count comes
// next.
constexpr std::int32_t kExtendedForm = -1;

struct ImportedCell {
    std::string text;
    std::uint32_t background = ListColumn::kNoColor;
    std::uint32_t foreground = ListColumn::kNoColor;
};

// One record of the file: the cells of the columns the list has (the others
// are read past).
struct ImportedRecord {
    std::vector<ImportedCell> cells;
};

struct ImportedTable {
    bool extended = false;
    bool hasCaptions = false;
    ImportedRecord captions;
    std::vector<ImportedRecord> rows;
};

// Reads one record of `fileColumns` cells, keeping the first `kept` of them.
// Past the end of the file a length counts as 0 and a colour as "none".
ImportedRecord ReadRecord(BinaryFileReader& in, std::int32_t fileColumns, std::size_t kept, bool extended)
{
    ImportedRecord record;
    record.cells.resize(kept);
    for (std::int32_t j = 0; j < fileColumns; ++j) {
        const bool keep = static_cast<std::size_t>(j) < kept;
        // Once the file has ended every further cell is empty; the cells
        // already sized above stand for them.
        if (in.AtEnd())
            break;
        const std::int32_t length = in.ReadInt32(0);
        if (length > 0) {
            if (keep)
                in.Read(static_cast<std::uint64_t>(length), record.cells[j].text);
            else
                in.Skip(static_cast<std::uint64_t>(length));
        }
        if (extended) {
            const std::uint32_t background = in.ReadUInt32(ListColumn::kNoColor);
            const std::uint32_t foreground = in.ReadUInt32(ListColumn::kNoColor);
            if (keep) {
                record.cells[j].background = background;
                record.cells[j].foreground = foreground;
            }
        }
    }
    return record;
}

void ReadTable(BinaryFileReader& in, std::size_t listColumns, ImportedTable& table)
{
    const std::int32_t fileColumns = in.ReadInt32(0);
    std::int32_t rowCount = in.ReadInt32(0);
    if (rowCount == kExtendedForm) {
        table.extended = true;
        rowCount = in.ReadInt32(0);
    }
    if (fileColumns <= 0)
        return; // records without cells: nothing to read, no row to start
    const std::size_t kept = std::min<std::size_t>(listColumns, static_cast<std::size_t>(fileColumns));
    // Column 0 starts a row even when the list has no columns to hold it.
    const std::size_t keptInRows = std::max<std::size_t>(kept, 1);
    for (std::int32_t i = -1; i < rowCount; ++i) {
        // A record that begins at the end of the file does not exist: the
        // row count is more than the file holds (a complete record has a
        // length for each of its cells). Neither empty rows nor empty
        // captions are made up for it.
        if (!in.HasMore())
            break;
        if (i < 0) {
            table.captions = ReadRecord(in, fileColumns, kept, table.extended);
            table.hasCaptions = true;
        } else {
            table.rows.push_back(ReadRecord(in, fileColumns, keptInRows, table.extended));
        }
        if (in.Error() != 0)
            break;
    }
}

// Row tables written on Windows carry Windows-1252 texts. The decision is
// taken for the whole file, so that a file in that code page whose first
// texts happen to be valid UTF-8 is still read one way throughout.
void DecodeTexts(ImportedTable& table)
{
    bool utf8 = true;
    auto check = [&](const ImportedRecord& record) {
        for (const ImportedCell& cell : record.cells)
            utf8 = utf8 && IsValidUtf8(cell.text);
    };
    check(table.captions);
    for (const ImportedRecord& row : table.rows)
        check(row);
    if (utf8)
        return;
    auto decode = [](ImportedRecord& record) {
        for (ImportedCell& cell : record.cells)
            cell.text = Windows1252ToUtf8(cell.text);
    };
    decode(table.captions);
    for (ImportedRecord& row : table.rows)
        decode(row);
}

} // namespace

int PaperList::ImportRows(const std::string& path)
{
    ClearRows();
    BinaryFileReader in;
    if (!in.Open(path)) {
        CurrentNotifier().Inform("Die Datei " + path + " kann nicht geöffnet werden: "
                                 + std::strerror(in.Error()));
        return -1;
    }
    ImportedTable table;
    ReadTable(in, headers_.size(), table);
    in.Close();
    DecodeTexts(table);

    // What was read stays, also when the file failed part way.
    if (table.hasCaptions) {
        for (std::size_t j = 0; j < table.captions.cells.size(); ++j)
            SetCell(-1, static_cast<int>(j), table.captions.cells[j].text);
    }
    for (const ImportedRecord& record : table.rows) {
        const int row = AddRow(record.cells[0].text, 0, 0, 0, 0);
        for (std::size_t j = 1; j < record.cells.size() && j < columns_.size(); ++j)
            SetCell(row, static_cast<int>(j), record.cells[j].text);
        if (table.extended) {
            for (std::size_t j = 0; j < record.cells.size() && j < columns_.size(); ++j) {
                columns_[j]->SetRowColor(false, record.cells[j].background, row);
                columns_[j]->SetRowColor(true, record.cells[j].foreground, row);
            }
        }
    }
    ResetPages();

    if (in.Error() != 0) {
        CurrentNotifier().Inform("Die Datei " + path + " konnte nicht vollständig gelesen werden: "
                                 + std::strerror(in.Error()));
        return -1;
    }
    return 0;
}

} // namespace orvex
