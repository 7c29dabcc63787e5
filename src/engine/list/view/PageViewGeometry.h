#pragma once

#include "platform/Geometry.h"

#include <optional>

namespace orvex {

class Papersettings;

/// Space around the pages of the page view, in pixels: left of, above and
/// right of the pages, and below each page.
struct PageGaps {
    int left = 20;
    int top = 20;
    int right = 20;
    int bottom = 20;
};

/// The window a page view assumes before it has a size of its own, and the
/// window the command line fits and zooms the inventory for.
inline constexpr int kInitialClientWidth = 1280;
inline constexpr int kInitialClientHeight = 1024;

/// Gives `settings` the scale of its page on that window: page size ÷
/// client size on each axis.
void ApplyInitialScale(Papersettings& settings);

/// A point of the page view in page terms: the page (in list mode the first
/// row shown) and the layout point on it.
struct PagePoint {
    int page = 0;
    Point point;
    bool operator==(const PagePoint&) const = default;
};

enum class ScrollAxis { Horizontal, Vertical };

/// The scroll messages of a scroll bar. Back is up or left, forward down or
/// right. ThumbTrack carries the thumb's position; ThumbPosition (the thumb
/// let go) changes nothing.
enum class ScrollAction { LineBack, LineForward, PageBack, PageForward, ThumbTrack, ThumbPosition };

/// What a scroll bar shows. `range` is the whole extent the bar stands for
/// (positions 0 .. range - page are reachable), `page` the visible part.
struct ScrollBarState {
    bool visible = false;
    int range = 0;
    int page = 0;
    int position = 0;
    bool operator==(const ScrollBarState&) const = default;
};

/// Scroll bar positions are 16-bit on some platforms: a vertical extent
/// beyond this is divided down.
inline constexpr int kMaxScrollRange = 65000;

/// The arithmetic of the page view: zoom, the conversion between client
/// pixels and page layout points, which pages are visible, scroll bar
/// ranges and the effect of each scroll message. It works on a copy of the
/// view's state and changes nothing itself.
///
/// In page mode (DrawAsPage on) the pages are stacked at a stride of page
/// height in pixels plus the bottom gap, the first one at the left and top
/// gaps; scrollY is in pixels. In list mode the gaps count as 0 for zoom,
/// scrollY is the first row shown and client points map onto page 0.
class PageViewGeometry {
public:
    PageViewGeometry(const Papersettings& settings, const PageGaps& gaps, int clientWidth, int clientHeight,
                     int scrollX, int scrollY);

    bool PageMode() const { return pageMode_; }
    /// Client size less the gaps (list mode: the client size).
    int UsableWidth() const;
    int UsableHeight() const;
    int PageWidthPixels() const { return pageWidthPx_; }
    int PageHeightPixels() const { return pageHeightPx_; }
    /// Page height in pixels plus the bottom gap.
    int Stride() const { return pageHeightPx_ + gaps_.bottom; }

    // Zoom: the new scale for both axes, none when the window has no usable
    // room (the scale then stays as it is).
    static double ZoomedIn(double scale) { return scale * 0.9090909090909091; }
    static double ZoomedOut(double scale) { return scale * 1.1; }
    /// The greater of page width ÷ usable width and page height ÷ usable
    /// height.
    std::optional<double> WholePageScale() const;
    /// Page width ÷ usable width, truncated to a whole number; at least 1,
    /// since a scale of 0 has no pixels to show.
    std::optional<double> PageWidthScale() const;

    // Coordinates.
    PagePoint ClientToPage(int x, int y) const;
    Point PageToClient(int x, int y, int page) const;
    /// The scroll position (x, y) at which the layout point `held` lies at
    /// the client pixel `at`, within the scroll limits of `pages` pages. In
    /// list mode only x follows (not below 0); scrollY stays the first row.
    Point ScrollShowing(const PagePoint& held, Point at, int pages) const;
    /// scrollY ÷ stride.
    int FirstPageShown() const;
    /// Whether [page × stride, (page + 1) × stride] meets [scrollY, scrollY
    /// + client height].
    bool IsPageVisible(int page) const;
    /// The page's rectangle in client pixels.
    Rect PageRect(int page) const;

    // Scroll limits and bars, page mode; `pages` below 1 counts as 1.
    /// pages × stride + top gap − client height, not below 0.
    int MaxScrollY(int pages) const;
    /// page width + left and right gaps − client width, not below 0.
    int MaxScrollX() const;
    ScrollBarState HorizontalBar() const;
    /// With T = pages × stride + top gap: scale 1, or T ÷ 65000 when T
    /// exceeds 65000; range, page and position are divided by it.
    ScrollBarState VerticalBar(int pages, double* scale) const;

    /// The scroll position after a message in page mode. `verticalScale`
    /// converts a thumb position into pixels.
    int ScrolledY(ScrollAction action, int thumbPosition, int pages, double verticalScale) const;
    int ScrolledX(ScrollAction action, int thumbPosition) const;

private:
    bool pageMode_;
    PageGaps gaps_;
    const Papersettings* settings_;
    int clientWidth_;
    int clientHeight_;
    int scrollX_;
    int scrollY_;
    int pageWidthPx_;
    int pageHeightPx_;
};

/// 1, or extent ÷ 65000 when the extent exceeds 65000.
double ScrollScaleFor(int extent);

/// List mode (DrawAsPage off): scrollY is the first row shown.
namespace listmode {

/// Horizontal bar: shown when the right edge of the last column (client
/// pixels, `rightEdge`) plus scrollX exceeds the client width; its range is
/// that sum.
ScrollBarState HorizontalBar(int rightEdge, int scrollX, int clientWidth);
/// Vertical bar over the rows, `allRowsShown` when the first and last rows
/// lie within the window: then hidden, otherwise (with rows) positions 0 ..
/// row count − 1 (range row count, page 1), with the 65000 rule.
ScrollBarState VerticalBar(int rowCount, int scrollY, bool allRowsShown, double* scale);
/// One row per line, 8 per page, the thumb scaled; the result stays within
/// the rows (0 .. row count − 1).
int ScrolledY(ScrollAction action, int thumbPosition, int scrollY, int rowCount, double verticalScale);
/// A twentieth (line) or a quarter (page) of `rightEdge`; the result stays
/// within 0 .. rightEdge + scrollX − client width.
int ScrolledX(ScrollAction action, int thumbPosition, int scrollX, int rightEdge, int clientWidth);

} // namespace listmode

} // namespace orvex
