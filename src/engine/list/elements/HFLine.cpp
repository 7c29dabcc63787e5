#include "list/elements/HFLine.h"

#include "list/settings/Papersettings.h"
#include "script/ScriptSaveObject.h"

namespace orvex {

void HFLine::SetPosition(int left, int top, int right, int bottom)
{
    // The two corners are the two ends of the line: normalising would turn
    // a rising line into a falling one.
    StorePosition(left, top, right, bottom);
}

void HFLine::Save(ScriptSaveObject& parent) const { SaveAs(parent, "HFLine"); }

int HFLine::Draw(DeviceContext& dc, const Papersettings& settings, ElementCache& /*cache*/, const Rect& band) const
{
    if (HiddenOn(dc))
        return 0;
    const Rect r = PageRect(band);
    ScopedPen pen(dc, LinePen(dc));
    dc.MoveTo(settings.ToDevice(r.left, r.top));
    dc.LineTo(settings.ToDevice(r.right, r.bottom));
    return 0;
}

} // namespace orvex
