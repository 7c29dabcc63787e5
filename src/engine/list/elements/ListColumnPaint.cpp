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

ListColumn::MeasureKey ListColumn::CurrentMeasureKey() const
{
    return MeasureKey{fontName,      fontSize,  fontStyle, wordbreak,
                      border,        heightDynamic, minHeight,
                      words_ != nullptr && words_->Available()};
}

void ListColumn::SyncMeasureKey()
{
    MeasureKey key = CurrentMeasureKey();
    if (measuredAny_ && key == measureKey_) {
        return;
    }
    for (Row& row : rows_) {
        row.measuredAt = -1;
    }
    const FontSpec font = CellTextLayout::LayoutFont(FontCache::SpecFor(fontName, 0, fontStyle), fontSize);
    if (!(font == widthsFont_)) {
        widths_.Clear();
        widthsFont_ = font;
    }
    measureKey_ = std::move(key);
    measuredAny_ = true;
}

void ListColumn::MeasureCell(Row& row, int width) const
{
    const long long horizontal = static_cast<long long>(border[0]) + border[2];
    row.measuredAt = width;
    if (row.text.empty()) {
        row.measuredHeight = ClampToUnsigned(static_cast<long long>(border[1]) + border[3] + minHeight);
        row.measuredWidth = ClampToUnsigned(horizontal);
        return;
    }
    CellTextLayout::Cell cell = CellOf(*this, row);
    cell.columnWidth = width;
    cell.rowHeight = minHeight;
    // Measuring needs no scale: the settings only serve drawing.
    static const Papersettings unscaled;
    const CellTextLayout layout(unscaled, words_);
    const CellTextLayout::Result result = layout.Measure(widths_, cell, ClampToInt(horizontal), false);
    row.measuredHeight = ClampToUnsigned(std::max<long long>(minHeight, result.rowHeight));
    row.measuredWidth = ClampToUnsigned(result.requiredWidth);
}

void ListColumn::MeasureRow(int index, DeviceContext& dc, const Papersettings&, std::uint32_t& requiredWidth)
{
    const long long horizontal = static_cast<long long>(border[0]) + border[2];
    requiredWidth = std::max(requiredWidth, ClampToUnsigned(horizontal));
    if (!HasRow(index) || !heightDynamic) {
        return;
    }
    SyncMeasureKey();
    Row& row = rows_[static_cast<std::size_t>(index)];
    const int width = header_->GetSize().width;
    if (row.measuredAt != width) {
        if (!row.text.empty() && !widths_.Load(dc, widthsFont_, CellTextLayout::CodePoints(row.text))) {
            // Nothing could be measured: the row keeps its least height and
            // is measured again the next time.
            row.height = ClampToUnsigned(minHeight);
            return;
        }
        MeasureCell(row, width);
    }
    row.height = row.measuredHeight;
    requiredWidth = std::max(requiredWidth, row.measuredWidth);
}

bool ListColumn::PrepareMeasure(DeviceContext& dc, unsigned threads)
{
    SyncMeasureKey();
    // Every character of every cell, each once, collected on several
    // threads: the widths are then loaded in one request on this one.
    std::mutex mutex;
    std::array<bool, 128> ascii{};
    std::u32string others;
    std::vector<int> shapedRows;
    ParallelFor(GetRowCount(), threads, [&](int first, int end) {
        std::array<bool, 128> seen{};
        std::u32string wide;
        std::vector<int> shaped;
        for (int i = first; i < end; ++i) {
            const std::string& text = rows_[static_cast<std::size_t>(i)].text;
            for (unsigned char c : text) {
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
    std::sort(others.begin(), others.end());
    others.erase(std::unique(others.begin(), others.end()), others.end());
    used += others;
    if (!widths_.LoadChars(dc, widthsFont_, used)) {
        return false;
    }
    // The texts that are shaped have the widths of their pieces loaded
    // here, on this thread, so that the rows can be measured on many.
    std::sort(shapedRows.begin(), shapedRows.end());
    for (int i : shapedRows) {
        if (!widths_.Load(dc, widthsFont_, CellTextLayout::CodePoints(rows_[static_cast<std::size_t>(i)].text))) {
            return false;
        }
    }
    return true;
}

std::uint32_t ListColumn::NaturalWidth(int first, int end) const
{
    const long long horizontal = static_cast<long long>(border[0]) + border[2];
    long long widest = 0;
    for (int i = std::max(first, 0); i < std::min(end, GetRowCount()); ++i) {
        const std::string& text = rows_[static_cast<std::size_t>(i)].text;
        if (!text.empty()) {
            widest = std::max<long long>(widest, CellTextLayout::NaturalWidth(std::string_view(text), widths_));
        }
    }
    return ClampToUnsigned(horizontal + widest);
}

void ListColumn::MeasureRows(int first, int end)
{
    if (!heightDynamic) {
        return;
    }
    const int width = header_->GetSize().width;
    for (int i = std::max(first, 0); i < std::min(end, GetRowCount()); ++i) {
        Row& row = rows_[static_cast<std::size_t>(i)];
        if (row.measuredAt != width) {
            MeasureCell(row, width);
        }
    }
}

bool ListColumn::DrawRows(DeviceContext& dc, const Papersettings& settings, FontCache& fonts, int x, int top,
                          int bottom, int firstRow, int endRow, std::span<const std::uint32_t> rowFlags)
{
    // Paper shows neither the column's background nor the marks; a row's
    // own colour is part of the data and is printed.
    const bool printing = dc.IsPrinting();
    const Color columnBackground = printing ? kColorWhite : bkColor;
    const Color markedBackground = printing ? kColorWhite : settings.GetMarkedColor();
    const long long right = static_cast<long long>(x) + header_->GetSize().width;
    const CellTextLayout layout(settings, words_);

    long long y = top;
    for (int i = std::max(firstRow, 0); i < endRow; ++i) {
        const long long rowTop = y;
        long long rowBottom = rowTop + GetRowHeight(i);
        if (rowBottom > INT_MAX || bottom < top) {
            return false;
        }
        const long long area = static_cast<long long>(bottom) - top;
        if (GetRowHeight(i) > area) {
            SetRowHeight(i, static_cast<std::uint32_t>(area));
            rowBottom = rowTop + area;
        }
        y = rowBottom;
        if (i >= GetRowCount()) {
            break;
        }
        FontPtr font = fonts.GetFont(dc, fontName, fontSize, fontStyle, settings);
        if (!font) {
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
        const CellTextLayout::Cell cell = CellOf(*this, row);
        const Rect inner = settings.RectToDevice(InnerRect(cellRect, border));
        // The row keeps the height the pagination gave it: a row cut to the
        // list area must not grow again while it is drawn, or the grid lines
        // and hit tests taken from the heights would leave the drawn rows.
        SyncMeasureKey();
        if (widths_.Load(dc, widthsFont_, CellTextLayout::CodePoints(row.text))) {
            layout.Draw(dc, font, widths_, cell, 0, inner);
        }
    }
    lastBottom = ClampToInt(y);
    return true;
}

} // namespace orvex
