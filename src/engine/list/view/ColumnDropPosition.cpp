/*
 * Tries each column boundary of the list in turn and returns the one closest to a given x.
 */
#include "list/view/ColumnDropPosition.h"

#include "list/model/ScriptList.h"

#include <cstdint>
#include <cstdlib>

namespace orvex {

int NearestColumnBoundary(const ScriptList& document, int x)
{
    const int count = document.GetList().GetColumnCount();
    int best = 0;
    std::int64_t bestDistance = INT64_MAX;
    for (int k = 0; k <= count; ++k) {
        // Subtracting in 64 bits keeps coordinates far apart from overflowing an int.
        const std::int64_t distance = std::llabs(static_cast<std::int64_t>(document.GetColumnLeft(k)) - x);
        if (distance < bestDistance) {
            best = k;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace orvex
