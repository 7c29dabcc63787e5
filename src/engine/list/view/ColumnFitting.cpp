#include "list/view/ColumnFitting.h"

#include "list/model/PaperList.h"
#include "list/model/ScriptList.h"
#include "list/settings/Papersettings.h"
#include "list/view/PageLayout.h"
#include "list/view/Pagination.h"
#include "platform/ParallelFor.h"

#include <algorithm>
#include <climits>
#include <mutex>
#include <numeric>
#include <vector>

namespace orvex {

namespace {

long long PrintableWidth(const Papersettings& settings)
{
    const Rect& border = settings.GetPageBorder();
    return static_cast<long long>(settings.GetPageWidth()) - border.left - border.right;
}

std::int32_t ClampToInt32(long long value)
{
    return static_cast<std::int32_t>(std::clamp<long long>(value, 0, INT_MAX));
}

class Fitter {
public:
    Fitter(ScriptList& document, DeviceContext& dc, std::shared_ptr<CellMeasures> measures)
        : document_(document), list_(document.GetList()), dc_(dc), layout_(document.PageSettings(), std::move(measures))
    {
        printable_ = PrintableWidth(document.PageSettings());
        for (int column = 0; column < list_.GetColumnCount(); ++column) {
            if (list_.GetHeader(column).IsVisible()) {
                visible_.push_back(column);
            }
        }
    }

    bool HasVisibleColumns() const { return !visible_.empty(); }

    void Count() { CountListPages(list_, layout_, dc_, document_.GetBandRects().list); }

    void SetWidth(int column, long long width)
    {
        ListHeader& header = list_.GetHeader(column);
        header.SetSize(ClampToInt32(width), header.GetSize().height);
        // A new width breaks the cells anew: the counting layout's pages
        // are stale, what it measured stays.
        list_.MarkChanged();
    }

    long long Width(int column) const { return list_.GetHeader(column).GetSize().width; }
    long long Required(int column) const
    {
        const std::vector<std::uint32_t>& required = layout_.RequiredWidths();
        return static_cast<std::size_t>(column) < required.size() ? required[static_cast<std::size_t>(column)] : 0;
    }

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
        std::vector<long long> values;
        long long total = 0;
        for (int column : visible_) {
            values.push_back(share(column));
            total += values.back();
        }
        if (total <= 0) {
            return false;
        }
        long long sum = 0;
        for (std::size_t i = 0; i < visible_.size(); ++i) {
            const long long width =
                static_cast<long long>(static_cast<double>(printable_) / static_cast<double>(total) *
                                       static_cast<double>(values[i]));
            SetWidth(visible_[i], width);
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
        list_.MarkChanged();
        Count();
        TakeRequired();
    }

    /// What is left of the paper is given out evenly; the remainder of the
    /// division is not.
    void GrowToFill()
    {
        const long long gap = printable_ - SumOfWidths();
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
        list_.MarkChanged();
        ShareByRequired();
        list_.MarkChanged();
        Count();
        TakeRequired();
        sum = SumOfWidths();
        if (sum < printable_) {
            GrowToFill();
        } else if (sum > printable_) {
            ShareByRequired();
        }
    }

    /// Natural widths and caption floors, then every cell's height at the
    /// widths they give; rows are spread over `threads` threads.
    void ShortColumnsWhole(unsigned threads)
    {
        std::vector<long long> natural(visible_.size());
        std::vector<long long> floor(visible_.size());
        // A column whose characters the device cannot measure counts with
        // its padding and is measured later, row by row, as it is drawn.
        std::vector<int> measurable;
        std::vector<ColumnMeasures*> measures;
        for (std::size_t i = 0; i < visible_.size(); ++i) {
            measures.push_back(&layout_.Measures().Column(list_, visible_[i]));
        }
        for (std::size_t i = 0; i < visible_.size(); ++i) {
            std::uint32_t caption = 0;
            std::uint32_t word = 0;
            list_.GetHeader(visible_[i]).CaptionWidths(dc_, caption, word);
            natural[i] = caption;
            floor[i] = word;
            if (list_.GetColumn(visible_[i]).PrepareMeasure(dc_, *measures[i], threads)) {
                measurable.push_back(static_cast<int>(i));
            }
        }
        std::mutex mutex;
        ParallelFor(list_.GetRowCount(), threads, [&](int first, int end) {
            std::vector<long long> widest(visible_.size());
            for (std::size_t i = 0; i < visible_.size(); ++i) {
                widest[i] = list_.GetColumn(visible_[i]).NaturalWidth(*measures[i], first, end);
            }
            const std::lock_guard lock(mutex);
            for (std::size_t i = 0; i < visible_.size(); ++i) {
                natural[i] = std::max(natural[i], widest[i]);
            }
        });

        const std::vector<long long> widths = ShareShortColumnsWhole(natural, floor, printable_);
        for (std::size_t i = 0; i < visible_.size(); ++i) {
            SetWidth(visible_[i], widths[i]);
        }
        ParallelFor(list_.GetRowCount(), threads, [&](int first, int end) {
            for (int i : measurable) {
                list_.GetColumn(visible_[static_cast<std::size_t>(i)]).MeasureRows(*measures[static_cast<std::size_t>(i)],
                                                                                 first, end);
            }
        });
    }

private:
    ScriptList& document_;
    PaperList& list_;
    DeviceContext& dc_;
    PageLayout layout_;
    long long printable_ = 0;
    std::vector<int> visible_;
};

/// Shares of `room` in proportion to `weights`, each truncated; all 0 when
/// the weights sum to 0.
std::vector<long long> Shares(const std::vector<long long>& weights, long long room)
{
    const long long total = std::accumulate(weights.begin(), weights.end(), 0LL);
    std::vector<long long> shares(weights.size(), 0);
    if (total <= 0) {
        return shares;
    }
    for (std::size_t i = 0; i < weights.size(); ++i) {
        shares[i] = static_cast<long long>(static_cast<double>(room) / static_cast<double>(total) *
                                           static_cast<double>(weights[i]));
    }
    return shares;
}

/// Shares that sum to `room`: the rounding loss goes to entry `loser`.
std::vector<long long> Proportional(const std::vector<long long>& weights, long long room, std::size_t loser)
{
    std::vector<long long> shares = Shares(weights, room);
    const long long sum = std::accumulate(shares.begin(), shares.end(), 0LL);
    shares[loser] += std::max(0LL, room - sum);
    return shares;
}

} // namespace

std::vector<long long> ShareShortColumnsWhole(const std::vector<long long>& natural,
                                              const std::vector<long long>& floor, long long printable)
{
    const std::size_t count = natural.size();
    std::vector<long long> widths = natural;
    if (count == 0) {
        return widths;
    }
    const long long sum = std::accumulate(natural.begin(), natural.end(), 0LL);
    if (sum <= printable) {
        const long long each = (printable - sum) / static_cast<long long>(count);
        for (long long& width : widths) {
            width += each;
        }
        return widths;
    }

    // Water-filling: settle every column that fits an even share of what is
    // left, until none does.
    std::vector<bool> settled(count, false);
    long long left = printable;
    for (;;) {
        const long long open = std::count(settled.begin(), settled.end(), false);
        std::vector<std::size_t> fitting;
        for (std::size_t i = 0; i < count; ++i) {
            if (!settled[i] && natural[i] * open <= left) {
                fitting.push_back(i);
            }
        }
        if (fitting.empty() || static_cast<long long>(fitting.size()) == open) {
            break;
        }
        for (std::size_t i : fitting) {
            settled[i] = true;
            left -= natural[i];
        }
    }

    std::vector<std::size_t> sharing;
    long long floors = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (!settled[i]) {
            sharing.push_back(i);
            floors += floor[i];
        }
    }
    if (floors > left) {
        return Proportional(natural, printable, 0);
    }

    // The rest in proportion to the natural widths; a column that would fall
    // below its floor gets the floor and leaves the sharing, again and again.
    std::vector<std::size_t> pool = sharing;
    long long room = left;
    while (!pool.empty()) {
        std::vector<long long> weights;
        for (std::size_t i : pool) {
            weights.push_back(natural[i]);
        }
        const std::vector<long long> shares = Shares(weights, room);
        std::vector<std::size_t> above;
        for (std::size_t k = 0; k < pool.size(); ++k) {
            if (shares[k] < floor[pool[k]]) {
                widths[pool[k]] = floor[pool[k]];
                room -= floor[pool[k]];
            } else {
                above.push_back(pool[k]);
            }
        }
        if (above.size() == pool.size()) {
            for (std::size_t k = 0; k < pool.size(); ++k) {
                widths[pool[k]] = shares[k];
                room -= shares[k];
            }
            break;
        }
        pool = std::move(above);
    }
    // The rounding loss goes to the widest of the sharing columns, which
    // wraps the most anyway.
    std::size_t widest = sharing.front();
    for (std::size_t i : sharing) {
        if (natural[i] > natural[widest]) {
            widest = i;
        }
    }
    widths[widest] += std::max(0LL, room);
    return widths;
}

bool ColumnsWiderThanPaper(const ScriptList& document)
{
    const PaperList& list = document.GetList();
    long long sum = 0;
    for (int column = 0; column < list.GetColumnCount(); ++column) {
        const ListHeader& header = list.GetHeader(column);
        if (header.IsVisible()) {
            sum += header.GetSize().width;
        }
    }
    return sum > PrintableWidth(document.PageSettings());
}

void FitColumns(ScriptList& document, DeviceContext& dc, int mode, unsigned threads,
                std::shared_ptr<CellMeasures> measures)
{
    if (mode < kFitByRequired || mode > kFitShortColumnsWhole) {
        return;
    }
    Fitter fitter(document, dc, std::move(measures));
    if (mode == kFitShortColumnsWhole) {
        // Without a visible column there is nothing to share the paper among.
        if (!fitter.HasVisibleColumns()) {
            return;
        }
        fitter.ShortColumnsWhole(threads);
    } else {
        fitter.Count();
    }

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
    document.InvalidateLayout();
}

} // namespace orvex
