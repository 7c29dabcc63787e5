/*
 * Draws a text element whose content is computed from a format and the page settings at each
 * drawing. The expansion goes into the inherited text, which the base class then draws and also
 * saves beside the format.
 */
#include "list/elements/HFFormatText.h"

#include "script/ScriptSaveObject.h"

namespace orvex {

int HFFormatText::Draw(DeviceContext& dc, const Papersettings& settings, const Rect& band)
{
    if (HiddenOn(dc))
        return 0;
    DrawBackground(dc, settings, band);
    // The text must be set before DrawText, which reads only the inherited text and knows nothing
    // of the format.
    HFText::SetText(ExpandedText(settings));
    DrawText(dc, settings, band);
    return 0;
}

int HFFormatText::LoadAttribute(const ScriptSaveAttribute& a, const ScriptSaveObject& owner)
{
    if (int r = HFText::LoadAttribute(a, owner))
        return r;
    if (a.IsName("Format")) {
        if (int r = CheckValueCount(a, 1))
            return r;
        format_ = a.GetValue(0);
    }
    return 0;
}

void HFFormatText::SaveAttributes(ScriptSaveObject& node) const
{
    node.AddAttribute(std::make_unique<ScriptSaveAttribute>("Format")).AddValue(format_);
    HFText::SaveAttributes(node);
}

} // namespace orvex
