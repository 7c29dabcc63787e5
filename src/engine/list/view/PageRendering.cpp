#include "list/view/PageRendering.h"

#include "list/model/ScriptList.h"
#include "list/settings/Papersettings.h"
#include "list/view/ListRendering.h"
#include "platform/Geometry.h"

#include <optional>

namespace orvex {

namespace {

// A band's clip in device coordinates, its right and bottom edges one pixel
// further so that frame lines drawn on them stay visible.
Rect BandClip(const DeviceContext& dc, const Papersettings& settings, const Rect& band)
{
    Rect clip = dc.LogicalToDevice(settings.RectToDevice(band));
    clip.right = ClampToInt(static_cast<long long>(clip.right) + 1);
    clip.bottom = ClampToInt(static_cast<long long>(clip.bottom) + 1);
    return clip;
}

void DrawElements(DeviceContext& dc, Papersettings& settings, FontCache& fonts,
                  const ScriptList::Elements& elements, const Rect& band)
{
    ScopedClip clip(dc, BandClip(dc, settings, band), /*intersect=*/true);
    for (const auto& element : elements) {
        element->Draw(dc, settings, fonts, band);
    }
}

} // namespace

void DrawPage(ScriptList& document, DeviceContext& dc, int originX, int originY, int page)
{
    Papersettings& settings = document.PageSettings();
    settings.SetPageIndex(page);
    const bool asPages = settings.GetDrawAsPage();
    const Point previousOrigin = dc.SetWindowOrigin(asPages ? Point{-originX, -originY} : Point{-originX, 0});
    const BandRects bands = document.GetBandRects();

    {
        std::optional<ScopedClip> clip;
        if (asPages) {
            clip.emplace(dc, BandClip(dc, settings, bands.list), /*intersect=*/true);
        }
        if (!bands.list.IsEmpty()) {
            DrawList(document.GetList(), dc, page, bands.list);
        }
    }
    if (!asPages) {
        dc.SetWindowOrigin(previousOrigin);
    }

    if (ScriptList::Owner* owner = document.GetOwner()) {
        owner->OnDrawPage(dc, page);
    }
    if (settings.GetHeaderEnable() && !bands.header.IsEmpty()) {
        DrawElements(dc, settings, document.ElementFonts(), document.HeaderElements(), bands.header);
    }
    if (settings.GetFooterEnable() && !bands.footer.IsEmpty()) {
        DrawElements(dc, settings, document.ElementFonts(), document.FooterElements(), bands.footer);
    }
    dc.SetWindowOrigin(previousOrigin);
}

} // namespace orvex
