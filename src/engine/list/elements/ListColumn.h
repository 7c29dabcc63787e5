#pragma once

#include "list/elements/CellTextLayout.h"
#include "platform/DeviceContext.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orvex {

class Notifier;

class DeviceContext;
class FontCache;
class ListHeader;
class HyphenationWords;
class Papersettings;
class ScriptSaveObject;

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
        /// The cell's last measuring, kept until its text or the column's
        /// layout changes: the column width it was made at (-1: none), the
        /// row height the cell needs and the width its widest line needs,
        /// padding included.
        std::int32_t measuredAt = -1;
        std::uint32_t measuredHeight = 0;
        std::uint32_t measuredWidth = 0;
    };

    /// `words` is the list's hyphenation word list, which outlives the
    /// column; null for a column used on its own (no hyphenation).
    ListColumn(ListHeader& header, const HyphenationWords* words);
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

    /// Measures row `index`: raises `requiredWidth` (layout units) to the
    /// horizontal padding and to each laid-out line plus that padding, and,
    /// when the height is dynamic, sets the row height to the lines' height
    /// plus vertical padding, at least minHeight (an empty cell: padding
    /// plus minHeight). An index outside the rows only raises the width to
    /// the padding. Text is measured in layout units, so the result does
    /// not depend on the device or the scale; a cell measured before at the
    /// same width, text and column layout is not laid out again.
    void MeasureRow(int index, DeviceContext& dc, const Papersettings& settings, std::uint32_t& requiredWidth);

    /// Loads the layout widths of every character the cells use, so that
    /// NaturalWidth and MeasureRows need no device; the cells are read on
    /// `threads` threads (0: one per core), the device is asked on this one.
    /// False when the device gives no widths (those two then measure
    /// nothing that MeasureRow would take).
    bool PrepareMeasure(DeviceContext& dc, unsigned threads = 0);
    /// The widest cell of rows [first, end) set on one line, padding
    /// included (at least the padding). Needs PrepareMeasure; several
    /// threads may call it at once.
    std::uint32_t NaturalWidth(int first, int end) const;
    /// Measures rows [first, end) at the current width into their kept
    /// measuring, which MeasureRow then takes. Needs PrepareMeasure; threads
    /// may measure disjoint ranges at once.
    void MeasureRows(int first, int end);

    /// Draws rows [firstRow, endRow) stacked downward from `top`, the column
    /// spanning x .. x + the header width (layout units): backgrounds (the
    /// marked-row colour for rows whose flags have bit 0, the row's own or the
    /// column's colour otherwise; on a printer only a row's own colour), then
    /// the text in the row's or the column's text colour. A row taller than
    /// bottom - top is cut to that height. lastBottom receives the bottom of
    /// the last row. False when a row's bottom overflows or bottom < top.
    bool DrawRows(DeviceContext& dc, const Papersettings& settings, FontCache& fonts, int x, int top, int bottom,
                  int firstRow, int endRow, std::span<const std::uint32_t> rowFlags);

    /// Appends a "ListColumn" object of version "1.1" to `parent`; the
    /// per-row data is not saved.
    void Save(ScriptSaveObject& parent) const;
    /// Reads the attributes of a "ListColumn" object: 0, or 3 for an
    /// attribute with the wrong number of values (traced, reading stops
    /// there). A "Fontsize" of version "1.0" is converted by 6/7.
    int Load(const ScriptSaveObject& node, Notifier& notifier);

    // Layout attributes, with the attribute names they are stored under.
    std::int32_t lastBottom = 0;                          ///< bottom of the last row drawn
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

private:
    bool HasRow(int index) const { return index >= 0 && index < GetRowCount(); }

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
    /// Forgets the kept measurings (and the widths, for another font) when
    /// the column's layout changed since they were made.
    void SyncMeasureKey();
    /// Measures one cell with the loaded widths into its kept measuring.
    void MeasureCell(Row& row, int width) const;
    bool measuredAny_ = false;
    MeasureKey measureKey_;
    FontSpec widthsFont_;
    CharWidthTable widths_;

    ListHeader* header_;
    const HyphenationWords* words_;
    std::vector<Row> rows_;
};

} // namespace orvex
