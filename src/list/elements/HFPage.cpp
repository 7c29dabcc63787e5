/*
 * Draws a text element that shows page numbers. PageText fills in the codes of the format for the
 * page being drawn, Draw stores the result as the inherited text, and the base class paints it.
 * The format itself stays untouched, so the next page starts from the codes again.
 */
#include "HFPage.h"

#include "Papersettings.h"
#include "ScriptSaveObject.h"

namespace orvex {

namespace {

// The search resumes behind the inserted text, so a replacement is not searched again. The code
// must not be empty, as it would match everywhere and the loop would not end.
void ReplaceAll(std::string& text, std::string_view code, const std::string& by)
{
    for (std::size_t at = text.find(code); at != std::string::npos; at = text.find(code, at + by.size()))
        text.replace(at, code.size(), by);
}

} // namespace

// With the format "%C/%M", page index 2 and 12 pages the result is "3/12".
std::string HFPage::PageText(const Papersettings& settings) const
{
    std::string text = format_;
    ReplaceAll(text, "%C", std::to_string(settings.GetPageIndex() + 1));
    ReplaceAll(text, "%M", std::to_string(settings.GetPageCount()));
    return text;
}

int HFPage::Draw(DeviceContext& dc, const Papersettings& settings, const Rect& band)
{
    if (HiddenOn(dc))
        return 0;
    DrawBackground(dc, settings, band);
    HFText::SetText(PageText(settings));
    DrawText(dc, settings, band);
    return 0;
}

int HFPage::Load(const ScriptSaveObject& node) { return LoadAttributes(node); }

void HFPage::Save(ScriptSaveObject& parent) const { SaveAs(parent, "HFPage"); }

int HFPage::LoadAttribute(const ScriptSaveAttribute& a, const ScriptSaveObject& owner)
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

void HFPage::SaveAttributes(ScriptSaveObject& node) const
{
    node.AddAttribute(std::make_unique<ScriptSaveAttribute>("Format")).AddValue(format_);
    HFText::SaveAttributes(node);
}

} // namespace orvex
