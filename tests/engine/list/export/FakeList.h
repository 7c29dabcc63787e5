#pragma once

#include "list/export/ListReader.h"

#include <string>
#include <vector>

namespace orvex::test {

/// A list held in plain vectors: captions and cells by column index, and
/// the display order (position → column index). Reads outside the table
/// give the empty text, as the list body's do.
class FakeList : public orvex::ListReader {
public:
    std::vector<std::string> captions;
    std::vector<std::vector<std::string>> rows; ///< rows[r][column]
    std::vector<int> order;                     ///< empty: positions equal columns

    int GetRowCount() const override { return static_cast<int>(rows.size()); }
    int GetColumnCount() const override { return static_cast<int>(captions.size()); }
    int GetColumnAtPosition(int position) const override
    {
        if (order.empty())
            return position;
        return position >= 0 && position < static_cast<int>(order.size()) ? order[position] : 0;
    }
    std::string GetCellText(int column, int row) const override
    {
        if (column < 0 || column >= GetColumnCount())
            return {};
        if (row < 0)
            return captions[column];
        if (row >= GetRowCount() || column >= static_cast<int>(rows[row].size()))
            return {};
        return rows[row][column];
    }
};

} // namespace orvex::test
