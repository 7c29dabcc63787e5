#pragma once

namespace orvex {

/// The order in which MediaFinder keeps the entries it finds. The walk passes
/// the value through to OnFileFound unchanged; any value not listed here
/// keeps the order of discovery.
enum FindSortMode : int {
    SortNone = 0,           ///< order of discovery
    SortSizeAscending = 2,  ///< smallest first
    SortSizeDescending = 3, ///< largest first
    SortPathAscending = 4,  ///< by the path's bytes, ascending
    SortPathDescending = 5, ///< by the path's bytes, descending
};

} // namespace orvex
