#pragma once

#include "platform/DeviceContext.h"

#include <ostream>

namespace orvex {

// How GoogleTest shows rectangles and points in a failure: found by
// argument-dependent lookup, so they live in the types' namespace.
inline void PrintTo(const Rect& r, std::ostream* os)
{
    *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
inline void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

} // namespace orvex
