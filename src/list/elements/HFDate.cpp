/*
 * Draws a text element whose content is the time, expanded from a format. Each drawing overwrites
 * the inherited text with the expanded format and lets the base class lay it out, so that text is
 * only the result of the latest drawing. Loading and saving extend the text element's attributes
 * by the format.
 */
#include "HFDate.h"

#include "DateFormat.h"
#include "Papersettings.h"
#include "ScriptSaveObject.h"

namespace orvex {

namespace {

std::tm LocalNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

} // namespace

HFDate::HFDate() : clock_(LocalNow) {}

int HFDate::Draw(DeviceContext& dc, const Papersettings& settings, const Rect& band)
{
    if (HiddenOn(dc))
        return 0;
    DrawBackground(dc, settings, band);
    // The call is qualified because this class's own SetText would replace the format. An empty
    // clock falls back to local time.
    HFText::SetText(ExpandDateFormat(format_, clock_ ? clock_() : LocalNow()));
    DrawText(dc, settings, band);
    return 0;
}

int HFDate::Load(const ScriptSaveObject& node) { return LoadAttributes(node); }

void HFDate::Save(ScriptSaveObject& parent) const { SaveAs(parent, "HFDate"); }

int HFDate::LoadAttribute(const ScriptSaveAttribute& a, const ScriptSaveObject& owner)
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

void HFDate::SaveAttributes(ScriptSaveObject& node) const
{
    node.AddAttribute(std::make_unique<ScriptSaveAttribute>("Format")).AddValue(format_);
    HFText::SaveAttributes(node);
}

} // namespace orvex
