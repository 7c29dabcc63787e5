#pragma once

#include "list/elements/CellTextLayout.h"
#include "platform/DeviceContext.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orvex {

class Notifier;

class DeviceContext;
class FontCache;
class ListColumn;
struct ColumnMeasures;
class ListHeader;
class HyphenationWords;
class Papersettings;
class ScriptSaveObject;

/// What measuring found of one cell: the cell's stamp and the width it was
/// measured at (-1: none), the height it needs and the width its widest
/// line needs, padding included.
struct MeasuredCell {
    std::uint32_t stamp = 0;
    std::int32_t width = -1;
    std::uint32_t height = 0;
    std::uint32_t required = 0;
};

/// The cells of one list column, one per list row, with each row's height,
/// colour overrides and two opaque integers, plus the column's own layout
/// attributes. It refers to its header (whose width is the column's width)
/// and to the list body that owns both; neither is owned here.
///
/// The layout attributes are plain public fields so that the measuring and
/// drawing code, which lives in files of its own, works on them directly.
class ListColumn {
public:
    /// Marks a row colour that is not overridden.
    static constexpr std::uint32_t kNoColor = 0xFFFFFFFF;

    /// The per-row data of one cell.
    struct Row {
        std::string text; ///< may hold line breaks ("\r\n" or "\n")
        std::uint32_t height = 0;
        std::uint32_t valueA = 0;
        std::uint32_t valueB = 0;
        std::uint32_t bkColor = kNoColor;
        std::uint32_t textColor = kNoColor;
        /// Changes with every new text of the cell (a new row, SetRow with
        /// another text), so that a measuring kept elsewhere (ColumnMeasures)
        /// knows whether it still belongs to the text.
        std::uint32_t stamp = 0;
    };

    /// `words` is the list's hyphenation word list, which outlives the
    /// column; null for a column used on its own (no hyphenation).
    /// `firstStamp` is where the cells' stamps start: a list gives each new
    /// column stamps of its own, so that no measuring of a column that is
    /// gone is taken for one of the new column.
    ListColumn(ListHeader& header, const HyphenationWords* words, std::uint32_t firstStamp = 0);
    virtual ~ListColumn() = default;

    ListColumn(const ListColumn&) = delete;
    ListColumn& operator=(const ListColumn&) = delete;

    ListHeader& Header() const { return *header_; }

    /// Appends a row with both colours unset; returns its index.
    int AddRow(const std::string& text, std::uint32_t height, std::uint32_t valueA, std::uint32_t valueB);
    /// Replaces text and the two values (not the height); an index outside
    /// the rows does nothing.
    void SetRow(int index, const std::string& text, std::uint32_t valueA, std::uint32_t valueB);
    /// Cuts or extends the rows; new rows are empty with no colours.
    void SetRowCount(int count);
    void ClearRows() { rows_.clear(); }
    /// Makes room for `count` rows in all.
    void ReserveRows(int count) { rows_.reserve(count > 0 ? static_cast<std::size_t>(count) : 0); }
    int GetRowCount() const { return static_cast<int>(rows_.size()); }

    /// The cell text; empty outside the rows.
    const std::string& GetText(int index) const;
    /// The stored height; 0 outside the rows.
    std::uint32_t GetRowHeight(int index) const;
    /// Ignored outside the rows.
    void SetRowHeight(int index, std::uint32_t rowHeight);
    /// Sets the row's text colour (isTextColor) or background colour;
    /// kNoColor removes the override. Ignored outside the rows.
    void SetRowColor(bool isTextColor, std::uint32_t color, int index);
    /// The row's override; kNoColor when there is none or outside the rows.
    std::uint32_t GetRowColor(bool isTextColor, int index) const;
    /// All per-row data, in row order.
    const std::vector<Row>& Rows() const { return rows_; }

    void SetWordbreak(bool on) { wordbreak = on; }
    std::int32_t GetFontSize() const { return fontSize; }
    bool IsEditable() const { return editable; }

    // Measuring and drawing (ListColumnPaint.cpp) -------------------------
    //
    // The column is only read here: what measuring finds is kept in a
    // ColumnMeasures of the caller's (a page layout's), what drawing needs
    // of the fonts in the caller's caches.

    /// The font the cells are measured with, em height in layout units.
    FontSpec LayoutFont() const;

    /// The height row `index` needs: when the height is dynamic, the lines'
    /// height plus vertical padding, at least minHeight (an empty cell:
    /// padding plus minHeight); otherwise the stored height. Raises
    /// `requiredWidth` (layout units) to the horizontal padding and to each
    /// laid-out line plus that padding. An index outside the rows gives 0
    /// and only raises the width to the padding. Text is measured in layout
    /// units, so the result does not depend on the device or the scale; a
    /// cell that `measures` holds for the same width, text and column
    /// layout is not laid out again. When the device gives no widths the
    /// row needs minHeight and is measured again the next time.
    std::uint32_t MeasureRow(int index, DeviceContext& dc, ColumnMeasures& measures,
                             std::uint32_t& requiredWidth) const;

    /// Loads the layout widths of every character the cells use into
    /// `measures`, so that NaturalWidth and MeasureRows need no device; the
    /// cells are read on `threads` threads (0: one per core), the device is
    /// asked on this one. False when the device gives no widths (those two
    /// then measure nothing that MeasureRow would take).
    bool PrepareMeasure(DeviceContext& dc, ColumnMeasures& measures, unsigned threads = 0) const;
    /// The widest cell of rows [first, end) set on one line, padding
    /// included (at least the padding). Needs PrepareMeasure; several
    /// threads may call it at once.
    std::uint32_t NaturalWidth(const ColumnMeasures& measures, int first, int end) const;
    /// Each cell of rows [first, end) set on one line, padding included
    /// (an empty cell: the padding), into `widths` from its start, which
    /// holds end - first entries; and, when `words` is not empty (it then
    /// holds as many), the widest word of each (CellTextLayout::WidestWord)
    /// plus the padding. Needs PrepareMeasure; several threads may call it
    /// at once.
    void NaturalWidths(const ColumnMeasures& measures, int first, int end, std::span<long long> widths,
                       std::span<long long> words = {}) const;
    /// Measures rows [first, end) at the current width into `measures`,
    /// which MeasureRow then takes. Needs PrepareMeasure; threads may
    /// measure disjoint ranges at once.
    void MeasureRows(ColumnMeasures& measures, int first, int end) const;

    /// Draws rows [firstRow, endRow) stacked downward from `top`, the column
    /// spanning x .. x + the header width (layout units), each row
    /// `heights[row]` high: backgrounds (the marked-row colour for rows
    /// whose flags have bit 0, the row's own or the column's colour
    /// otherwise; on a printer only a row's own colour), then the text in
    /// the row's or the column's text colour. A row taller than bottom - top
    /// is cut to that height. `widths` holds the character widths drawing
    /// has loaded so far (the column's font). Gives the bottom of the last
    /// row; none when a row's bottom overflows or bottom < top.
    std::optional<int> DrawRows(DeviceContext& dc, const Papersettings& settings, FontCache& fonts,
                                ColumnMeasures& widths, int x, int top, int bottom, int firstRow, int endRow,
                                std::span<const std::uint32_t> rowFlags,
                                std::span<const std::uint32_t> heights) const;

    /// Appends a "ListColumn" object of version "1.1" to `parent`; the
    /// per-row data is not saved.
    void Save(ScriptSaveObject& parent) const;
    /// Reads the attributes of a "ListColumn" object: 0, or 3 for an
    /// attribute with the wrong number of values (traced, reading stops
    /// there). A "Fontsize" of version "1.0" is converted by 6/7.
    int Load(const ScriptSaveObject& node, Notifier& notifier);

    // Layout attributes, with the attribute names they are stored under.
    bool editable = false;                                ///< "Editable"
    bool wordbreak = false;                               ///< "Wordbreak"
    std::uint32_t fgColor = 0xFF0000;                     ///< "FgColor" (blue)
    std::uint32_t bkColor = 0xFFFFFF;                     ///< "BkColor", white = no background
    std::array<std::int32_t, 4> border{100, 0, 100, 100}; ///< "Border": left, top, right, bottom
    bool heightDynamic = true;                            ///< "HeightDynamic"
    std::int32_t minHeight = 500;                         ///< "MinMaxHeight", value 1
    std::int32_t maxHeight = 50000;                       ///< "MinMaxHeight", value 2: kept only
    std::int32_t fontStyle = 0;                           ///< "Fontstyle", style word
    std::int32_t fontSize = 500;                          ///< "Fontsize", em height in layout units
    std::string fontName = "Arial";                       ///< "Fontname"

    /// What a cell's measuring depends on besides its text and the width.
    struct MeasureKey {
        std::string fontName;
        std::int32_t fontSize = 0;
        std::int32_t fontStyle = 0;
        bool wordbreak = false;
        std::array<std::int32_t, 4> border{};
        bool heightDynamic = false;
        std::int32_t minHeight = 0;
        bool hyphenation = false;
        bool operator==(const MeasureKey&) const = default;
    };
    MeasureKey CurrentMeasureKey() const;

private:
    bool HasRow(int index) const { return index >= 0 && index < GetRowCount(); }
    /// Measures one cell with the loaded widths into `kept`.
    void MeasureCell(const Row& row, int width, const CharWidthTable& widths, MeasuredCell& kept) const;

    ListHeader* header_;
    const HyphenationWords* words_;
    std::vector<Row> rows_;
    std::uint32_t nextStamp_;
};

/// What measuring found of the cells of one column, kept outside the column
/// (in a page layout) until a cell's text or the column's layout changes,
/// with the layout widths of the characters loaded so far.
struct ColumnMeasures {
    /// Forgets every cell (and the widths, for another font) unless the
    /// column and its layout are those of the last call; makes room for
    /// the column's rows.
    void SyncTo(const ListColumn& column);

    const ListColumn* column = nullptr; ///< the column measured; not owned
    bool keyed = false;
    ListColumn::MeasureKey key;
    FontSpec font;
    CharWidthTable widths;
    std::vector<MeasuredCell> cells;
};

} // namespace orvex
