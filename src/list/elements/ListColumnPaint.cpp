#include "ListColumn.h"

#include "CellTextLayout.h"
#include "DeviceContext.h"
#include "FontCache.h"
#include "InnerRect.h"
#include "ListHeader.h"
#include "PaperList.h"
#include "Papersettings.h"

#include <algorithm>
#include <climits>

namespace orvex {

namespace {

std::uint32_t ClampToUnsigned(long long value)
{
    return static_cast<std::uint32_t>(std::clamp<long long>(value, 0, UINT32_MAX));
}

int ClampToInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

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

FontCache& ListColumn::Fonts()
{
    // One cache for the cells of every list, apart from the headers' and
    // the elements' caches, so that drawing a page does not push the cell
    // fonts out between rows.
    static FontCache cache;
    return cache;
}

void ListColumn::MeasureRow(int index, DeviceContext& dc, const Papersettings& settings,
                            std::uint32_t& requiredWidth)
{
    const long long horizontal = static_cast<long long>(border[0]) + border[2];
    requiredWidth = std::max(requiredWidth, ClampToUnsigned(horizontal));
    if (!HasRow(index) || !heightDynamic) {
        return;
    }
    Row& row = rows_[static_cast<std::size_t>(index)];
    row.height = ClampToUnsigned(minHeight);
    if (row.text.empty()) {
        row.height = ClampToUnsigned(static_cast<long long>(border[1]) + border[3] + minHeight);
        return;
    }

    const CellTextLayout::Cell cell = CellOf(*this, row);
    const CellTextLayout layout(settings, list_ ? &list_->Hyphenation() : nullptr);
    FontPtr font = Fonts().GetFont(dc, fontName, fontSize, fontStyle, settings);
    const CellTextLayout::Result result =
        layout.MeasureExtent(dc, font, cell, ClampToInt(std::min<long long>(requiredWidth, INT_MAX)));
    if (!result.laidOut) {
        return;
    }
    requiredWidth = std::max(requiredWidth, ClampToUnsigned(result.requiredWidth));
    row.height = std::max(row.height, ClampToUnsigned(result.rowHeight));
}

bool ListColumn::DrawRows(DeviceContext& dc, const Papersettings& settings, int x, int top, int bottom,
                          int firstRow, int endRow, std::span<const std::uint32_t> rowFlags)
{
    // Paper shows neither the column's background nor the marks; a row's
    // own colour is part of the data and is printed.
    const bool printing = dc.IsPrinting();
    const Color columnBackground = printing ? kColorWhite : bkColor;
    const Color markedBackground = printing ? kColorWhite : settings.GetMarkedColor();
    const long long right = static_cast<long long>(x) + header_->GetSize().width;
    const CellTextLayout layout(settings, list_ ? &list_->Hyphenation() : nullptr);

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
        FontPtr font = Fonts().GetFont(dc, fontName, fontSize, fontStyle, settings);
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
        layout.Draw(dc, font, cell, 0, inner);
    }
    lastBottom = ClampToInt(y);
    return true;
}

} // namespace orvex
