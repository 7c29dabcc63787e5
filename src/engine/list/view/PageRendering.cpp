/*
 * Draws one page by shifting the window origin to the page's corner, drawing the list and then the
 * header and footer elements, each under a clip of its own, and putting the origin back. The order
 * matters: clips are computed from the origin in force, and the list's clip has to end before the
 * bands are drawn.
 */
#include "list/view/PageRendering.h"

#include "list/model/ScriptList.h"
#include "list/settings/Papersettings.h"
#include "list/view/ListRendering.h"
#include "list/view/PageLayout.h"
#include "platform/Geometry.h"

#include <optional>

namespace orvex {

namespace {

// A band's clip in device coordinates, its right and bottom edges one pixel
// further so that frame lines drawn on them stay visible.
Rect BandClip(const DeviceContext& dc, const Papersettings& settings, const Rect& band)
{
    // Zoom first, then the window origin, so the origin must already be set when this is called.
    Rect clip = dc.LogicalToDevice(settings.RectToDevice(band));
    clip.right = ClampToInt(static_cast<long long>(clip.right) + 1);
    clip.bottom = ClampToInt(static_cast<long long>(clip.bottom) + 1);
    return clip;
}

void DrawElements(DeviceContext& dc, const Papersettings& settings, ElementCache& cache,
                  const ScriptList::Elements& elements, const Rect& band)
{
    ScopedClip clip(dc, BandClip(dc, settings, band), /*intersect=*/true);
    for (const auto& element : elements) {
        element->Draw(dc, settings, cache, band);
    }
}

} // namespace

void DrawPage(const ScriptList& document, PageLayout& layout, DeviceContext& dc, int originX, int originY,
              int page)
{
    // `settings` below refers to this same object, so the elements see the new index.
    layout.paper_.SetPageIndex(page);
    const Papersettings& settings = layout.Paper();
    const bool asPages = settings.GetDrawAsPage();
    // The sign is turned because a window origin of -40 puts logical 0 at device pixel 40.
    const Point previousOrigin = dc.SetWindowOrigin(asPages ? Point{-originX, -originY} : Point{-originX, 0});
    const BandRects bands = settings.GetBandRects(document.GetList().VisibleColumnsWidth());

    {
        // Optional because list mode sets no clip. The enclosing block ends it before the bands:
        // intersected with the list's clip, theirs would leave nothing of a band outside the list.
        std::optional<ScopedClip> clip;
        if (asPages) {
            clip.emplace(dc, BandClip(dc, settings, bands.list), /*intersect=*/true);
        }
        if (!bands.list.IsEmpty()) {
            DrawList(document.GetList(), layout, dc, page, bands.list);
        }
    }
    if (!asPages) {
        dc.SetWindowOrigin(previousOrigin);
    }

    if (settings.GetHeaderEnable() && !bands.header.IsEmpty()) {
        DrawElements(dc, settings, layout.Elements(), document.HeaderElements(), bands.header);
    }
    if (settings.GetFooterEnable() && !bands.footer.IsEmpty()) {
        DrawElements(dc, settings, layout.Elements(), document.FooterElements(), bands.footer);
    }
    dc.SetWindowOrigin(previousOrigin);
}

} // namespace orvex
