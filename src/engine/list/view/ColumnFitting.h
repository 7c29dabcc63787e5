#pragma once

#include "platform/DeviceContext.h"

#include <memory>
#include <span>
#include <string_view>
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

/// What a column holds, as the readable fitting treats it.
enum class ColumnKind {
    /// Numbers, sizes, dates, levels: as wide as the widest value, never
    /// wrapped.
    Short,
    /// File types: as wide as nearly all values (the 99th percentile, at
    /// most kTypeWidthCap); a longer type wraps, one of at most
    /// kShortTypeLength characters never does.
    Type,
    /// The file name: a sharing column that gets at least its values' 95th
    /// percentile where that costs few lines.
    Name,
    /// Paths, remarks: share what the others leave.
    Sharing,
};

/// The kind of the column whose header has the field name `name`.
struct ColumnKindByName {
    std::string_view name;
    ColumnKind kind;
};

/// 40 pt in layout units (hundredths of a millimetre): the widest a type
/// column grows for its values' 99th percentile, padding included.
inline constexpr long long kTypeWidthCap = 1411;
/// A type of at most this many characters is never wrapped.
inline constexpr std::size_t kShortTypeLength = 8;

/// Fits the widths of the visible columns of `document` to its paper so
/// that the list reads well: each column's kind comes from `kinds` by the
/// field name of its header (a column not listed is a sharing one), every
/// value is measured once on one line (rows spread over `threads`
/// threads, 0: one per core; the result is the same for any number), the
/// widths are chosen by ShareReadable and every cell's height is measured
/// at them: an edit of the document, after which its page layouts are
/// stale (InvalidateLayout). `measures` (may be null) keeps the cells'
/// measuring for the layouts that follow, as with FitColumns: the rows
/// measured at the fitted widths are not measured again there. Without a
/// visible column nothing changes.
void FitReadable(ScriptList& document, DeviceContext& dc, std::span<const ColumnKindByName> kinds,
                 unsigned threads = 0, std::shared_ptr<CellMeasures> measures = nullptr);

/// One visible column as ShareReadable sees it; lengths in layout units,
/// padding included.
struct ColumnValues {
    ColumnKind kind = ColumnKind::Sharing;
    /// The caption's widest piece that is never broken.
    long long floor = 0;
    /// The left and right padding.
    long long padding = 0;
    /// Every row's value on one line, in row order (the same rows in every
    /// column); an empty cell counts as the padding.
    std::vector<long long> values;
    /// Kind Type: the widest value of at most kShortTypeLength characters.
    long long widestShortValue = 0;
    /// Kind Name: every row's widest word (a run without a break
    /// character), in row order; may be empty.
    std::vector<long long> words;
};

/// The widths of `columns` on `printable` layout units:
/// - a short column gets its widest value, a type column its 99th
///   percentile capped at `typeCap` but at least its widest short value;
///   neither goes below its floor;
/// - the sharing columns start at their floors, the name column's at
///   least its words' 99th percentile (so that no more than one name in a
///   hundred breaks inside a word) where the room holds it, and what is
///   left goes, a
///   few units at a time, to the sharing column whose widening saves the
///   most lines in all (a row takes as many lines as its tallest cell, a
///   value of width v at a width w below it about (v - padding) / (w -
///   padding), rounded up); what saves no line goes to the sharing columns
///   whose values still overflow, in proportion to their overflow (evenly
///   where none does; the rounding remainder to the first of them);
/// - the name column gets at least its values' 95th percentile (or what
///   the room holds) where the paper allows: where the widths so found
///   take no more than 3 lines in a hundred more than the fewest;
/// - where even the floors do not fit, the widths are those of
///   ShareShortColumnsWhole over the widest values and the floors, so no
///   list is ever wider than the paper.
/// Long lists are judged on an even sample of a few thousand rows.
std::vector<long long> ShareReadable(const std::vector<ColumnValues>& columns, long long printable,
                                     long long typeCap = kTypeWidthCap);

/// The value below which the share `quantile` (0..1) of `values` lies: the
/// entry at that rank when sorted (the nearest rank, rounded up); 0 for no
/// values.
long long Quantile(std::vector<long long> values, double quantile);

} // namespace orvex
