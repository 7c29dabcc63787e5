#include "list/elements/HFFormatText.h"

namespace orvex {

int HFFormatText::Draw(DeviceContext& dc, const Papersettings& settings, FontCache& fonts, const Rect& band)
{
    if (HiddenOn(dc))
        return 0;
    DrawBackground(dc, settings, band);
    HFText::SetText(ExpandedText(settings));
    DrawText(dc, settings, fonts, band);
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
