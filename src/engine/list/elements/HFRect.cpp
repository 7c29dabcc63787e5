/*
 * Draws a rectangle outline and provides the pen, loading and saving that the line element shares.
 * The stored line size is turned into a device width only when a pen is made, so one element suits
 * both screen and printer.
 */
#include "list/elements/HFRect.h"

#include "list/settings/Papersettings.h"

#include <algorithm>

namespace orvex {

int LineWidth(const DeviceContext& dc, int lineSize)
{
    if (!dc.IsPrinting())
        return std::max(lineSize, 1);
    // Sizes of 1 or less give 0 here and are raised to the minimum of 3; size 2 gives 12 and size
    // 3 gives 18.
    return std::max(lineSize > 1 ? lineSize * 6 : 0, kThinnestPrintedLine);
}

Pen HFRect::LinePen(const DeviceContext& dc) const { return Pen{LineWidth(dc, lineSize_), GetFgColor()}; }

AttributeTable<HFRect> HFRect::RectAttributes()
{
    static constexpr AttributeRule<HFRect> kRules[] = {
        {"Linesize", 1,
         [](HFRect& e, const ScriptSaveAttribute& a, const ScriptSaveObject&) { e.lineSize_ = a.GetInt(0); }},
    };
    return kRules;
}

int HFRect::Load(const ScriptSaveObject& node, Notifier& notifier)
{
    return ReadAttributes(*this, node, notifier, ElementAttributes(), RectAttributes());
}

void HFRect::SaveAs(ScriptSaveObject& parent, const char* keyword) const
{
    auto node = std::make_unique<ScriptSaveObject>(keyword, "1.0");
    // The call is virtual, so a derived kind's own attributes would reach the node as well.
    SaveAttributes(*node);
    parent.AddObject(std::move(node));
}

void HFRect::Save(ScriptSaveObject& parent) const { SaveAs(parent, "HFRect"); }

int HFRect::Draw(DeviceContext& dc, const Papersettings& settings, ElementCache& /*cache*/, const Rect& band) const
{
    if (HiddenOn(dc))
        return 0;
    DrawBackground(dc, settings, band);
    // The corners are converted once and reused, so the outline follows the same device rectangle
    // as the background.
    const Rect r = settings.RectToDevice(PageRect(band));
    ScopedPen pen(dc, LinePen(dc));
    dc.MoveTo(Point{r.left, r.top});
    dc.LineTo(Point{r.right, r.top});
    dc.LineTo(Point{r.right, r.bottom});
    dc.LineTo(Point{r.left, r.bottom});
    dc.LineTo(Point{r.left, r.top});
    return 0;
}

void HFRect::SaveAttributes(ScriptSaveObject& node) const
{
    AddInts(node, "Linesize", {lineSize_});
    HFElement::SaveAttributes(node);
}

} // namespace orvex
