#include "list/elements/HFDate.h"

#include "list/elements/DateFormat.h"
#include "list/settings/Papersettings.h"
#include "script/ScriptSaveObject.h"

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

std::string HFDate::ExpandedText(const Papersettings&) const
{
    return ExpandDateFormat(Format(), clock_ ? clock_() : LocalNow());
}

void HFDate::Save(ScriptSaveObject& parent) const { SaveAs(parent, "HFDate"); }

} // namespace orvex
