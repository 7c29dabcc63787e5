#pragma once

#include <string>

namespace orvex {

/// What the Excel export reads of a list: the read operations of the list
/// body. A list of m rows and n columns; display positions 0..n-1 show the
/// columns GetColumnAtPosition(p).
class ListReader {
public:
    virtual ~ListReader() = default;
    virtual int GetRowCount() const = 0;
    virtual int GetColumnCount() const = 0;
    /// The column index shown at display position `position`.
    virtual int GetColumnAtPosition(int position) const = 0;
    /// The text of a cell; row -1 gives the column's header caption.
    virtual std::string GetCellText(int column, int row) const = 0;
};

} // namespace orvex
