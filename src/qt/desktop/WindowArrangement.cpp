/*
 * Works out where document windows and minimised windows go, as plain geometry that moves no
 * window itself.
 */
#include "qt/desktop/WindowArrangement.h"

#include <algorithm>

namespace orvex::app {

std::vector<QRect> CascadeGeometries(QSize area, int count, int step)
{
    std::vector<QRect> geometries;
    if (count <= 0)
        return geometries;
    step = std::max(1, step);
    // With an area of 900 × 600 and a step of 30, 600 / 3 / 30 + 1 gives 7 places, so each window
    // is 720 × 420.
    const int fitting = std::max(1, std::min(area.width(), area.height()) / 3 / step + 1);
    const int places = std::min(count, fitting);
    const QSize size(std::max(1, area.width() - (places - 1) * step), std::max(1, area.height() - (places - 1) * step));
    for (int i = 0; i < count; ++i) {
        const int place = i % places;
        geometries.emplace_back(QPoint(place * step, place * step), size);
    }
    return geometries;
}

std::vector<QPoint> IconPositions(QSize area, const std::vector<QSize>& sizes)
{
    std::vector<QPoint> positions;
    int x = 0;
    int y = area.height();
    for (const QSize& size : sizes) {
        // At x = 0 a window wider than the area stays put, since a new row would not help.
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            y -= size.height();
        }
        positions.emplace_back(x, y - size.height());
        x += size.width();
    }
    return positions;
}

} // namespace orvex::app
