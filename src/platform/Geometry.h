#pragma once

namespace orvex {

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
