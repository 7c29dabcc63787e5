#pragma once

#include "list/elements/HFFormatText.h"

#include <string>

namespace orvex {

/// A text showing the page number: at every drawing the format is copied
/// into the text with each "%C" replaced by the current page (1-based) and
/// each "%M" by the page count of the page settings. A value sent by name
/// replaces the format.
class HFPage : public HFFormatText {
public:
    /// Keyword "HFPage", version "1.1".
    void Save(ScriptSaveObject& parent) const override;

    /// The format with the page codes replaced for `settings`.
    std::string PageText(const Papersettings& settings) const;

protected:
    std::string ExpandedText(const Papersettings& settings) const override;
};

} // namespace orvex
