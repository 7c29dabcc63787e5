#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

namespace orvex {

/// `value` clamped into the range of int: sums and products of layout
/// values are taken in 64 bits and brought back with it, so that a value
/// of any size in a file never overflows a computation.
inline int ClampToInt(long long value) { return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)); }
/// `value` clamped into 0..UINT32_MAX.
inline std::uint32_t ClampToUnsigned(long long value)
{
    return static_cast<std::uint32_t>(std::clamp<long long>(value, 0, UINT32_MAX));
}

/// A point in pixels (or in layout units, where a caller says so).
struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

/// A rectangle given by its edges. As everywhere in drawing, the right and
/// bottom edges lie just outside the area: width = right - left.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    /// True when the rectangle covers no pixel (zero or negative extent).
    bool IsEmpty() const { return right <= left || bottom <= top; }
    /// The same rectangle moved by (dx, dy).
    Rect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    /// The common part of two rectangles; empty (all edges of the result
    /// collapsed onto `left`/`top`) when they do not meet.
    Rect Intersect(const Rect& other) const;
    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace orvex
