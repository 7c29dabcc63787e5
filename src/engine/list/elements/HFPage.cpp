/*
 * Expands the page codes of a format from the page index and page count held in the page settings.
 */
#include "list/elements/HFPage.h"

#include "list/settings/Papersettings.h"
#include "script/ScriptSaveObject.h"

namespace orvex {

namespace {

void ReplaceAll(std::string& text, std::string_view code, const std::string& by)
{
    // The search resumes behind the inserted text, so a replacement is never scanned again and the
    // loop ends.
    for (std::size_t at = text.find(code); at != std::string::npos; at = text.find(code, at + by.size()))
        text.replace(at, code.size(), by);
}

} // namespace

std::string HFPage::PageText(const Papersettings& settings) const
{
    std::string text = Format();
    // The index counts from 0: with index 2 and 10 pages, "%C/%M" becomes "3/10".
    ReplaceAll(text, "%C", std::to_string(settings.GetPageIndex() + 1));
    ReplaceAll(text, "%M", std::to_string(settings.GetPageCount()));
    return text;
}

std::string HFPage::ExpandedText(const Papersettings& settings) const { return PageText(settings); }

void HFPage::Save(ScriptSaveObject& parent) const { SaveAs(parent, "HFPage"); }

} // namespace orvex
