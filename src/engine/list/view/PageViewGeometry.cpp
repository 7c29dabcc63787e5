/*
 * Translates between window pixels and points on pages, and works out zoom factors, scroll bar
 * states and new scroll positions. In page mode the pages are stacked one Stride() apart below the
 * top gap and the vertical scroll counts pixels; in list mode it is the first row shown, and the
 * functions in listmode do the scrolling. The vertical bars shrink long extents to the range a
 * scroll bar takes and hand out the factor, which has to come back to the matching ScrolledY to
 * turn a thumb position into a scroll value again.
 */
#include "list/view/PageViewGeometry.h"

#include "list/settings/Papersettings.h"

#include <algorithm>
#include <cstdint>

namespace orvex {

namespace {

int Clamp(std::int64_t value, int low, int high)
{
    // std::clamp is undefined when high is below low, so an inverted range collapses to `low`.
    if (high < low) {
        high = low;
    }
    return static_cast<int>(std::clamp<std::int64_t>(value, low, high));
}

/// Scroll bars hand positions over as 16-bit values on some platforms; a
/// negative one is such a value past 32767.
int UnsignedThumb(int position) { return position < 0 ? position + 65536 : position; }

} // namespace

// Keeps the address of `settings`, which must outlive this object, but takes the page's pixel size
// once; after a change of scale a new geometry is needed. pageMode_ has to be initialised before
// gaps_, which reads it.
PageViewGeometry::PageViewGeometry(const Papersettings& settings, const PageGaps& gaps, int clientWidth,
                                   int clientHeight, int scrollX, int scrollY)
    : pageMode_(settings.GetDrawAsPage()), gaps_(pageMode_ ? gaps : PageGaps{0, 0, 0, 0}), settings_(&settings),
      clientWidth_(clientWidth), clientHeight_(clientHeight), scrollX_(scrollX), scrollY_(scrollY),
      pageWidthPx_(settings.ToDeviceX(settings.GetPageWidth())),
      pageHeightPx_(settings.ToDeviceY(settings.GetPageHeight()))
{
}

int PageViewGeometry::UsableWidth() const { return clientWidth_ - gaps_.left - gaps_.right; }

int PageViewGeometry::UsableHeight() const { return clientHeight_ - gaps_.top - gaps_.bottom; }

std::optional<double> PageViewGeometry::WholePageScale() const
{
    const int width = UsableWidth();
    const int height = UsableHeight();
    // A window no larger than the gaps leaves no room for a page, and the divisions below need
    // positive sizes.
    if (width <= 0 || height <= 0) {
        return std::nullopt;
    }
    // Scales are layout units per pixel, so the larger ratio is the one that fits both ways: a
    // page of 2100 by 2970 in 700 by 900 pixels gives 3.0 and 3.3, and 3.3 wins.
    return std::max(static_cast<double>(settings_->GetPageWidth()) / width,
                    static_cast<double>(settings_->GetPageHeight()) / height);
}

// Each axis gets its own factor, so the page fills the initial client size exactly, even if its
// proportions differ.
void ApplyInitialScale(Papersettings& settings)
{
    settings.SetScale(static_cast<double>(settings.GetPageWidth()) / kInitialClientWidth,
                      static_cast<double>(settings.GetPageHeight()) / kInitialClientHeight);
}

std::optional<double> PageViewGeometry::PageWidthScale() const
{
    const int width = UsableWidth();
    if (width <= 0) {
        return std::nullopt;
    }
    // A whole number of layout units per pixel keeps column edges on the
    // same pixels at every position; rounded up, so that the page fits the
    // window's width and no horizontal bar is needed.
    const long long pageWidth = settings_->GetPageWidth();
    // A page 2100 wide in 800 pixels gives 2899 / 800 = 3, so it takes 700 pixels. The lower bound
    // of 1 keeps a page width of 0 from giving a scale of 0.
    const long long quotient = (pageWidth + width - 1) / width;
    return static_cast<double>(std::max<long long>(quotient, 1));
}

PagePoint PageViewGeometry::ClientToPage(int x, int y) const
{
    if (!pageMode_) {
        // In list mode the page field carries the first row shown, the same meaning `page` has for
        // DrawPage.
        return PagePoint{scrollY_, settings_->ToLayout(x + scrollX_, y)};
    }
    const int stride = Stride();
    // With stride 1000, top gap 10 and scrollY_ 2500, y = 60 gives offset 2550: page 2, 550 pixels
    // down. The page is not limited to the page count, so a point below the last page yields an
    // index past it.
    const std::int64_t offset = static_cast<std::int64_t>(y) + scrollY_ - gaps_.top;
    int page = 0;
    int inPage = static_cast<int>(offset);
    if (stride > 0) {
        // Division toward zero: a point in the gap above the first page
        // stays on page 0 with a negative y, outside every band.
        page = static_cast<int>(offset / stride);
        inPage = static_cast<int>(offset % stride);
    }
    return PagePoint{page, settings_->ToLayout(x + scrollX_ - gaps_.left, inPage)};
}

Point PageViewGeometry::PageToClient(int x, int y, int page) const
{
    const Point device = settings_->ToDevice(x, y);
    if (!pageMode_) {
        // Rows are drawn from the window's top, starting at the first one shown, so neither the
        // vertical scroll nor `page` shifts y here.
        return Point{device.x - scrollX_, device.y};
    }
    const std::int64_t cy = static_cast<std::int64_t>(device.y) + gaps_.top + static_cast<std::int64_t>(page) * Stride() -
                            scrollY_;
    return Point{device.x + gaps_.left - scrollX_, static_cast<int>(cy)};
}

Point PageViewGeometry::ScrollShowing(const PagePoint& held, Point at, int pages) const
{
    // Finds where the held point shows now and scrolls by its distance from `at`: at scrollX_ 100,
    // a point at 300 that should be at 250 needs 150. Near the ends of the scroll range the clamp
    // wins and the point lands elsewhere.
    const Point now = PageToClient(held.point.x, held.point.y, held.page);
    const std::int64_t x = static_cast<std::int64_t>(scrollX_) + now.x - at.x;
    if (!pageMode_) {
        // The rows stay; how far the list reaches to the right is the
        // list's to say when it is drawn.
        return Point{Clamp(x, 0, INT32_MAX), scrollY_};
    }
    const std::int64_t y = static_cast<std::int64_t>(scrollY_) + now.y - at.y;
    return Point{Clamp(x, 0, MaxScrollX()), Clamp(y, 0, MaxScrollY(pages))};
}

int PageViewGeometry::FirstPageShown() const
{
    const int stride = Stride();
    return stride > 0 ? std::max(scrollY_, 0) / stride : 0;
}

bool PageViewGeometry::IsPageVisible(int page) const
{
    const std::int64_t stride = Stride();
    const std::int64_t top = page * stride;
    const std::int64_t bottom = (page + 1) * stride;
    // Both comparisons include the edge, so a page that only touches the window counts: with
    // stride 1000, scrollY_ 1000 and a window 800 high, pages 0 and 1 pass and page 2 does not.
    return bottom >= scrollY_ && top <= static_cast<std::int64_t>(scrollY_) + clientHeight_;
}

Rect PageViewGeometry::PageRect(int page) const
{
    const int left = gaps_.left - scrollX_;
    const int top = static_cast<int>(static_cast<std::int64_t>(gaps_.top) - scrollY_ +
                                     static_cast<std::int64_t>(page) * Stride());
    return Rect{left, top, left + pageWidthPx_, top + pageHeightPx_};
}

int PageViewGeometry::MaxScrollY(int pages) const
{
    // Three pages of stride 1000 with a top gap of 10 make 3010, so a window 800 high scrolls to
    // 2210 at most. No pages count as one.
    const std::int64_t total = static_cast<std::int64_t>(std::max(pages, 1)) * Stride() + gaps_.top;
    return Clamp(total - clientHeight_, 0, INT32_MAX);
}

int PageViewGeometry::MaxScrollX() const
{
    return std::max(pageWidthPx_ + gaps_.left + gaps_.right - clientWidth_, 0);
}

ScrollBarState PageViewGeometry::HorizontalBar() const
{
    ScrollBarState bar;
    // Shown whenever the page with both gaps is wider than the window, so
    // that the part hidden by the left gap can be reached as well.
    bar.visible = clientWidth_ < pageWidthPx_ + gaps_.left + gaps_.right;
    if (bar.visible) {
        bar.range = pageWidthPx_ + gaps_.left + gaps_.right;
        // Range minus page equals MaxScrollX, so the bar's end and the clamp in ScrolledX agree.
        bar.page = clientWidth_;
        bar.position = scrollX_;
    }
    return bar;
}

ScrollBarState PageViewGeometry::VerticalBar(int pages, double* scale) const
{
    const std::int64_t total = static_cast<std::int64_t>(std::max(pages, 1)) * Stride() + gaps_.top;
    const int extent = Clamp(total, 0, INT32_MAX);
    const double s = ScrollScaleFor(extent);
    if (scale) {
        *scale = s;
    }
    ScrollBarState bar;
    bar.visible = clientHeight_ < extent;
    // Range, page and position are divided by the same factor: at s = 2.0 a scroll of 5000 is
    // shown as 2500, and ScrolledY multiplies a thumb at 2500 back to 5000. Visibility is decided
    // on the unscaled extent.
    bar.range = static_cast<int>(extent / s);
    bar.page = static_cast<int>(clientHeight_ / s);
    bar.position = static_cast<int>(scrollY_ / s);
    return bar;
}

int PageViewGeometry::ScrolledY(ScrollAction action, int thumbPosition, int pages, double verticalScale) const
{
    const int stride = Stride();
    std::int64_t y = scrollY_;
    switch (action) {
    case ScrollAction::LineBack:
        y -= static_cast<int>(0.025 * stride);
        break;
    case ScrollAction::LineForward:
        y += static_cast<int>(0.025 * stride);
        break;
    case ScrollAction::PageBack:
        y -= stride;
        break;
    case ScrollAction::PageForward:
        y += stride;
        break;
    case ScrollAction::ThumbTrack:
        // `verticalScale` must be the factor VerticalBar gave for the same page count, or the view
        // jumps away from the thumb.
        y = static_cast<std::int64_t>(UnsignedThumb(thumbPosition) * verticalScale);
        break;
    case ScrollAction::ThumbPosition:
        // The end of a drag changes nothing; the ThumbTrack steps before it have already moved the
        // view.
        return scrollY_;
    }
    return Clamp(y, 0, MaxScrollY(pages));
}

int PageViewGeometry::ScrolledX(ScrollAction action, int thumbPosition) const
{
    std::int64_t x = scrollX_;
    switch (action) {
    case ScrollAction::LineBack:
        x -= static_cast<int>(0.05 * pageWidthPx_);
        break;
    case ScrollAction::LineForward:
        x += static_cast<int>(0.05 * pageWidthPx_);
        break;
    case ScrollAction::PageBack:
        x -= static_cast<int>(0.25 * pageWidthPx_);
        break;
    case ScrollAction::PageForward:
        x += static_cast<int>(0.25 * pageWidthPx_);
        break;
    case ScrollAction::ThumbTrack:
        // Taken as it is, since HorizontalBar reports plain pixels and has no scale.
        return thumbPosition;
    case ScrollAction::ThumbPosition:
        return scrollX_;
    }
    return Clamp(x, 0, MaxScrollX());
}

// Converted to double before dividing, as an integer quotient would drop the fraction and leave
// the scaled range above kMaxScrollRange.
double ScrollScaleFor(int extent) { return extent > kMaxScrollRange ? static_cast<double>(extent) / kMaxScrollRange : 1.0; }

namespace listmode {

ScrollBarState HorizontalBar(int rightEdge, int scrollX, int clientWidth)
{
    ScrollBarState bar;
    // `rightEdge` is where the content ends in the window, scroll already taken off, so adding it
    // back gives the full width. An edge at 900 with scrollX 300 means 1200, and a window of 1000
    // still needs the bar.
    const std::int64_t content = static_cast<std::int64_t>(rightEdge) + scrollX;
    bar.visible = content > clientWidth;
    if (bar.visible) {
        bar.range = Clamp(content, 0, INT32_MAX);
        bar.page = clientWidth;
        bar.position = scrollX;
    }
    return bar;
}

ScrollBarState VerticalBar(int rowCount, int scrollY, bool allRowsShown, double* scale)
{
    ScrollBarState bar;
    double s = 1.0;
    if (!allRowsShown && rowCount > 0) {
        s = ScrollScaleFor(rowCount - 1);
        bar.visible = true;
        // Positions 0 .. (row count − 1) ÷ scale, each the first row shown:
        // one more than the last position, as the bar shows one "row".
        bar.range = static_cast<int>((rowCount - 1) / s) + 1;
        bar.page = 1;
        bar.position = static_cast<int>(scrollY / s);
    }
    // Written for a hidden bar too, as 1.0, so the caller can pass it on to ScrolledY either way.
    if (scale) {
        *scale = s;
    }
    return bar;
}

// Steps are rows here, not pixels. In a list of 5 rows, PageForward from row 2 gives 10 and is
// held at 4; an empty list stays at 0.
int ScrolledY(ScrollAction action, int thumbPosition, int scrollY, int rowCount, double verticalScale)
{
    std::int64_t y = scrollY;
    switch (action) {
    case ScrollAction::LineBack:
        y -= 1;
        break;
    case ScrollAction::LineForward:
        y += 1;
        break;
    case ScrollAction::PageBack:
        y -= 8;
        break;
    case ScrollAction::PageForward:
        y += 8;
        break;
    case ScrollAction::ThumbTrack:
        y = static_cast<std::int64_t>(UnsignedThumb(thumbPosition) * verticalScale);
        break;
    case ScrollAction::ThumbPosition:
        return scrollY;
    }
    // The first row shown stays a row of the list: below 0 or past the last
    // row the window would show nothing but grey.
    return Clamp(y, 0, std::max(rowCount - 1, 0));
}

int ScrolledX(ScrollAction action, int thumbPosition, int scrollX, int rightEdge, int clientWidth)
{
    std::int64_t x = scrollX;
    switch (action) {
    case ScrollAction::LineBack:
        x -= rightEdge / 20;
        break;
    case ScrollAction::LineForward:
        x += rightEdge / 20;
        break;
    case ScrollAction::PageBack:
        x -= rightEdge / 4;
        break;
    case ScrollAction::PageForward:
        x += rightEdge / 4;
        break;
    case ScrollAction::ThumbTrack:
        return thumbPosition;
    case ScrollAction::ThumbPosition:
        return scrollX;
    }
    const std::int64_t content = static_cast<std::int64_t>(rightEdge) + scrollX;
    // The inner clamp makes the limit 0 when the content fits. With rightEdge 900, scrollX 300 and
    // a window of 1000 the limit is 200, so LineBack computes 255 and lands on 200.
    return Clamp(x, 0, Clamp(content - clientWidth, 0, INT32_MAX));
}

} // namespace listmode

} // namespace orvex
