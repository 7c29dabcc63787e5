#pragma once

#include "HFText.h"

#include <ctime>
#include <functional>
#include <string>

namespace orvex {

/// A text showing the current date and time by a format of date codes
/// (see ExpandDateFormat). The format is expanded anew at every drawing, so
/// a printout shows the time of printing. A value sent by name replaces the
/// format.
class HFDate : public HFText {
public:
    /// Where the element takes its time from; the local time of the machine
    /// unless a caller sets another one.
    using Clock = std::function<std::tm()>;

    HFDate();

    std::string GetText() const override { return format_; }
    void SetText(const std::string& text) override { SetFormat(text); }
    virtual void SetFormat(const std::string& format) { format_ = format; }
    /// Keyword "HFDate", version "1.1".
    int Load(const ScriptSaveObject& node) override;
    void Save(ScriptSaveObject& parent) const override;
    int Draw(DeviceContext& dc, const Papersettings& settings, const Rect& band) override;
    /// Everything of the text element, then "Format".
    int LoadAttribute(const ScriptSaveAttribute& attribute, const ScriptSaveObject& owner) override;
    /// "Format", then the text element's attributes.
    void SaveAttributes(ScriptSaveObject& node) const override;

    void SetClock(Clock clock) { clock_ = std::move(clock); }

private:
    std::string format_;
    Clock clock_;
};

} // namespace orvex
