#pragma once

#include "HFText.h"

#include <string>

namespace orvex {

/// A text showing the page number: at every drawing the format is copied
/// into the text with each "%C" replaced by the current page (1-based) and
/// each "%M" by the page count of the page settings. A value sent by name
/// replaces the format.
class HFPage : public HFText {
public:
    std::string GetText() const override { return format_; }
    void SetText(const std::string& text) override { format_ = text; }
    /// Keyword "HFPage", version "1.1".
    int Load(const ScriptSaveObject& node) override;
    void Save(ScriptSaveObject& parent) const override;
    int Draw(DeviceContext& dc, const Papersettings& settings, const Rect& band) override;
    /// Everything of the text element, then "Format".
    int LoadAttribute(const ScriptSaveAttribute& attribute, const ScriptSaveObject& owner) override;
    /// "Format", then the text element's attributes.
    void SaveAttributes(ScriptSaveObject& node) const override;

    /// The format with the page codes replaced for `settings`.
    std::string PageText(const Papersettings& settings) const;

private:
    std::string format_;
};

} // namespace orvex
