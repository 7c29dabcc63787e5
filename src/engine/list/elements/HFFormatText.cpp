/*
 * Draws and stores text elements whose shown text is computed from a format. Draw asks the derived
 * class for ExpandedText on each call and hands the result to the text element's DrawText, so the
 * stored format is never overwritten by its expansion.
 */
#include "list/elements/HFFormatText.h"

namespace orvex {

int HFFormatText::Draw(DeviceContext& dc, const Papersettings& settings, ElementCache& cache, const Rect& band) const
{
    // Leaving here also spares expanding the format for an element that stays off the paper.
    if (HiddenOn(dc))
        return 0;
    DrawBackground(dc, settings, band);
    DrawText(dc, settings, cache.fonts, band, ExpandedText(settings));
    return 0;
}

AttributeTable<HFFormatText> HFFormatText::FormatAttributes()
{
    static constexpr AttributeRule<HFFormatText> kRules[] = {
        {"Format", 1,
         [](HFFormatText& e, const ScriptSaveAttribute& a, const ScriptSaveObject&) { e.format_ = a.GetValue(0); }},
    };
    return kRules;
}

int HFFormatText::Load(const ScriptSaveObject& node, Notifier& notifier)
{
    return ReadAttributes(*this, node, notifier, ElementAttributes(), TextAttributes(), FormatAttributes());
}

void HFFormatText::SaveAttributes(ScriptSaveObject& node) const
{
    AddText(node, "Format", format_);
    HFText::SaveAttributes(node);
}

} // namespace orvex
