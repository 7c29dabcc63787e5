#pragma once

#include <QImage>

namespace orvex {

class ScriptList;

/// Renders page `page` (0-based) of `document` as the screen shows it, at
/// `scale` layout units per pixel, into a white image of the page's size.
/// The page count shown by page-number elements is the screen's estimate.
/// The document is only read: the image has a page layout of its own. A
/// scale that is not positive gives a null image.
QImage RenderPageImage(const ScriptList& document, int page, double scale);

} // namespace orvex
