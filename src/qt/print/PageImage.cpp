#include "qt/print/PageImage.h"

#include "list/model/ScriptList.h"
#include "list/settings/Papersettings.h"
#include "list/view/PageRendering.h"
#include "list/view/Pagination.h"
#include "qt/device/QtDeviceContext.h"

#include <QPainter>

namespace orvex {

QImage RenderPageImage(ScriptList& document, int page, double scale)
{
    if (!(scale > 0)) {
        return {};
    }
    Papersettings saved;
    document.GetPageSettings(saved);
    Papersettings zoomed;
    document.GetPageSettings(zoomed);
    zoomed.SetScale(scale, scale);
    const Point size = zoomed.ToDevice(zoomed.GetPageWidth(), zoomed.GetPageHeight());
    if (size.x <= 0 || size.y <= 0) {
        return {};
    }
    document.SetPageSettings(zoomed);

    QImage image(size.x, size.y, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QtDeviceContext dc(painter);
        EstimatePages(document, dc);
        DrawPage(document, dc, 0, 0, page);
    }
    // The pagination stays that of the image's scale; the next drawing at
    // the restored scale computes its own.
    document.SetPageSettings(saved);
    return image;
}

} // namespace orvex
