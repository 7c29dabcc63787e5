/*
 * Intersects two rectangles one axis at a time, so a missing overlap on one axis leaves the
 * other's extent intact.
 */
#include "platform/Geometry.h"

#include <algorithm>

namespace orvex {

Rect Rect::Intersect(const Rect& other) const
{
    Rect r{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
           std::min(bottom, other.bottom)};
    // Spans 0..10 and 20..30 give left 20 and right 10; right then becomes 20.
    if (r.right < r.left) {
        r.right = r.left;
    }
    if (r.bottom < r.top) {
        r.bottom = r.top;
    }
    return r;
}

} // namespace orvex
