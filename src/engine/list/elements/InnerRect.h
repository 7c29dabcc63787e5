#pragma once

#include "platform/DeviceContext.h"

#include <array>
#include <cstdint>

namespace orvex {

/// The rectangle of a cell or header less its padding (left, top, right,
/// bottom). An axis whose padding would leave a negative extent collapses
/// onto the rectangle's left (top) edge instead of turning inside out.
inline Rect InnerRect(const Rect& r, const std::array<std::int32_t, 4>& border)
{
    Rect inner;
    const long long left = static_cast<long long>(r.left) + border[0];
    const long long right = static_cast<long long>(r.right) - border[2];
    if (right - left < 0) {
        inner.left = inner.right = r.left;
    } else {
        inner.left = static_cast<int>(left);
        inner.right = static_cast<int>(right);
    }
    const long long top = static_cast<long long>(r.top) + border[1];
    const long long bottom = static_cast<long long>(r.bottom) - border[3];
    if (bottom - top < 0) {
        inner.top = inner.bottom = r.top;
    } else {
        inner.top = static_cast<int>(top);
        inner.bottom = static_cast<int>(bottom);
    }
    return inner;
}

/// The flags of formatted text for a style word: never prefix characters,
/// word break when asked, centred (0x10) before right-aligned (0x20).
inline unsigned FormattedTextFlags(std::int32_t fontStyle, bool wordbreak)
{
    unsigned flags = kTextNoPrefix;
    if (wordbreak) {
        flags |= kTextWordBreak;
    }
    if (fontStyle & 0x10) {
        flags |= kTextCenter;
    } else if (fontStyle & 0x20) {
        flags |= kTextRight;
    }
    return flags;
}

} // namespace orvex
