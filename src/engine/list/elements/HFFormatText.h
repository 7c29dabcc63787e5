#pragma once

#include "list/elements/HFText.h"

#include <string>

namespace orvex {

class Notifier;

/// A text element whose shown text is made from a format at every drawing
/// (the date and the page-number elements). The format is what the element
/// loads, saves and hands out; a value sent by name replaces it.
class HFFormatText : public HFText {
public:
    std::string GetText() const override { return format_; }
    void SetText(const std::string& text) override { SetFormat(text); }
    virtual void SetFormat(const std::string& format) { format_ = format; }
    const std::string& Format() const { return format_; }

    /// Background, then the format expanded for this drawing as the text.
    int Draw(DeviceContext& dc, const Papersettings& settings, ElementCache& cache, const Rect& band) const override;
    /// Everything of the text element, and "Format". The date and the
    /// page-number elements load this way.
    int Load(const ScriptSaveObject& node, Notifier& notifier) override;
    /// "Format", then the text element's attributes.
    void SaveAttributes(ScriptSaveObject& node) const override;

protected:
    /// The text to show for one drawing.
    virtual std::string ExpandedText(const Papersettings& settings) const = 0;

private:
    /// "Format".
    static AttributeTable<HFFormatText> FormatAttributes();

    std::string format_;
};

} // namespace orvex
