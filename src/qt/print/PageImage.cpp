/*
 * Draws one page into an image in memory: it scales a fresh layout, sizes the image from the
 * zoomed paper, estimates the pages and draws the wanted one.
 */
#include "qt/print/PageImage.h"

#include "list/model/ScriptList.h"
#include "list/settings/Papersettings.h"
#include "list/view/PageLayout.h"
#include "list/view/PageRendering.h"
#include "list/view/Pagination.h"
#include "qt/device/QtDeviceContext.h"

#include <QPainter>

namespace orvex {

QImage RenderPageImage(const ScriptList& document, int page, double scale)
{
    // The negated comparison also refuses NaN, for which scale <= 0 would be false.
    if (!(scale > 0)) {
        return {};
    }
    PageLayout layout(document.PageSettings());
    layout.SetScale(scale, scale);
    const Papersettings& zoomed = layout.Paper();
    const Point size = zoomed.ToDevice(zoomed.GetPageWidth(), zoomed.GetPageHeight());
    if (size.x <= 0 || size.y <= 0) {
        return {};
    }
    QImage image(size.x, size.y, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The block ends the painter before the image is returned.
        QPainter painter(&image);
        QtDeviceContext dc(painter);
        EstimatePages(document, layout, dc);
        DrawPage(document, layout, dc, 0, 0, page);
    }
    return image;
}

} // namespace orvex
