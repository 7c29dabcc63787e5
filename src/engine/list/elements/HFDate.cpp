#include "list/elements/HFDate.h"

#include "list/elements/DateFormat.h"
#include "list/settings/Papersettings.h"
#include "script/ScriptSaveObject.h"

namespace orvex {

namespace {

std::tm LocalTime(std::time_t time)
{
    std::tm local{};
    localtime_r(&time, &local);
    return local;
}

std::tm LocalNow() { return LocalTime(std::time(nullptr)); }

} // namespace

HFDate::HFDate() : clock_(LocalNow) {}

std::string HFDate::ExpandedText(const Papersettings& settings) const
{
    // A print job shows one time on all its pages, however long it draws
    // them and on however many threads.
    if (const std::optional<std::int64_t> printTime = settings.GetPrintTime())
        return ExpandDateFormat(Format(), LocalTime(static_cast<std::time_t>(*printTime)));
    return ExpandDateFormat(Format(), clock_ ? clock_() : LocalNow());
}

void HFDate::Save(ScriptSaveObject& parent) const { SaveAs(parent, "HFDate"); }

} // namespace orvex
