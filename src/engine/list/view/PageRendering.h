#pragma once

#include "platform/DeviceContext.h"

namespace orvex {

class ScriptList;

/// Draws page `page` of `document` with the page's top-left corner at the
/// device position (originX, originY): the list, clipped to the list
/// rectangle, then the owner's per-page hook, then the header and the footer
/// elements, each band clipped to its rectangle. The page settings' page
/// index becomes `page` first, so page-number elements show it.
///
/// With DrawAsPage off the list is one endless list: only the horizontal
/// origin applies, `page` is the first row shown, and the bands are drawn
/// without the origin. Clips never widen one the caller has set, and the
/// window origin and clip are put back afterwards.
void DrawPage(ScriptList& document, DeviceContext& dc, int originX, int originY, int page);

} // namespace orvex
