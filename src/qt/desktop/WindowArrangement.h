#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

namespace orvex::app {

/// "Überlappend" for `count` windows in a document area of `area`, `step`
/// pixels (a title bar with its frame) between one window and the next: each
/// window a step further down and right, all of one size, as large as the
/// area allows while most of each stays in view. As many steps as leave each
/// window two thirds of the area's shorter side; a longer cascade starts
/// again at the top left. The geometries in the windows' order.
std::vector<QRect> CascadeGeometries(QSize area, int count, int step);

/// "Symbole anordnen" for minimised windows of `sizes` in a document area of
/// `area`: in a row along the bottom, in the given order, a window that
/// would reach past the right edge starting a new row above. The top left
/// corner of each window.
std::vector<QPoint> IconPositions(QSize area, const std::vector<QSize>& sizes);

} // namespace orvex::app
