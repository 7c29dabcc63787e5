/*
 * Provides an image-backed device for measuring without a window, and a page-width zoom computed
 * for the same client size.
 */
#include "app/VirtualScreen.h"

#include "list/model/ScriptList.h"
#include "list/settings/Papersettings.h"
#include "list/view/PageViewGeometry.h"

#include <optional>

namespace orvex::app {

// Relies on the declaration order of the members: the painter needs the image, the device the
// painter, and destruction runs in reverse.
VirtualScreen::VirtualScreen()
    : image_(Width(), Height(), QImage::Format_RGB32), painter_(&image_), device_(painter_)
{
}

int VirtualScreen::Width() { return kInitialClientWidth; }

int VirtualScreen::Height() { return kInitialClientHeight; }

void VirtualScreen::ZoomPageWidth(ScriptList& layout)
{
    Papersettings settings;
    layout.GetPageSettings(settings);
    const std::optional<double> scale =
        PageViewGeometry(settings, PageGaps{}, Width(), Height(), 0, 0).PageWidthScale();
    // Without a scale the layout keeps its settings unchanged.
    if (!scale)
        return;
    settings.SetScale(*scale, *scale);
    layout.SetPageSettings(settings);
}

} // namespace orvex::app
