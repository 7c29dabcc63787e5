#pragma once

#include "platform/DeviceContext.h"

#include <memory>
#include <vector>

namespace orvex {

class CellMeasures;
class ScriptList;

/// How FitColumns shares the printable width of the paper (page width less
/// the left and right border) among the visible columns.
enum FitMode : int {
    kFitByRequired = 1,      ///< in proportion to the widest content of each column
    kFitNatural = 2,         ///< every column as wide as its widest content
    kFitByRequiredAlso = 3,  ///< the same as kFitByRequired
    kFitNaturalFill = 4,     ///< natural widths, then grown or shrunk to fill the paper
    kFitByCurrent = 5,       ///< in proportion to the current widths
    /// Short columns keep their natural width and never wrap; the long ones
    /// share the rest, none below the widest word of its caption.
    kFitShortColumnsWhole = 6,
};

/// Fits the column widths of `document` to its paper: an edit of the
/// document, after which its page layouts are stale (InvalidateLayout).
/// The list is counted first, in a layout of the fitting's own on the
/// document's paper, which measures every row and so finds the required
/// widths. `measures` (may be null) keeps the cells' measuring for the
/// layouts that follow: the rows measured at the fitted widths are not
/// measured again there.
///
/// A mode that shares in proportion to widths that sum to 0, a fill with no
/// visible column, and any unknown mode leave the document as it is.
///
/// kFitShortColumnsWhole measures every cell once for its width on one line
/// and once for its height at the width it gets, the rows spread over
/// `threads` threads (0: one per core); the result is the same for any
/// number of threads. The other modes run on the calling thread alone.
void FitColumns(ScriptList& document, DeviceContext& dc, int mode, unsigned threads = 0,
                std::shared_ptr<CellMeasures> measures = nullptr);

/// Whether the visible columns of `document` are together wider than the
/// printable width of its paper (page width less the left and right
/// border), so that the columns beyond its right edge would not be printed.
/// A moved or resized column can make a fitted list so wide.
bool ColumnsWiderThanPaper(const ScriptList& document);

/// Shares `printable` layout units among columns of natural widths
/// `natural` and caption floors `floor` (one entry per visible column, in
/// column index order), as kFitShortColumnsWhole does:
/// - the natural widths fit: each column gets its natural width and what is
///   left over is shared evenly (the remainder of the division is not);
/// - otherwise a column whose natural width is at most an even share of
///   what the columns not yet settled have left keeps it, again and again;
///   the others share the rest in proportion to their natural widths, none
///   below its floor (the rounding loss goes to the widest of them);
/// - where even the floors do not fit, every column is shared in
///   proportion to its natural width (the loss to the first column), so no
///   list is ever wider than the paper.
std::vector<long long> ShareShortColumnsWhole(const std::vector<long long>& natural,
                                              const std::vector<long long>& floor, long long printable);

} // namespace orvex
