/*
 * Loads, saves and draws a text with its font, on top of the base element's attributes. Derived
 * elements set the text anew and then call DrawText, which fits it between the borders and paints
 * it with a font from a shared cache. They also reuse SaveAs, which differs between them only by
 * keyword.
 */
#include "list/elements/HFText.h"

#include "list/elements/FontCache.h"

#include "list/settings/Papersettings.h"
#include "script/ScriptSaveObject.h"

namespace orvex {

void HFText::SetFont(const std::string& face, int size, int style)
{
    fontName_ = face;
    fontSize_ = size;
    fontStyle_ = style;
}

int HFText::Load(const ScriptSaveObject& node) { return LoadAttributes(node); }

// SaveAttributes is virtual, so the node receives the attributes of the actual class. The version
// must not be "1.0", or loading would scale the font size down again.
void HFText::SaveAs(ScriptSaveObject& parent, const char* keyword) const
{
    auto node = std::make_unique<ScriptSaveObject>(keyword, "1.1");
    SaveAttributes(*node);
    parent.AddObject(std::move(node));
}

void HFText::Save(ScriptSaveObject& parent) const { SaveAs(parent, "HFText"); }

// The base class reads first, and its error ends the call before a name is tested here.
int HFText::LoadAttribute(const ScriptSaveAttribute& a, const ScriptSaveObject& owner)
{
    if (int r = HFElement::LoadAttribute(a, owner))
        return r;
    if (a.IsName("Text")) {
        if (int r = CheckValueCount(a, 1))
            return r;
        text_ = a.GetValue(0);
    } else if (a.IsName("Font")) {
        if (int r = CheckValueCount(a, 1))
            return r;
        fontName_ = a.GetValue(0);
    } else if (a.IsName("Fontsize")) {
        if (int r = CheckValueCount(a, 1))
            return r;
        // The conversion below truncates: a stored 14 becomes 12 and a stored 10 becomes 8.
        fontSize_ = a.GetInt(0);
        // Version 1.0 layouts gave the size in a unit 7/6 of today's.
        if (owner.GetVersion() == "1.0")
            fontSize_ = fontSize_ * 6 / 7;
    } else if (a.IsName("Fontstyle")) {
        if (int r = CheckValueCount(a, 1))
            return r;
        fontStyle_ = a.GetInt(0);
    }
    return 0;
}

void HFText::SaveAttributes(ScriptSaveObject& node) const
{
    node.AddAttribute(std::make_unique<ScriptSaveAttribute>("Font")).AddValue(fontName_);
    node.AddAttribute(std::make_unique<ScriptSaveAttribute>("Text")).AddValue(text_);
    node.AddAttribute(std::make_unique<ScriptSaveAttribute>("Fontsize")).AddInt(fontSize_);
    node.AddAttribute(std::make_unique<ScriptSaveAttribute>("Fontstyle")).AddInt(fontStyle_);
    HFElement::SaveAttributes(node);
}

int HFText::Draw(DeviceContext& dc, const Papersettings& settings, const Rect& band)
{
    if (HiddenOn(dc))
        return 0;
    DrawBackground(dc, settings, band);
    DrawText(dc, settings, band);
    return 0;
}

FontCache& HFText::ElementFonts()
{
    // One cache for every text-drawing element of every layout: elements
    // are drawn one after the other on the user-interface thread, and the
    // fonts it holds are descriptions any device can select.
    static FontCache cache;
    return cache;
}

// Calls from derived classes arrive with the background already filled, so this paints the text
// alone.
void HFText::DrawText(DeviceContext& dc, const Papersettings& settings, const Rect& band) const
{
    if (HiddenOn(dc))
        return;
    ScopedTextStyle style(dc, GetFgColor(), BackgroundMode::Transparent);
    FontPtr font = ElementFonts().GetFont(dc, fontName_, fontSize_, fontStyle_, settings);
    // Without a font nothing is drawn, but Draw still reports 0.
    if (!font)
        return;

    // Borders are taken off in page units, before the conversion to device units. For a page
    // rectangle from 100 to 300 with left and right borders of 5, the text runs from 105 to 295.
    const Rect page = PageRect(band);
    const Rect& b = GetBorder();
    const Rect inner = settings.RectToDevice(page.left + b.left, page.top + b.top, page.right - b.right,
                                             page.bottom - b.bottom);
    unsigned flags = kTextWordBreak | kTextNoPrefix;
    // Centred wins when both style bits are set; with neither, no alignment flag is added.
    if (fontStyle_ & kStyleCentered)
        flags |= kTextCenter;
    else if (fontStyle_ & kStyleRight)
        flags |= kTextRight;

    // The font is moved in, so the local pointer must not be used afterwards. This object and the
    // text style are named locals so that they last until the text is drawn.
    ScopedFont selected(dc, std::move(font));
    dc.DrawFormattedText(text_, inner, flags);
}

} // namespace orvex
