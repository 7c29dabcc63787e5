#pragma once

#include "platform/DeviceContext.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orvex::test {

/// A device context with fixed, known metrics that draws nothing and logs
/// every call with its arguments and the drawing state in force, so tests can
/// assert positions, clip rectangles, pens and colours exactly.
///
/// Metrics: every code point is `DefaultCharWidth()` pixels wide (10 unless
/// set) except those given their own width with SetCharWidth; widths do not
/// depend on the font. A font's line height is its em height plus
/// `Leading()` (0 unless set), its ascent four fifths of the em height.
/// Formatted text is laid out as the real devices do: lines at line breaks,
/// with kTextWordBreak also at blanks (a word wider than the rectangle runs
/// over), aligned left, centred (integer halving) or right.
///
/// Shaped runs: a run's layout width is the sum of its characters' widths
/// unless SetRunWidth gave that text a width of its own (as shaping joins
/// letters into narrower forms). DrawRun places the characters over the
/// run's width in proportion to their widths, a right-to-left run from the
/// right, so that Glyphs and GlyphLines show them where they appear.
class TestDevice : public orvex::DeviceContext {
public:
    enum class Op {
        SetWindowOrigin,
        SetViewportOrigin,
        SetClipRect,
        RemoveClip,
        MakeFont,
        SelectFont,
        GetCharWidths,
        GetFontMetrics,
        SetTextColor,
        SetBackgroundMode,
        SetBackgroundColor,
        DrawString,
        PlaceChars,
        GetLayoutRunWidth,
        DrawRun,
        DrawFormattedText,
        MeasureFormattedText,
        SelectPen,
        SelectBrush,
        MoveTo,
        LineTo,
        Rectangle,
        Polygon,
        DecodeImageFile,
        DrawImage,
    };

    /// One line of formatted text as the device placed it.
    struct PlacedLine {
        std::string text;
        int x = 0;
        int y = 0;
        int width = 0;
    };

    /// One logged call. Which argument fields are filled depends on `op`
    /// (see each field); the state fields always hold the state in force
    /// when the call was made (before it took effect).
    struct Call {
        Op op{};
        Point point;                ///< origins, MoveTo, LineTo (target), DrawString, PlaceChars (x unused, y)
        Point from;                 ///< LineTo: the current position before the call
        Rect rect;                  ///< clip, Rectangle, formatted text, DrawImage
        std::vector<Point> points;  ///< Polygon
        std::string text;           ///< texts (UTF-8), DecodeImageFile path
        std::vector<int> positions; ///< PlaceChars, DrawRun: x positions of the characters
        int width = 0;              ///< DrawRun: the run's width
        int textX = 0;              ///< DrawRun: where its text layer goes
        bool rightToLeft = false;   ///< GetLayoutRunWidth, DrawRun: the run's direction
        unsigned flags = 0;         ///< formatted text flags
        Pen pen;                    ///< SelectPen: the new pen; otherwise the current one
        Brush brush;                ///< SelectBrush: the new brush; otherwise the current one
        Color color = 0;            ///< SetTextColor / SetBackgroundColor: the new colour
        std::optional<FontSpec> font; ///< MakeFont / SelectFont: the font given; otherwise the selected one
        std::vector<PlacedLine> lines; ///< DrawFormattedText / MeasureFormattedText: the layout
        int imageWidth = 0;         ///< DrawImage: pixel size of the image drawn
        int imageHeight = 0;

        // state in force at the call
        Color textColor = kColorBlack;
        BackgroundMode backgroundMode = BackgroundMode::Transparent;
        std::optional<Rect> clip;
        Point windowOrigin;
        Point viewportOrigin;
    };

    /// A character drawn by DrawString or PlaceChars, in logical coordinates.
    struct Glyph {
        char32_t ch = 0;
        int x = 0;
        int y = 0;
        FontSpec font;
        Color color = kColorBlack;
        std::optional<Rect> clip;
    };

    /// A line drawn by LineTo, in logical coordinates, with its pen.
    struct Segment {
        Point from;
        Point to;
        Pen pen;
        std::optional<Rect> clip;
        bool operator==(const Segment&) const = default;
    };

    explicit TestDevice(bool printing = false) : printing_(printing) {}

    // --- configuration ------------------------------------------------------
    void SetPrinting(bool printing) { printing_ = printing; }
    void SetDefaultCharWidth(int width) { defaultWidth_ = width; }
    int DefaultCharWidth() const { return defaultWidth_; }
    void SetCharWidth(char32_t ch, int width) { widths_[ch] = width; }
    /// The layout width of the shaped run `text` (UTF-8), in any font.
    void SetRunWidth(const std::string& text, int width) { runWidths_[text] = width; }
    void SetLeading(int leading) { leading_ = leading; }
    int Leading() const { return leading_; }
    /// MakeFont returns nullptr while set.
    void SetFontCreationFails(bool fails) { fontFails_ = fails; }
    /// GetCharWidths returns false while set.
    void SetCharWidthsFail(bool fails) { widthsFail_ = fails; }
    /// DecodeImageFile of `path` yields a valid image of that size; other
    /// paths yield an invalid image.
    void AddImage(const std::string& path, int width, int height);

    /// The width this device gives `text` (UTF-8) in any font.
    int TextWidth(std::string_view text) const;
    int CharWidth(char32_t ch) const;

    // --- queries on the log -------------------------------------------------
    const std::vector<Call>& Calls() const { return calls_; }
    std::vector<Call> CallsOf(Op op) const;
    int Count(Op op) const;
    void ClearLog() { calls_.clear(); }

    std::vector<Glyph> Glyphs() const;
    /// The drawn characters grouped into lines by their y position, in the
    /// order the lines were first drawn; each line's characters by x.
    std::vector<std::string> GlyphLines() const;
    std::vector<Segment> Lines() const;
    /// Logged Rectangle calls (rect, pen, brush and clip in force).
    std::vector<Call> Rectangles() const;

    /// Current state, for assertions that a caller restored what it changed.
    const Pen& CurrentPen() const { return pen_; }
    const Brush& CurrentBrush() const { return brush_; }
    BackgroundMode CurrentBackgroundMode() const { return backgroundMode_; }
    Point CurrentPosition() const { return position_; }

    // --- DeviceContext ------------------------------------------------------
    Point WindowOrigin() const override { return windowOrigin_; }
    Point SetWindowOrigin(Point origin) override;
    Point ViewportOrigin() const override { return viewportOrigin_; }
    Point SetViewportOrigin(Point origin) override;
    void SetClipRect(const Rect& deviceRect) override;
    void RemoveClip() override;
    std::optional<Rect> ClipRect() const override { return clip_; }
    bool IsPrinting() const override { return printing_; }

    FontPtr MakeFont(const FontSpec& fontSpec) override;
    FontPtr SelectFont(FontPtr font) override;
    FontPtr SelectedFont() const override { return font_; }
    bool GetCharWidths(std::u32string_view codePoints, std::span<int> widths) override;
    FontMetrics GetFontMetrics() override;
    Color SetTextColor(Color color) override;
    Color TextColor() const override { return textColor_; }
    BackgroundMode SetBackgroundMode(BackgroundMode mode) override;
    Color SetBackgroundColor(Color color) override;
    void DrawString(int x, int y, std::string_view text) override;
    void PlaceChars(int y, std::u32string_view text, std::span<const int> xPositions) override;
    bool GetLayoutRunWidth(const FontSpec& fontSpec, std::u32string_view run, bool rightToLeft,
                           int& width) override;
    void DrawRun(int x, int y, int width, std::u32string_view run, bool rightToLeft, int textX) override;
    int DrawFormattedText(std::string_view text, const Rect& rect, unsigned flags) override;
    Rect MeasureFormattedText(std::string_view text, const Rect& rect, unsigned flags) override;

    Pen SelectPen(const Pen& pen) override;
    Pen SelectedPen() const override { return pen_; }
    Brush SelectBrush(const Brush& brush) override;
    Brush SelectedBrush() const override { return brush_; }
    Point MoveTo(Point p) override;
    void LineTo(Point p) override;
    void Rectangle(const Rect& rect) override;
    void Polygon(std::span<const Point> points) override;

    ImagePtr DecodeImageFile(const std::string& path) override;
    void DrawImage(const DecodedImage& image, const Rect& rect) override;

private:
    Call& Log(Op op);
    int LineHeight() const;
    std::vector<PlacedLine> Layout(std::string_view text, const Rect& rect, unsigned flags) const;

    bool printing_;
    int defaultWidth_ = 10;
    int leading_ = 0;
    bool fontFails_ = false;
    bool widthsFail_ = false;
    std::map<char32_t, int> widths_;
    std::map<std::string, int> runWidths_;
    std::map<std::string, std::pair<int, int>> images_;

    Point windowOrigin_;
    Point viewportOrigin_;
    std::optional<Rect> clip_;
    FontPtr font_;
    Color textColor_ = kColorBlack;
    Color backgroundColor_ = kColorWhite;
    BackgroundMode backgroundMode_ = BackgroundMode::Transparent;
    Pen pen_;
    Brush brush_;
    Point position_;
    std::vector<Call> calls_;
};

} // namespace orvex::test
