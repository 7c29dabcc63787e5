#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvex {

class HyphenationWords;
class Notifier;

class DeviceContext;
class FontCache;
class Papersettings;
class ScriptSaveObject;

/// The header cell of one list column: its caption, the field name by which
/// the application fills the column, and the width that the whole column
/// takes. A hidden header makes its column zero wide. The list body owns it
/// and pairs it by position with a ListColumn.
///
/// The layout attributes are plain public fields so that the measuring and
/// drawing code, which lives in files of its own, works on them directly.
class ListHeader {
public:
    struct Size {
        std::int32_t width = 0;
        std::int32_t height = 0;
        bool operator==(const Size&) const = default;
    };

    explicit ListHeader(std::string text = {}, std::string name = {}, std::int32_t imageA = 0,
                        std::int32_t imageB = 0, std::int32_t width = 0, std::int32_t height = 0);
    virtual ~ListHeader() = default;

    ListHeader(const ListHeader&) = delete;
    ListHeader& operator=(const ListHeader&) = delete;

    /// The stored size when visible, (0, 0) when hidden.
    Size GetSize() const;
    /// Only when visible; negative values are stored as 0.
    void SetSize(std::int32_t newWidth, std::int32_t newHeight);
    /// Only when visible.
    void SetHeight(std::int32_t newHeight);

    /// Sets the caption and the two image numbers.
    void SetText(const std::string& caption, std::int32_t imageA, std::int32_t imageB);
    const std::string& GetText() const { return text; }
    std::int32_t GetFontSize() const { return fontSize; }
    void SetWordbreak(bool on) { wordbreak = on; }
    bool IsVisible() const { return visible; }
    void SetVisible(bool on) { visible = on; }

    /// The field name and `fieldName`, both upper-cased, are equal.
    bool MatchesName(std::string_view fieldName) const;

    // Measuring and drawing (ListHeaderPaint.cpp) -------------------------

    /// The height the header needs; the header is only read. A dynamic
    /// height is the caption's height (word-wrapped when `wordbreak`, as
    /// CellTextLayout::BreakCaption breaks it) plus top and bottom padding,
    /// limited to minHeight..maxHeight; a header whose horizontal padding
    /// takes half its width or more needs height 0; otherwise (and when the
    /// device gives no widths) the stored height counts. `requiredWidth`
    /// (layout units) is raised to the caption's widest line plus the
    /// horizontal padding. The caption is measured in layout units
    /// (DeviceContext::GetLayoutCharWidths), the same on every device. A
    /// hidden header needs nothing: none.
    std::optional<std::int32_t> MeasureHeight(DeviceContext& dc, std::uint32_t& requiredWidth) const;

    /// What a column needs for its caption, padding included: `natural` on
    /// one line (each line, where the caption has line breaks) and `floor`
    /// its widest piece that is never broken, below which the caption
    /// would be cut. False, with both at the padding, when the device gives
    /// no widths; a hidden header or one without caption needs the padding.
    bool CaptionWidths(DeviceContext& dc, std::uint32_t& natural, std::uint32_t& floor) const;

    /// Draws the header cell into the rectangle (layout units): background
    /// (none on a printer), caption, and on screen the sort mark (1 a red
    /// triangle pointing down, 2 pointing up, anything else none) at the
    /// top right corner. False when the rectangle or its inner rectangle is
    /// inverted. A hidden header draws nothing and gives true.
    bool Draw(DeviceContext& dc, const Papersettings& settings, FontCache& fonts, int left, int top, int right,
              int bottom, int sortMark) const;

    /// Appends a "ListHeader" object of version "1.1" to `parent`.
    void Save(ScriptSaveObject& parent) const;
    /// Reads the attributes of a "ListHeader" object: 0, or 3 for an
    /// attribute with the wrong number of values (traced, reading stops
    /// there). A "Fontsize" of version "1.0" is converted by 6/7.
    int Load(const ScriptSaveObject& node, Notifier& notifier);

    // Layout attributes, with the attribute names they are stored under.
    bool visible = true;                                ///< "Visible"
    bool wordbreak = false;                             ///< "Wordbreak"
    std::uint32_t fgColor = 0x000000;                   ///< "FgColor", red in bits 0-7
    std::uint32_t bkColor = 0xFFFFFF;                   ///< "BkColor", white = no background
    std::int32_t maxHeight = 50000;                     ///< "MinMaxHeight", value 2
    std::int32_t minHeight = 1000;                      ///< "MinMaxHeight", value 1
    std::int32_t fontStyle = 0;                         ///< "Fontstyle", style word
    std::int32_t fontSize = 500;                        ///< "Fontsize", em height in layout units
    std::string fontName = "Arial";                     ///< "Fontname"
    std::array<std::int32_t, 4> border{100, 0, 100, 100}; ///< "Border": left, top, right, bottom
    std::string text;                                   ///< "Text": the caption
    std::string name;                                   ///< "Name": the field name
    std::array<std::int32_t, 2> images{0, 0};           ///< "Images": kept, not drawn
    std::int32_t width = 0;                             ///< "Size", value 1: also the column's width
    /// The list's hyphenation word list, at whose points a wrapped caption
    /// may break too; null (no hyphenation) for a header used on its own.
    /// Not owned, not saved.
    const HyphenationWords* hyphenation = nullptr;
    std::int32_t height = 0;                            ///< "Size", value 2
    bool heightDynamic = true;                          ///< "HeightDynamic"
};

} // namespace orvex
