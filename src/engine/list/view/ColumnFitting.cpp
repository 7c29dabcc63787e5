#include "list/view/ColumnFitting.h"

#include "list/model/PaperList.h"
#include "list/model/ScriptList.h"
#include "list/settings/Papersettings.h"
#include "list/view/PageLayout.h"
#include "list/view/Pagination.h"
#include "platform/ParallelFor.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <numeric>
#include <span>
#include <string_view>
#include <utility>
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

    /// Every value measured on one line, the widths ShareReadable gives
    /// them, then every cell's height at those widths; rows are spread over
    /// `threads` threads.
    void Readable(std::span<const ColumnKindByName> kinds, unsigned threads)
    {
        const int rows = list_.GetRowCount();
        std::vector<ColumnValues> columns(visible_.size());
        // A column whose characters the device cannot measure counts with
        // its padding and is measured later, row by row, as it is drawn.
        std::vector<std::size_t> measurable;
        std::vector<ColumnMeasures*> measures;
        for (std::size_t i = 0; i < visible_.size(); ++i) {
            measures.push_back(&layout_.Measures().Column(list_, visible_[i]));
        }
        for (std::size_t i = 0; i < visible_.size(); ++i) {
            const ListHeader& header = list_.GetHeader(visible_[i]);
            const ListColumn& column = list_.GetColumn(visible_[i]);
            ColumnValues& values = columns[i];
            values.kind = KindOf(header, kinds);
            std::uint32_t caption = 0;
            std::uint32_t word = 0;
            header.CaptionWidths(dc_, caption, word);
            values.floor = word;
            values.padding = static_cast<long long>(column.border[0]) + column.border[2];
            values.values.assign(static_cast<std::size_t>(rows), values.padding);
            if (values.kind == ColumnKind::Name) {
                values.words.assign(static_cast<std::size_t>(rows), values.padding);
            }
            if (column.PrepareMeasure(dc_, *measures[i], threads)) {
                measurable.push_back(i);
            }
        }
        ParallelFor(rows, threads, [&](int first, int end) {
            const auto part = [&](std::vector<long long>& all) {
                return all.empty() ? std::span<long long>()
                                   : std::span<long long>(all).subspan(static_cast<std::size_t>(first),
                                                                       static_cast<std::size_t>(end - first));
            };
            for (std::size_t i : measurable) {
                list_.GetColumn(visible_[i]).NaturalWidths(*measures[i], first, end, part(columns[i].values),
                                                           part(columns[i].words));
            }
        });
        for (std::size_t i = 0; i < visible_.size(); ++i) {
            if (columns[i].kind != ColumnKind::Type) {
                continue;
            }
            const ListColumn& column = list_.GetColumn(visible_[i]);
            columns[i].widestShortValue = columns[i].padding;
            for (int row = 0; row < rows; ++row) {
                if (CodePointCount(column.GetText(row)) <= kShortTypeLength) {
                    columns[i].widestShortValue =
                        std::max(columns[i].widestShortValue, columns[i].values[static_cast<std::size_t>(row)]);
                }
            }
        }

        const std::vector<long long> widths = ShareReadable(columns, printable_);
        for (std::size_t i = 0; i < visible_.size(); ++i) {
            SetWidth(visible_[i], widths[i]);
        }
        ParallelFor(rows, threads, [&](int first, int end) {
            for (std::size_t i : measurable) {
                list_.GetColumn(visible_[i]).MeasureRows(*measures[i], first, end);
            }
        });
    }

private:
    static ColumnKind KindOf(const ListHeader& header, std::span<const ColumnKindByName> kinds)
    {
        for (const ColumnKindByName& entry : kinds) {
            if (header.MatchesName(entry.name)) {
                return entry.kind;
            }
        }
        return ColumnKind::Sharing;
    }

    static std::size_t CodePointCount(std::string_view text)
    {
        return static_cast<std::size_t>(std::count_if(
            text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    }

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

long long Quantile(std::vector<long long> values, double quantile)
{
    if (values.empty()) {
        return 0;
    }
    const double rank = std::ceil(std::clamp(quantile, 0.0, 1.0) * static_cast<double>(values.size()));
    const std::size_t at = std::clamp<std::size_t>(static_cast<std::size_t>(rank), 1, values.size()) - 1;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
    return values[at];
}

namespace {

/// About how many lines a value of width `value` takes at `width`, both
/// with `padding`: one where it fits, else its text over the room.
long long LinesAt(long long value, long long width, long long padding)
{
    if (value <= width) {
        return 1;
    }
    const long long room = std::max(1LL, width - padding);
    const long long text = value - padding + room - 1;
    // Widths on paper fit 32 bits, whose division is the cheaper.
    if (text <= INT32_MAX) {
        return static_cast<std::int32_t>(text) / static_cast<std::int32_t>(room);
    }
    return text / room;
}

/// Rows judged at most: enough for the distribution, few enough that the
/// widening steps stay cheap on a medium of hundreds of thousands of files.
constexpr std::size_t kSampleRows = 2500;
/// What is left for the sharing columns is given out in about this many
/// steps.
constexpr long long kWideningSteps = 150;
/// How many lines in a hundred the name's 95th percentile may cost.
constexpr long long kNameLinesPercent = 3;

/// Fewest lines in all: the sharing columns `sharing`, at `widths`, get
/// `left` more units, a step at a time to the one that saves the most lines
/// per unit; the rest as ShareReadable says. `fixedLines` holds each
/// sampled row's lines in the other columns, `rows` the sampled rows.
/// Returns the lines of the sampled rows at the widths reached.
///
/// A row is as tall as its tallest cell, so where two columns wrap the same
/// rows, widening either alone saves no row a line: then the column whose
/// widening saves the most cell lines goes first, so that the next step
/// can save whole rows.
long long Widen(const std::vector<ColumnValues>& columns, const std::vector<std::size_t>& sharing,
                const std::vector<std::size_t>& rows, const std::vector<long long>& fixedLines, long long left,
                long long step, std::vector<long long>& widths)
{
    const std::size_t count = rows.size();
    std::vector<std::vector<long long>> lines(sharing.size(), std::vector<long long>(count));
    std::vector<long long> rowLines = fixedLines;
    for (std::size_t k = 0; k < sharing.size(); ++k) {
        const ColumnValues& column = columns[sharing[k]];
        for (std::size_t s = 0; s < count; ++s) {
            lines[k][s] = LinesAt(column.values[rows[s]], widths[sharing[k]], column.padding);
            rowLines[s] = std::max(rowLines[s], lines[k][s]);
        }
    }
    struct Candidate {
        std::size_t column;
        long long delta = 0;
        double rate = 0;
    };
    std::vector<long long> others(count);
    while (left > 0) {
        Candidate rowsSaved{sharing.size()};
        Candidate cellsSaved{sharing.size()};
        for (std::size_t k = 0; k < sharing.size(); ++k) {
            const ColumnValues& column = columns[sharing[k]];
            // A column whose every value fits one line saves none.
            if (std::all_of(lines[k].begin(), lines[k].end(), [](long long n) { return n == 1; })) {
                continue;
            }
            for (std::size_t s = 0; s < count; ++s) {
                long long other = fixedLines[s];
                for (std::size_t j = 0; j < sharing.size(); ++j) {
                    if (j != k) {
                        other = std::max(other, lines[j][s]);
                    }
                }
                others[s] = other;
            }
            const auto savings = [&](long long delta) {
                std::pair<long long, long long> saved{0, 0}; // rows' lines, cells' lines
                for (std::size_t s = 0; s < count; ++s) {
                    const long long now = LinesAt(column.values[rows[s]], widths[sharing[k]] + delta, column.padding);
                    saved.first += rowLines[s] - std::max(others[s], now);
                    saved.second += lines[k][s] - now;
                }
                return saved;
            };
            // The smallest widening that saves a line, found by doubling
            // from one step and then halving the last doubling: a column of
            // paths may need a long way before any of them fits one line
            // less, and no more than that.
            long long none = 0;
            long long delta = std::min(step, left);
            std::pair<long long, long long> saved = savings(delta);
            while (saved.first <= 0 && saved.second <= 0 && delta < left) {
                none = delta;
                delta = std::min(delta * 2, left);
                saved = savings(delta);
            }
            if (saved.first <= 0 && saved.second <= 0) {
                continue;
            }
            while (delta - none > step) {
                const long long middle = none + (delta - none) / 2;
                const std::pair<long long, long long> there = savings(middle);
                if (there.first > 0 || there.second > 0) {
                    delta = middle;
                    saved = there;
                } else {
                    none = middle;
                }
            }
            const double per = 1.0 / static_cast<double>(delta);
            if (saved.first > 0 && static_cast<double>(saved.first) * per > rowsSaved.rate) {
                rowsSaved = {k, delta, static_cast<double>(saved.first) * per};
            }
            if (saved.second > 0 && static_cast<double>(saved.second) * per > cellsSaved.rate) {
                cellsSaved = {k, delta, static_cast<double>(saved.second) * per};
            }
        }
        const Candidate& best = rowsSaved.column < sharing.size() ? rowsSaved : cellsSaved;
        if (best.column == sharing.size()) {
            break;
        }
        const std::size_t index = sharing[best.column];
        widths[index] += best.delta;
        left -= best.delta;
        for (std::size_t s = 0; s < count; ++s) {
            lines[best.column][s] = LinesAt(columns[index].values[rows[s]], widths[index], columns[index].padding);
        }
        for (std::size_t s = 0; s < count; ++s) {
            long long tallest = fixedLines[s];
            for (std::size_t k = 0; k < sharing.size(); ++k) {
                tallest = std::max(tallest, lines[k][s]);
            }
            rowLines[s] = tallest;
        }
    }
    // What saves no line more goes to the columns whose values still
    // overflow, in proportion to how far (their lines wrap at break points
    // and need more room than the estimate says); where none does, evenly.
    std::vector<long long> overflow(sharing.size(), 0);
    for (std::size_t k = 0; k < sharing.size(); ++k) {
        for (std::size_t s = 0; s < count; ++s) {
            overflow[k] += std::max(0LL, columns[sharing[k]].values[rows[s]] - widths[sharing[k]]);
        }
    }
    if (std::all_of(overflow.begin(), overflow.end(), [](long long o) { return o == 0; })) {
        std::fill(overflow.begin(), overflow.end(), 1);
    }
    const std::vector<long long> shares = Shares(overflow, left);
    std::size_t first = 0;
    while (overflow[first] == 0) {
        ++first;
    }
    for (std::size_t k = 0; k < sharing.size(); ++k) {
        widths[sharing[k]] += shares[k];
        left -= shares[k];
    }
    widths[sharing[first]] += left;
    long long total = 0;
    for (std::size_t s = 0; s < count; ++s) {
        long long tallest = fixedLines[s];
        for (std::size_t i : sharing) {
            tallest = std::max(tallest, LinesAt(columns[i].values[rows[s]], widths[i], columns[i].padding));
        }
        total += tallest;
    }
    return total;
}

} // namespace

std::vector<long long> ShareReadable(const std::vector<ColumnValues>& columns, long long printable,
                                     long long typeCap)
{
    const std::size_t count = columns.size();
    std::vector<long long> widths(count, 0);
    if (count == 0) {
        return widths;
    }
    std::vector<std::size_t> sharing;
    std::vector<long long> widest(count);
    std::vector<long long> floors(count);
    long long taken = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const ColumnValues& column = columns[i];
        floors[i] = std::max(column.floor, column.padding);
        widest[i] = floors[i];
        for (long long value : column.values) {
            widest[i] = std::max(widest[i], value);
        }
        switch (column.kind) {
        case ColumnKind::Short:
            widths[i] = widest[i];
            break;
        case ColumnKind::Type:
            widths[i] = std::max({floors[i], std::min(Quantile(column.values, 0.99), typeCap), column.widestShortValue});
            break;
        case ColumnKind::Name:
        case ColumnKind::Sharing:
            widths[i] = floors[i];
            sharing.push_back(i);
            break;
        }
        taken += widths[i];
    }
    if (taken > printable) {
        return ShareShortColumnsWhole(widest, floors, printable);
    }
    // The name's words, as far as the room holds them.
    for (std::size_t i : sharing) {
        if (columns[i].kind == ColumnKind::Name && !columns[i].words.empty()) {
            const long long words = std::min(Quantile(columns[i].words, 0.99), widest[i]);
            const long long raise = std::clamp(words - widths[i], 0LL, printable - taken);
            widths[i] += raise;
            taken += raise;
        }
    }
    long long left = printable - taken;
    if (sharing.empty()) {
        const long long each = left / static_cast<long long>(count);
        for (long long& width : widths) {
            width += each;
        }
        widths.front() += left - each * static_cast<long long>(count);
        return widths;
    }
    // An even sample of the rows, and each one's lines in the columns that
    // do not share.
    const std::size_t rowCount = columns.front().values.size();
    const std::size_t stride = std::max<std::size_t>(1, (rowCount + kSampleRows - 1) / kSampleRows);
    std::vector<std::size_t> rows;
    for (std::size_t row = 0; row < rowCount; row += stride) {
        rows.push_back(row);
    }
    std::vector<long long> fixedLines(rows.size(), 1);
    for (std::size_t i = 0; i < count; ++i) {
        if (columns[i].kind != ColumnKind::Type) {
            continue;
        }
        for (std::size_t s = 0; s < rows.size(); ++s) {
            fixedLines[s] = std::max(fixedLines[s], LinesAt(columns[i].values[rows[s]], widths[i], columns[i].padding));
        }
    }
    const long long step = std::max(1LL, left / kWideningSteps);
    std::vector<long long> fewest = widths;
    const long long fewestLines = Widen(columns, sharing, rows, fixedLines, left, step, fewest);

    // The name at its 95th percentile first, where the paper allows: where
    // that costs the list no more than a few lines in a hundred.
    std::vector<long long> named = widths;
    long long namedLeft = left;
    for (std::size_t i : sharing) {
        if (columns[i].kind != ColumnKind::Name) {
            continue;
        }
        const long long most = Quantile(columns[i].values, 0.95);
        if (fewest[i] < most) {
            const long long give = std::clamp(most - named[i], 0LL, namedLeft);
            named[i] += give;
            namedLeft -= give;
        }
    }
    if (namedLeft == left) {
        return fewest;
    }
    const long long namedLines = Widen(columns, sharing, rows, fixedLines, namedLeft, step, named);
    return namedLines * 100 <= fewestLines * (100 + kNameLinesPercent) ? named : fewest;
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

void FitReadable(ScriptList& document, DeviceContext& dc, std::span<const ColumnKindByName> kinds, unsigned threads,
                 std::shared_ptr<CellMeasures> measures)
{
    Fitter fitter(document, dc, std::move(measures));
    if (!fitter.HasVisibleColumns()) {
        return;
    }
    fitter.Readable(kinds, threads);
    document.InvalidateLayout();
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
