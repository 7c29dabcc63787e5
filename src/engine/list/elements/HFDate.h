#pragma once

#include "list/elements/HFFormatText.h"

#include <ctime>
#include <functional>
#include <string>

namespace orvex {

/// A text showing the current date and time by a format of date codes
/// (see ExpandDateFormat). On the paper of a print job it shows the time the
/// job began (Papersettings::GetPrintTime), the same on every page;
/// elsewhere the format is expanded anew at every drawing. A value sent by
/// name replaces the format.
class HFDate : public HFFormatText {
public:
    /// Where the element takes its time from; the local time of the machine
    /// unless a caller sets another one.
    using Clock = std::function<std::tm()>;

    HFDate();

    /// Keyword "HFDate", version "1.1".
    void Save(ScriptSaveObject& parent) const override;

    void SetClock(Clock clock) { clock_ = std::move(clock); }

protected:
    std::string ExpandedText(const Papersettings& settings) const override;

private:
    Clock clock_;
};

} // namespace orvex
