#pragma once

namespace orvex {

class ScriptList;

/// Where a column dragged by its header lands: the column boundary k in
/// 0..n (the left edge of the column at display position k, n the right
/// edge of the last column) whose x lies nearest to the layout x `x`, the
/// lower k on a tie. 0 for a list without columns.
int NearestColumnBoundary(const ScriptList& document, int x);

} // namespace orvex
