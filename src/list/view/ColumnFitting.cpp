/*
 * Sets the header widths of a list's visible columns to suit the printable width of its paper.
 * FitColumns discards stale pages and counts the list before it picks a way of fitting, because
 * the required widths are only complete after a count. A Fitter holds the document, the printable
 * width and the visible columns, and each way of fitting writes straight into the headers. Where
 * widths depend on how the content wraps, the pages are reset and counted again between two
 * settings. A fit that took place ends by raising both change flags and dropping the pages.
 */
#include "ColumnFitting.h"

#include "Pagination.h"
#include "PaperList.h"
#include "Papersettings.h"
#include "ScriptList.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace orvex {

namespace {

// A negative width becomes 0 and one above INT_MAX becomes INT_MAX, so the narrowing cast cannot
// wrap.
std::int32_t ClampToInt32(long long value)
{
    return static_cast<std::int32_t>(std::clamp<long long>(value, 0, INT_MAX));
}

class Fitter {
public:
    Fitter(ScriptList& document, DeviceContext& dc)
        : document_(document), list_(document.GetList()), dc_(dc)
    {
        const Papersettings& settings = document.PageSettings();
        const Rect& border = settings.GetPageBorder();
        // Borders wider than the page make this negative; SetWidth then clamps the shares to 0.
        printable_ = static_cast<long long>(settings.GetPageWidth()) - border.left - border.right;
        // The column indexes are collected once, in ascending order. Hidden columns never enter
        // the list and so keep their widths.
        for (int column = 0; column < list_.GetColumnCount(); ++column) {
            if (list_.GetHeader(column).IsVisible()) {
                visible_.push_back(column);
            }
        }
    }

    bool HasVisibleColumns() const { return !visible_.empty(); }

    void Count() { CountListPages(list_, dc_, document_.GetBandRects().list); }

    void SetWidth(int column, long long width)
    {
        ListHeader& header = list_.GetHeader(column);
        header.SetSize(ClampToInt32(width), header.GetSize().height);
    }

    long long Width(int column) const { return list_.GetHeader(column).GetSize().width; }
    long long Required(int column) const { return list_.RequiredWidths()[static_cast<std::size_t>(column)]; }

    long long SumOfWidths() const
    {
        long long sum = 0;
        for (int column : visible_) {
            sum += Width(column);
        }
        return sum;
    }

    /// Widths in proportion to `share`; the rounding loss goes to the first
    /// visible column. False, with nothing changed, when the shares sum to 0.
    template <class Share>
    bool ShareOut(Share share)
    {
        // All shares are read before the first width is written, because ShareByCurrent takes its
        // shares from the very widths that change below.
        std::vector<long long> values;
        long long total = 0;
        for (int column : visible_) {
            values.push_back(share(column));
            total += values.back();
        }
        // This also catches an empty visible_, so the division and the front() below have
        // something to work on.
        if (total <= 0) {
            return false;
        }
        long long sum = 0;
        for (std::size_t i = 0; i < visible_.size(); ++i) {
            // The cast cuts off fractions. With 1000 printable and three equal shares of 100, each
            // column gets 333, the sum is 999, and the first column is then raised to 334.
            const long long width =
                static_cast<long long>(static_cast<double>(printable_) / static_cast<double>(total) *
                                       static_cast<double>(values[i]));
            SetWidth(visible_[i], width);
            // The stored width is added, not the computed one, since SetWidth may have clamped it.
            sum += Width(visible_[i]);
        }
        if (sum < printable_) {
            SetWidth(visible_.front(), Width(visible_.front()) + (printable_ - sum));
        }
        return true;
    }

    bool ShareByRequired()
    {
        return ShareOut([this](int column) { return Required(column); });
    }

    bool ShareByCurrent()
    {
        return ShareOut([this](int column) { return Width(column); });
    }

    void TakeRequired()
    {
        for (int column : visible_) {
            SetWidth(column, Required(column));
        }
    }

    /// Every column as wide as its content measured at the full printable
    /// width (where nothing wraps that need not).
    void Natural()
    {
        for (int column : visible_) {
            SetWidth(column, printable_);
        }
        // The reset and the count stand between the two settings of the widths, so that the
        // required widths are read after a count at full width.
        list_.ResetPages();
        Count();
        TakeRequired();
    }

    /// What is left of the paper is given out evenly; the remainder of the
    /// division is not.
    void GrowToFill()
    {
        const long long gap = printable_ - SumOfWidths();
        // Needs at least one visible column. A gap of 10 among three columns gives 3 to each and
        // leaves 1 unused.
        const long long each = gap / static_cast<long long>(visible_.size());
        for (int column : visible_) {
            SetWidth(column, Width(column) + each);
        }
    }

    void NaturalFill()
    {
        Natural();
        long long sum = SumOfWidths();
        if (sum < printable_) {
            GrowToFill();
            return;
        }
        if (sum == printable_) {
            return;
        }
        // The natural widths are too wide together. They are scaled down in proportion and the
        // list is counted again at the narrower widths, where wrapping can change what a column
        // requires. That second result is then grown or scaled once more, without a further count.
        list_.ResetPages();
        ShareByRequired();
        list_.ResetPages();
        Count();
        TakeRequired();
        sum = SumOfWidths();
        if (sum < printable_) {
            GrowToFill();
        } else if (sum > printable_) {
            ShareByRequired();
        }
    }

private:
    ScriptList& document_;
    PaperList& list_;
    DeviceContext& dc_;
    long long printable_ = 0;
    std::vector<int> visible_;
};

} // namespace

void FitColumns(ScriptList& document, DeviceContext& dc, int mode)
{
    // Tested before the Fitter is made and the list counted, so an unknown mode does not even
    // touch the pagination.
    if (mode < kFitByRequired || mode > kFitByCurrent) {
        return;
    }
    Fitter fitter(document, dc);
    DiscardStalePages(document.GetList());
    fitter.Count();

    bool changed = true;
    switch (mode) {
    case kFitByRequired:
    case kFitByRequiredAlso:
        changed = fitter.ShareByRequired();
        break;
    case kFitByCurrent:
        changed = fitter.ShareByCurrent();
        break;
    case kFitNatural:
        fitter.Natural();
        break;
    case kFitNaturalFill:
        // Without a visible column there is nothing to share the paper among.
        changed = fitter.HasVisibleColumns();
        if (changed) {
            fitter.NaturalFill();
        }
        break;
    default:
        break;
    }
    if (!changed) {
        return;
    }
    Papersettings& settings = document.PageSettings();
    settings.SetPagesChanged(true);
    settings.SetSizesChanged(true);
    document.GetList().ResetPages();
}

} // namespace orvex
