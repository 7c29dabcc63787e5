#pragma once

#include "platform/DeviceContext.h"

namespace orvex {

class PageLayout;
class ScriptList;

/// Draws page `page` of `document` as `layout` lays it out, with the page's
/// top-left corner at the device position (originX, originY): the list,
/// clipped to the list rectangle, then the header and the footer elements,
/// each band clipped to its rectangle. The document is only read; the
/// layout's page index becomes `page` first, so page-number elements show
/// it, and pages not computed yet are computed into the layout.
///
/// With DrawAsPage off the list is one endless list: only the horizontal
/// origin applies, `page` is the first row shown, and the bands are drawn
/// without the origin. Clips never widen one the caller has set, and the
/// window origin and clip are put back afterwards.
void DrawPage(const ScriptList& document, PageLayout& layout, DeviceContext& dc, int originX, int originY,
              int page);

} // namespace orvex
