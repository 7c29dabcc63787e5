/*
 * Measures and draws the cells of a list column. Measuring works in layout units with a table of
 * character widths, and its results go into a ColumnMeasures of the caller's, so the column itself
 * stays unchanged. MeasureRow loads the widths for a single row and measures it at once;
 * PrepareMeasure loads them for the whole column on the calling thread, after which NaturalWidth,
 * NaturalWidths and MeasureRows need no device and can run on several threads. MeasureRow and
 * MeasureRows share the kept cells, which are reused while stamp, width and layout key match.
 * DrawRows takes row heights decided elsewhere and uses its ColumnMeasures just for character
 * widths.
 */
#include "list/elements/ListColumn.h"

#include "list/elements/CellTextLayout.h"
#include "list/elements/ComplexText.h"
#include "list/elements/FontCache.h"
#include "list/elements/InnerRect.h"
#include "list/elements/ListHeader.h"
#include "list/settings/HyphenationWords.h"
#include "list/settings/Papersettings.h"
#include "platform/DeviceContext.h"
#include "platform/Geometry.h"
#include "platform/ParallelFor.h"

#include <algorithm>
#include <climits>
#include <mutex>

namespace orvex {

namespace {

/// The cell of `row` as the text layout sees it: the column's font, word
/// wrapping and padding, its header's width and the row's height.
CellTextLayout::Cell CellOf(const ListColumn& column, const ListColumn::Row& row)
{
    CellTextLayout::Cell cell;
    cell.text = row.text;
    cell.fontSize = column.fontSize;
    cell.fontStyle = column.fontStyle;
    cell.wordbreak = column.wordbreak;
    cell.border = column.border;
    cell.columnWidth = column.Header().GetSize().width;
    cell.rowHeight = ClampToInt(row.height);
    return cell;
}

} // namespace

// The column width is left out because each MeasuredCell records its own, so a resized header does
// not empty the whole store. A new attribute that affects measuring must be added here, or cells
// measured under its old value would be taken as current.
ListColumn::MeasureKey ListColumn::CurrentMeasureKey() const
{
    return MeasureKey{fontName,      fontSize,  fontStyle, wordbreak,
                      border,        heightDynamic, minHeight,
                      words_ != nullptr && words_->Available()};
}

FontSpec ListColumn::LayoutFont() const
{
    return CellTextLayout::LayoutFont(FontCache::SpecFor(fontName, 0, fontStyle), fontSize);
}

void ColumnMeasures::SyncTo(const ListColumn& measured)
{
    ListColumn::MeasureKey current = measured.CurrentMeasureKey();
    if (!keyed || column != &measured || !(current == key)) {
        cells.clear();
        const FontSpec wanted = measured.LayoutFont();
        // Widths depend on the font alone: a change of padding, say, drops the measured cells but
        // keeps the loaded widths, which saves asking the device again.
        if (!(wanted == font)) {
            widths.Clear();
            font = wanted;
        }
        key = std::move(current);
        column = &measured;
        keyed = true;
    }
    // Done even when the key is unchanged, since rows may have been added or cut. New entries
    // start with width -1, which marks them as not measured.
    cells.resize(static_cast<std::size_t>(measured.GetRowCount()));
}

void ListColumn::MeasureCell(const Row& row, int width, const CharWidthTable& widths, MeasuredCell& kept) const
{
    // Added in 64 bits, so that two large paddings cannot overflow before the sum is clamped.
    const long long horizontal = static_cast<long long>(border[0]) + border[2];
    // Stamp and width are what MeasureRow and MeasureRows compare later to decide whether this
    // entry still belongs to the cell.
    kept.stamp = row.stamp;
    kept.width = width;
    if (row.text.empty()) {
        // With the default border and minHeight an empty cell needs 0 + 100 + 500 = 600 in height
        // and 100 + 100 = 200 in width.
        kept.height = ClampToUnsigned(static_cast<long long>(border[1]) + border[3] + minHeight);
        kept.required = ClampToUnsigned(horizontal);
        return;
    }
    CellTextLayout::Cell cell = CellOf(*this, row);
    // The caller's width is used, so that the result matches the width recorded in the entry. The
    // row height becomes minHeight, which keeps a height stored earlier from influencing the new
    // one.
    cell.columnWidth = width;
    cell.rowHeight = minHeight;
    // Measuring needs no scale: the settings only serve drawing.
    static const Papersettings unscaled;
    const CellTextLayout layout(unscaled, words_);
    const CellTextLayout::Result result = layout.Measure(widths, cell, ClampToInt(horizontal), false);
    // minHeight is a lower limit here and not an addition as for an empty cell: with 500, a result
    // of 450 gives 500 and one of 900 stays 900.
    kept.height = ClampToUnsigned(std::max<long long>(minHeight, result.rowHeight));
    kept.required = ClampToUnsigned(result.requiredWidth);
}

std::uint32_t ListColumn::MeasureRow(int index, DeviceContext& dc, ColumnMeasures& measures,
                                     std::uint32_t& requiredWidth) const
{
    const long long horizontal = static_cast<long long>(border[0]) + border[2];
    requiredWidth = std::max(requiredWidth, ClampToUnsigned(horizontal));
    if (!HasRow(index)) {
        return 0;
    }
    const Row& row = rows_[static_cast<std::size_t>(index)];
    // A fixed height needs no layout, so neither the device nor the kept cells are touched and the
    // required width is raised by the padding alone.
    if (!heightDynamic) {
        return row.height;
    }
    // Must come before the access to the cells: it sizes them to the row count, so that an index
    // accepted by HasRow is valid there too.
    measures.SyncTo(*this);
    MeasuredCell& kept = measures.cells[static_cast<std::size_t>(index)];
    const int width = header_->GetSize().width;
    if (kept.width != width || kept.stamp != row.stamp) {
        if (!row.text.empty() && !measures.widths.Load(dc, measures.font, CellTextLayout::CodePoints(row.text))) {
            // Nothing could be measured: the row gets its least height and
            // is measured again the next time.
            kept.width = -1;
            return ClampToUnsigned(minHeight);
        }
        MeasureCell(row, width, measures.widths, kept);
    }
    // Applied to a reused cell as well, so the caller gets the same required width whether the
    // cell was measured now or earlier.
    requiredWidth = std::max(requiredWidth, kept.required);
    return kept.height;
}

bool ListColumn::PrepareMeasure(DeviceContext& dc, ColumnMeasures& measures, unsigned threads) const
{
    measures.SyncTo(*this);
    // Every character of every cell, each once, collected on several
    // threads: the widths are then loaded in one request on this one.
    std::mutex mutex;
    std::array<bool, 128> ascii{};
    std::u32string others;
    std::vector<int> shapedRows;
    ParallelFor(GetRowCount(), threads, [&](int first, int end) {
        // Each range collects into locals and takes the lock once at its end, so the threads do
        // not wait for each other at every cell.
        std::array<bool, 128> seen{};
        std::u32string wide;
        std::vector<int> shaped;
        for (int i = first; i < end; ++i) {
            const std::string& text = rows_[static_cast<std::size_t>(i)].text;
            for (unsigned char c : text) {
                // The first byte outside ASCII sends the whole text through CodePoints, so the
                // remaining bytes need not be looked at.
                if (c >= 0x80) {
                    const std::u32string codePoints = CellTextLayout::CodePoints(text);
                    if (ComplexText::NeedsShaping(codePoints)) {
                        shaped.push_back(i);
                    }
                    wide += codePoints;
                    break;
                }
                seen[c] = true;
            }
        }
        std::sort(wide.begin(), wide.end());
        wide.erase(std::unique(wide.begin(), wide.end()), wide.end());
        const std::lock_guard lock(mutex);
        shapedRows.insert(shapedRows.end(), shaped.begin(), shaped.end());
        for (std::size_t c = 0; c < seen.size(); ++c) {
            ascii[c] = ascii[c] || seen[c];
        }
        others += wide;
    });
    std::u32string used;
    for (std::size_t c = 0; c < ascii.size(); ++c) {
        if (ascii[c]) {
            used.push_back(static_cast<char32_t>(c));
        }
    }
    // Two ranges may have found the same character; each removed only its own duplicates, so they
    // are removed again after merging.
    std::sort(others.begin(), others.end());
    others.erase(std::unique(others.begin(), others.end()), others.end());
    used += others;
    if (!measures.widths.LoadChars(dc, measures.font, used)) {
        return false;
    }
    // The texts that are shaped have the widths of their pieces loaded
    // here, on this thread, so that the rows can be measured on many.
    std::sort(shapedRows.begin(), shapedRows.end());
    for (int i : shapedRows) {
        if (!measures.widths.Load(dc, measures.font,
                                  CellTextLayout::CodePoints(rows_[static_cast<std::size_t>(i)].text))) {
            return false;
        }
    }
    return true;
}

std::uint32_t ListColumn::NaturalWidth(const ColumnMeasures& measures, int first, int end) const
{
    const long long horizontal = static_cast<long long>(border[0]) + border[2];
    long long widest = 0;
    for (int i = std::max(first, 0); i < std::min(end, GetRowCount()); ++i) {
        const std::string& text = rows_[static_cast<std::size_t>(i)].text;
        if (!text.empty()) {
            widest = std::max<long long>(widest, CellTextLayout::NaturalWidth(std::string_view(text), measures.widths));
        }
    }
    // An empty range, or one with only empty cells, gives the padding. With a padding of 200 and a
    // widest text of 1300 the result is 1500.
    return ClampToUnsigned(horizontal + widest);
}

void ListColumn::NaturalWidths(const ColumnMeasures& measures, int first, int end, std::span<long long> widths,
                               std::span<long long> words) const
{
    const long long horizontal = static_cast<long long>(border[0]) + border[2];
    for (int i = std::max(first, 0); i < std::min(end, GetRowCount()); ++i) {
        const std::string& text = rows_[static_cast<std::size_t>(i)].text;
        // Counted from `first` as passed, not from the limited start: with first = 20, row 23 goes
        // to entry 3. Entries for indexes outside the rows are left as they were.
        const auto at = static_cast<std::size_t>(i - first);
        widths[at] =
            horizontal + (text.empty() ? 0 : CellTextLayout::NaturalWidth(std::string_view(text), measures.widths));
        if (!words.empty()) {
            words[at] = horizontal + CellTextLayout::WidestWord(text, measures.widths);
        }
    }
}

void ListColumn::MeasureRows(ColumnMeasures& measures, int first, int end) const
{
    // MeasureRow returns the stored height before it looks at the kept cells, so there is nothing
    // to prepare for it.
    if (!heightDynamic) {
        return;
    }
    const int width = header_->GetSize().width;
    // The cells are never resized here, because that could move entries other threads are writing.
    // The range is limited to the entries that PrepareMeasure made room for.
    const int last = std::min({end, GetRowCount(), static_cast<int>(measures.cells.size())});
    for (int i = std::max(first, 0); i < last; ++i) {
        const Row& row = rows_[static_cast<std::size_t>(i)];
        MeasuredCell& kept = measures.cells[static_cast<std::size_t>(i)];
        if (kept.width != width || kept.stamp != row.stamp) {
            MeasureCell(row, width, measures.widths, kept);
        }
    }
}

std::optional<int> ListColumn::DrawRows(DeviceContext& dc, const Papersettings& settings, FontCache& fonts,
                                        ColumnMeasures& widths, int x, int top, int bottom, int firstRow,
                                        int endRow, std::span<const std::uint32_t> rowFlags,
                                        std::span<const std::uint32_t> heights) const
{
    // Paper shows neither the column's background nor the marks; a row's
    // own colour is part of the data and is printed.
    const bool printing = dc.IsPrinting();
    const Color columnBackground = printing ? kColorWhite : bkColor;
    const Color markedBackground = printing ? kColorWhite : settings.GetMarkedColor();
    const long long right = static_cast<long long>(x) + header_->GetSize().width;
    const CellTextLayout layout(settings, words_);
    auto heightOf = [&](int i) -> std::uint32_t {
        return i >= 0 && static_cast<std::size_t>(i) < heights.size() ? heights[static_cast<std::size_t>(i)] : 0;
    };
    // Drawing keeps no measuring: it only needs the characters' widths.
    const FontSpec font = LayoutFont();
    // Only the font matters for drawing. Widths loaded for another font would misplace the
    // characters, so they are dropped; the measured cells and their key are not touched.
    if (!widths.keyed || !(widths.font == font)) {
        widths.widths.Clear();
        widths.font = font;
        widths.keyed = true;
    }

    // Kept in 64 bits, so that a bottom beyond INT_MAX is noticed below instead of wrapping.
    // Without rows to draw, the result is `top`.
    long long y = top;
    for (int i = std::max(firstRow, 0); i < endRow; ++i) {
        const long long rowTop = y;
        long long rowBottom = rowTop + heightOf(i);
        // Tested with the full height, before the cut below, so a row that overflows gives none
        // even if cutting would have made it fit.
        if (rowBottom > INT_MAX || bottom < top) {
            return std::nullopt;
        }
        // The row keeps the height the pagination gave it, cut to the list
        // area: the grid lines and hit tests taken from the heights must
        // not leave the drawn rows.
        const long long area = static_cast<long long>(bottom) - top;
        // The limit is the height of the whole area, not the space left: with top 1000 and bottom
        // 5000, a row of 6000 is cut to 4000 wherever it starts.
        if (heightOf(i) > area) {
            rowBottom = rowTop + area;
        }
        // Advanced before the font is fetched, so a row that cannot be drawn still takes its space
        // and the rows below stay in place.
        y = rowBottom;
        if (i >= GetRowCount()) {
            break;
        }
        FontPtr cellFont = fonts.GetFont(dc, fontName, fontSize, fontStyle, settings);
        if (!cellFont) {
            continue;
        }
        const Row& row = rows_[static_cast<std::size_t>(i)];
        const bool marked = static_cast<std::size_t>(i) < rowFlags.size() && (rowFlags[i] & 1u) != 0;
        const Rect cellRect{x, ClampToInt(rowTop), ClampToInt(right), ClampToInt(rowBottom)};

        Color background = columnBackground;
        if (row.bkColor != kNoColor) {
            background = row.bkColor;
        }
        if (marked) {
            background = markedBackground;
        }
        // White is no background at all.
        if ((background & 0xFFFFFF) != kColorWhite) {
            dc.FillSolidRect(settings.RectToDevice(cellRect), background);
        }

        const Color textColor = row.textColor != kNoColor ? row.textColor : fgColor;
        ScopedTextStyle style(dc, textColor, BackgroundMode::Transparent);
        CellTextLayout::Cell cell = CellOf(*this, row);
        // CellOf filled in the stored height; the text must be laid out in the height that is
        // really drawn, after the cut.
        cell.rowHeight = ClampToInt(rowBottom - rowTop);
        const Rect inner = settings.RectToDevice(InnerRect(cellRect, border));
        // When the widths cannot be loaded the text is left out, but the background is already
        // painted and the following rows are still drawn.
        if (widths.widths.Load(dc, widths.font, CellTextLayout::CodePoints(row.text))) {
            layout.Draw(dc, cellFont, widths.widths, cell, 0, inner);
        }
    }
    return ClampToInt(y);
}

} // namespace orvex
