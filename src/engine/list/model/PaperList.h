#pragma once

#include "list/elements/ListColumn.h"
#include "list/elements/ListHeader.h"
#include "list/settings/HyphenationWords.h"
#include "platform/FileError.h"
#include "platform/Geometry.h"
#include "platform/Notifier.h"
#include "platform/WriteFaults.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvex {

class Papersettings;
class ScriptSaveObject;

/// The list area of a layout: its columns (ListHeader/ListColumn pairs), the
/// order in which they are shown and the rows of the list data table. It
/// holds no pagination or measuring: page layouts (list/view/PageLayout.h)
/// keep those, and the list's revision tells them when they are stale.
///
/// Columns have an index (the order in which the layout script defines them)
/// and a display position; the column order maps display positions to
/// column indexes and is always a permutation of 0..n-1. Rows keep the order
/// in which they were added. A hidden header makes its column zero wide;
/// every geometric question skips such columns.
///
/// Indexes outside the table are ignored by every operation here, except the
/// plain accessors GetHeader and GetColumn, which the caller keeps in range.
class PaperList {
public:
    /// Bits of a row's flags word.
    static constexpr std::uint32_t kRowMarked = 1;
    static constexpr std::uint32_t kPageBreakBefore = 2;
    static constexpr std::uint32_t kRowNotMarkable = 4;
    /// LinesEnable with every grid and frame line on.
    static constexpr std::int32_t kAllLines = 2047;

    /// What a row added by AddRow starts with besides its first cell's text.
    struct NewRow {
        std::uint32_t itemData = 0; ///< the caller's own value (GetItemData)
        std::uint32_t height = 0;   ///< every cell's height until it is measured
        std::uint32_t valueA = 0;   ///< every cell's two opaque integers
        std::uint32_t valueB = 0;
    };

    /// A column border found by ColumnBorderAt: border p lies left of the
    /// column at display position p, border n right of the last one.
    struct ColumnBorder {
        int border = 0;
        int x = 0;
        bool operator==(const ColumnBorder&) const = default;
    };

    /// `settings` is the page settings of the same layout document; it must
    /// outlive the list body. `words` is the hyphenation word list the cells
    /// break over-long words with (null: none).
    PaperList(Papersettings& settings, std::shared_ptr<const HyphenationWords> words);
    virtual ~PaperList();

    PaperList(const PaperList&) = delete;
    PaperList& operator=(const PaperList&) = delete;

    // Structure and script ------------------------------------------------

    /// Deletes every column and header and forgets rows and the column
    /// order; LinesEnable becomes kAllLines.
    void ClearColumns();
    /// Creates an empty header/column pair (with cells for every row) at
    /// column index `position` (negative counts as 0; at or beyond the count
    /// appends). Column order entries at or above the new index move up by
    /// one and the new column is shown at display position `position`.
    /// Returns the new column's index.
    int InsertColumn(int position);
    /// Reads a "PaperList" object. With `create`, every "ListHeader" makes a
    /// new column; without it the headers are read into the existing columns
    /// in order and reading ends after the last of them. The k-th
    /// "ListColumn" belongs to the k-th "ListHeader" and must follow it.
    /// Returns 0, 3 for a "LinesEnable" with the wrong number of values, 4
    /// for a column without its header, or the first nonzero code of a
    /// header's or column's Load; what was read before stays.
    int Load(const ScriptSaveObject& node, bool create, Notifier& notifier);
    /// Appends a "PaperList" object of version "1.0": "LinesEnable", then
    /// every header, then every column, each in column index order. The
    /// column order is not part of it (the list settings file keeps it).
    void Save(ScriptSaveObject& parent) const;
    /// Moves the column shown at display position `from` into the gap
    /// before display position `to` (the count means after the last).
    void MoveColumn(int from, int to);
    /// Widens the column shown at `position` by `delta` layout units (a
    /// negative delta narrows it, never below 0). A hidden column passes the
    /// change to the nearest lower column index whose header is visible.
    void ResizeColumn(int position, int delta);
    /// Counts a change that the list's own operations cannot see (a
    /// header's or column's fields set directly): page layouts made before
    /// are stale.
    void MarkChanged() { ++revision_; }
    /// The same, and the headers are to be measured anew and the widths the
    /// columns need to be found anew (a caption, a font, a padding set).
    void MarkSizesChanged()
    {
        ++revision_;
        ++sizesRevision_;
    }
    /// Changes with every change of columns, rows, captions, widths, order
    /// or visibility (not with marks, nor with SetCell on a row): a page
    /// layout made at another revision paginates again.
    std::uint64_t Revision() const { return revision_; }
    /// Changes with MarkSizesChanged, a new caption and new columns: the
    /// headers' heights and the widths the columns need are found anew.
    /// Between such changes a layout keeps raising the widths it found.
    std::uint64_t SizesRevision() const { return sizesRevision_; }

    // Data interface ------------------------------------------------------

    /// Removes every row; columns and headers stay.
    void ClearRows();
    /// Replaces the rows with those of a row table file: 32-bit little-endian
    /// column and row counts (a row count of -1 announces the extended form,
    /// whose real row count follows), then for the caption record and every
    /// row one length-counted text per column, in the extended form followed
    /// by the row's background and text colour. Captions go to the headers,
    /// colours to the rows of the columns the list has. Lengths and counts
    /// the file cannot back end the reading as the end of the file does.
    /// Returns 0, or -1 after telling the user why the file could not be
    /// opened or read (what was read stays).
    int ImportRows(const std::string& path, Notifier& notifier);
    /// Appends a row with flags 0 and the values of `row`, and in every
    /// column a new cell (the first column's with `text`, the others empty).
    /// A last computed page that reached the end of the list is dropped, so
    /// the next pagination continues it. Returns the row index.
    int AddRow(const std::string& text, const NewRow& row);
    /// The same with every value 0.
    int AddRow(const std::string& text) { return AddRow(text, NewRow{}); }
    /// Row -1 sets the column's header caption (a new revision); a row of
    /// the table replaces the cell's text and its first two integers
    /// without a new revision (threads may fill disjoint rows at once): who
    /// changes the texts of a list on show calls MarkChanged afterwards.
    void SetCell(int row, int column, const std::string& text, std::uint32_t a = 0, std::uint32_t b = 0);
    /// SetCell on the first column (index order) whose field name matches
    /// `fieldName` case-insensitively; no match does nothing.
    void SetCellByField(int row, std::string_view fieldName, const std::string& text, std::uint32_t a = 0,
                        std::uint32_t b = 0);
    /// The column SetCellByField fills for `fieldName`; -1 for none.
    int ColumnOfField(std::string_view fieldName) const;
    /// Makes room for `count` rows in all, so that adding them moves no
    /// row already there.
    void ReserveRows(int count);
    /// Word wrapping of the column's cells, or of its header.
    void SetWordbreak(int column, bool on, bool header);

    int GetRowCount() const { return static_cast<int>(itemData_.size()); }
    int GetColumnCount() const { return static_cast<int>(headers_.size()); }
    /// The column index shown at `position`; 0 outside the order.
    int GetColumnAtPosition(int position) const;
    /// Row -1 gives the header caption; outside the table the empty text.
    const std::string& GetCellText(int column, int row) const;
    /// The item data given to AddRow; 0 outside the rows.
    std::uint32_t GetItemData(int row) const;

    // Row marking ---------------------------------------------------------

    /// Adds `bits` to the row's flags, following the page settings'
    /// ListFlags: without kRowsMarkable the mark bit is dropped, without
    /// kMultipleMarks every other mark is cleared first. A row that cannot
    /// be marked never keeps a mark.
    void SetRowFlags(int row, std::uint32_t bits);
    void ClearRowFlags(int row, std::uint32_t bits);
    /// The row's flags word; 0 outside the rows.
    std::uint32_t GetRowFlags(int row) const;
    bool IsRowMarked(int row) const;
    void ClearMarks();

    // List settings file and column state texts ---------------------------

    /// Writes column order and widths to the list settings file. Nothing is
    /// written without columns. A failed write keeps the old file and gives
    /// the file, why not and the message for the user. `faults` is a test's
    /// full disk (WriteFaults).
    SaveResult SaveListSettings(const std::string& path, WriteFaults* faults = nullptr) const;
    /// Applies a list settings file: the order when it fits the current
    /// columns, the widths of the columns it covers. -1 for a missing file
    /// (silently), a foreign or a damaged one (with a message); a damaged
    /// file changes nothing.
    int LoadListSettings(const std::string& path, Notifier& notifier);
    /// Four decimal digits per display position: the column shown there.
    std::string GetColumnOrderText() const;
    /// Takes a column order text; false and no change unless its length ÷ 4
    /// equals the column count and its entries name every column once.
    bool SetColumnOrderText(std::string_view text);
    /// One character per column (index order), "1" for visible; false and
    /// no change unless its length equals the column count.
    bool SetVisibilityText(std::string_view text);

    // Geometry, in page layout units; `list` is the list rectangle ---------

    /// The column border within `tolerance` of x for a point whose y lies in
    /// the list; only visible columns count and the last match wins.
    std::optional<ColumnBorder> ColumnBorderAt(int x, int y, const Rect& list, int tolerance) const;
    /// The display position of the column under the point.
    std::optional<int> ColumnAt(int x, int y, const Rect& list) const;
    /// Left edge of the column at a display position (the count gives the
    /// right edge of the last column).
    int GetColumnLeft(int position, const Rect& list) const;
    /// The column's strip over the list's full height; empty outside.
    Rect GetColumnRect(int position, const Rect& list) const;
    /// Sum of the widths of the visible columns, index order.
    int VisibleColumnsWidth() const;
    /// The display position of the first column whose header is visible.
    std::optional<int> FirstVisiblePosition() const;

    // What pagination and drawing read ----------------------------------

    const Papersettings& Settings() const { return *settings_; }
    /// The hyphenation word list given at construction; the cell text
    /// layout breaks over-long words with it.
    const HyphenationWords& Hyphenation() const { return *hyphenation_; }
    /// The same list, to share with another document.
    const std::shared_ptr<const HyphenationWords>& SharedHyphenation() const { return hyphenation_; }
    /// The header and column of a column index (0..GetColumnCount()-1);
    /// a list that is only read gives them only to be read.
    const ListHeader& GetHeader(int column) const { return *headers_.at(column); }
    const ListColumn& GetColumn(int column) const { return *columns_.at(column); }
    ListHeader& GetHeader(int column) { return *headers_.at(column); }
    ListColumn& GetColumn(int column) { return *columns_.at(column); }
    const std::vector<int>& ColumnOrder() const { return order_; }
    const std::vector<std::uint32_t>& RowFlags() const { return rowFlags_; }
    std::int32_t GetLinesEnable() const { return linesEnable_; }
    void SetLinesEnable(std::int32_t lines)
    {
        linesEnable_ = lines;
        ++revision_;
    }

private:
    bool HasRow(int row) const { return row >= 0 && row < GetRowCount(); }
    bool HasColumn(int column) const { return column >= 0 && column < GetColumnCount(); }
    std::shared_ptr<const HyphenationWords> hyphenation_;
    std::vector<std::uint32_t> rowFlags_;
    std::vector<int> order_;
    std::int32_t linesEnable_ = kAllLines;
    Papersettings* settings_;
    std::vector<std::unique_ptr<ListHeader>> headers_;
    std::vector<std::unique_ptr<ListColumn>> columns_;
    std::vector<std::uint32_t> itemData_;
    std::uint64_t revision_ = 0;
    std::uint64_t sizesRevision_ = 0;
    /// Where the cell stamps of the next new column start.
    std::uint32_t nextColumnStamps_ = 0;
};

} // namespace orvex
