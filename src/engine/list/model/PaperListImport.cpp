// PaperList::ImportRows: reading a row table file (captions, rows and
// optional row colours) into the list body.

#include "list/model/PaperList.h"

#include "list/model/BinaryFileReader.h"
#include "platform/FileError.h"
#include "platform/Notifier.h"
#include "platform/TextEncoding.h"

#include <algorithm>

namespace orvex {

namespace {

// A row count of -1 announces the extended form, in which every cell is
// followed by a background and a text colour and the real row count comes
// next.
constexpr std::int32_t kExtendedForm = -1;

} // namespace

int PaperList::ImportRows(const std::string& path, Notifier& notifier)
{
    ClearRows();
    BinaryFileReader in;
    if (!in.Open(path)) {
        notifier.Inform("Die Datei " + path + " kann nicht geöffnet werden: "
                        + FileErrorReason(in.Error()));
        return -1;
    }
    const std::int32_t fileColumns = in.ReadInt32(0);
    std::int32_t rowCount = in.ReadInt32(0);
    const bool extended = rowCount == kExtendedForm;
    if (extended)
        rowCount = in.ReadInt32(0);

    // The cells go straight into the list, so that a large table is held
    // once; the columns of the file that the list does not have are read
    // past. What was read stays, also when the file fails part way.
    const int kept = std::clamp(fileColumns, 0, GetColumnCount());
    bool utf8 = true;
    bool captionsRead = false;
    std::string text;
    for (std::int32_t i = -1; fileColumns > 0 && i < rowCount && in.Error() == 0; ++i) {
        // A record that begins at the end of the file does not exist: the
        // row count is more than the file holds (a complete record has a
        // length for each of its cells). Neither empty rows nor empty
        // captions are made up for it.
        if (!in.HasMore())
            break;
        captionsRead = captionsRead || i < 0;
        int row = -1;
        for (std::int32_t j = 0; j < fileColumns; ++j) {
            // Past the end of the file a length counts as 0 and a colour as
            // none; only the columns the list has (and the first, which makes
            // the row) can still change.
            if (in.AtEnd() && j >= std::max(kept, 1))
                break;
            text.clear();
            const std::int32_t length = in.ReadInt32(0);
            if (length > 0) {
                if (j < kept)
                    in.Read(static_cast<std::uint64_t>(length), text);
                else
                    in.Skip(static_cast<std::uint64_t>(length));
            }
            const std::uint32_t background = extended ? in.ReadUInt32(ListColumn::kNoColor) : ListColumn::kNoColor;
            const std::uint32_t foreground = extended ? in.ReadUInt32(ListColumn::kNoColor) : ListColumn::kNoColor;
            utf8 = utf8 && IsValidUtf8(text);
            if (i < 0) {
                if (j < kept)
                    SetCell(-1, j, text);
                continue;
            }
            if (j == 0)
                row = AddRow(text);
            else if (j < kept)
                SetCell(row, j, text);
            if (extended && j < kept) {
                columns_[j]->SetRowColor(false, background, row);
                columns_[j]->SetRowColor(true, foreground, row);
            }
        }
    }
    in.Close();

    // Row tables written on Windows carry Windows-1252 texts. The decision
    // is taken for the whole file, so that a file in that code page whose
    // first texts happen to be valid UTF-8 is still read one way throughout.
    if (!utf8) {
        for (int j = 0; j < kept; ++j) {
            if (captionsRead)
                SetCell(-1, j, Windows1252ToUtf8(headers_[j]->GetText()));
            for (int row = 0; row < GetRowCount(); ++row)
                SetCell(row, j, Windows1252ToUtf8(columns_[j]->GetText(row)));
        }
    }
    ++revision_;

    if (in.Error() != 0) {
        notifier.Inform("Die Datei " + path + " konnte nicht vollständig gelesen werden: "
                        + FileErrorReason(in.Error()));
        return -1;
    }
    return 0;
}

} // namespace orvex
