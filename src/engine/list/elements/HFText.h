#pragma once

#include "list/elements/HFElement.h"

#include <string>

namespace orvex {

class Notifier;

/// A block of text in the page header or footer, drawn with word wrap into
/// the element rectangle shrunk by its border, left-aligned, centred (style
/// bit 0x10) or right-aligned (0x20). A value sent by name replaces the text.
class HFText : public HFElement {
public:
    /// Bits of the style word that concern the element's text.
    static constexpr int kStyleBold = 0x01;
    static constexpr int kStyleItalic = 0x02;
    static constexpr int kStyleStrikeOut = 0x04;
    static constexpr int kStyleUnderline = 0x08;
    static constexpr int kStyleCentered = 0x10;
    static constexpr int kStyleRight = 0x20;

    static constexpr int kDefaultFontSize = 500;

    int GetFontStyle() const override { return fontStyle_; }
    int GetFontSize() const override { return fontSize_; }
    std::string GetFontName() const override { return fontName_; }
    std::string GetText() const override { return text_; }
    void SetFont(const std::string& face, int size, int style) override;
    void SetText(const std::string& text) override { text_ = text; }
    /// Keyword "HFText", version "1.1". The common attributes and the text
    /// element's.
    int Load(const ScriptSaveObject& node, Notifier& notifier) override;
    void Save(ScriptSaveObject& parent) const override;
    int Draw(DeviceContext& dc, const Papersettings& settings, ElementCache& cache, const Rect& band) const override;
    /// "Font", "Text", "Fontsize", "Fontstyle", then the common block.
    void SaveAttributes(ScriptSaveObject& node) const override;

protected:
    /// "Text", "Font", "Fontsize" (a version "1.0" size is converted by
    /// 6/7) and "Fontstyle".
    static AttributeTable<HFText> TextAttributes();
    /// Draws `text` with the element's font, colour and alignment, without
    /// the background. The date and page elements draw their expanded
    /// format with it.
    void DrawText(DeviceContext& dc, const Papersettings& settings, FontCache& fonts, const Rect& band,
                  const std::string& text) const;
    /// Saves with `keyword` and version "1.1".
    void SaveAs(ScriptSaveObject& parent, const char* keyword) const;

private:
    int fontStyle_ = 0;
    int fontSize_ = kDefaultFontSize;
    std::string fontName_ = "Arial";
    std::string text_;
};

} // namespace orvex
