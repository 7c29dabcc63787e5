/*
 * Holds a text with its font and draws it, word-wrapped, inside the padded element rectangle. Draw
 * paints the background and then calls DrawText, which takes the string as a parameter so that the
 * format elements can pass an expanded text instead of the stored one. Saving follows the same
 * pattern: SaveAs builds the node for any keyword.
 */
#include "list/elements/HFText.h"

#include "list/elements/FontCache.h"

#include "list/settings/Papersettings.h"

namespace orvex {

void HFText::SetFont(const std::string& face, int size, int style)
{
    fontName_ = face;
    fontSize_ = size;
    fontStyle_ = style;
}

AttributeTable<HFText> HFText::TextAttributes()
{
    using A = ScriptSaveAttribute;
    using O = ScriptSaveObject;
    // The font size rule also needs the node, because the conversion of the size depends on the
    // node's version.
    static constexpr AttributeRule<HFText> kRules[] = {
        {"Text", 1, [](HFText& e, const A& a, const O&) { e.text_ = a.GetValue(0); }},
        {"Font", 1, [](HFText& e, const A& a, const O&) { e.fontName_ = a.GetValue(0); }},
        {"Fontsize", 1, [](HFText& e, const A& a, const O& node) { e.fontSize_ = ReadFontSize(a, node); }},
        {"Fontstyle", 1, [](HFText& e, const A& a, const O&) { e.fontStyle_ = a.GetInt(0); }},
    };
    return kRules;
}

int HFText::Load(const ScriptSaveObject& node, Notifier& notifier)
{
    return ReadAttributes(*this, node, notifier, ElementAttributes(), TextAttributes());
}

void HFText::SaveAs(ScriptSaveObject& parent, const char* keyword) const
{
    // The version must stay above "1.0", or the size written here would be scaled by 6/7 on the
    // next load.
    auto node = std::make_unique<ScriptSaveObject>(keyword, "1.1");
    // Being virtual, this also writes the "Format" of the date and page elements.
    SaveAttributes(*node);
    parent.AddObject(std::move(node));
}

void HFText::Save(ScriptSaveObject& parent) const { SaveAs(parent, "HFText"); }

void HFText::SaveAttributes(ScriptSaveObject& node) const
{
    AddText(node, "Font", fontName_);
    AddText(node, "Text", text_);
    AddInts(node, "Fontsize", {fontSize_});
    AddInts(node, "Fontstyle", {fontStyle_});
    HFElement::SaveAttributes(node);
}

int HFText::Draw(DeviceContext& dc, const Papersettings& settings, ElementCache& cache, const Rect& band) const
{
    if (HiddenOn(dc))
        return 0;
    DrawBackground(dc, settings, band);
    DrawText(dc, settings, cache.fonts, band, text_);
    return 0;
}

void HFText::DrawText(DeviceContext& dc, const Papersettings& settings, FontCache& fonts, const Rect& band,
                      const std::string& text) const
{
    if (HiddenOn(dc))
        return;
    // The transparent mode keeps the background painted before the text visible between the
    // letters.
    ScopedTextStyle style(dc, GetFgColor(), BackgroundMode::Transparent);
    FontPtr font = fonts.GetFont(dc, fontName_, fontSize_, fontStyle_, settings);
    // Without a font the text is left out; a background painted earlier remains.
    if (!font)
        return;

    const Rect page = PageRect(band);
    const Rect& b = GetBorder();
    // Padding is taken off in layout units, before the conversion to device pixels: a page
    // rectangle from 100 to 500 with borders 10 and 20 leaves 110 to 480.
    const Rect inner = settings.RectToDevice(page.left + b.left, page.top + b.top, page.right - b.right,
                                             page.bottom - b.bottom);
    unsigned flags = kTextWordBreak | kTextNoPrefix;
    // Centring wins when both alignment bits are set, so style 0x30 is centred.
    if (fontStyle_ & kStyleCentered)
        flags |= kTextCenter;
    else if (fontStyle_ & kStyleRight)
        flags |= kTextRight;

    ScopedFont selected(dc, std::move(font));
    dc.DrawFormattedText(text, inner, flags);
}

} // namespace orvex
