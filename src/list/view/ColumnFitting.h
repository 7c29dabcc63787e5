#pragma once

#include "DeviceContext.h"

namespace orvex {

class ScriptList;

/// How FitColumns shares the printable width of the paper (page width less
/// the left and right border) among the visible columns.
enum FitMode : int {
    kFitByRequired = 1,      ///< in proportion to the widest content of each column
    kFitNatural = 2,         ///< every column as wide as its widest content
    kFitByRequiredAlso = 3,  ///< the same as kFitByRequired
    kFitNaturalFill = 4,     ///< natural widths, then grown or shrunk to fill the paper
    kFitByCurrent = 5,       ///< in proportion to the current widths
};

/// Fits the column widths of `document` to its paper. The list is counted
/// first, which measures every row not measured yet and so raises the
/// required widths. Afterwards both change flags are set and the pages are
/// forgotten.
///
/// A mode that shares in proportion to widths that sum to 0, a fill with no
/// visible column, and any unknown mode leave widths, flags and pages as
/// they are.
void FitColumns(ScriptList& document, DeviceContext& dc, int mode);

} // namespace orvex
