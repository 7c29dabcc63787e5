#pragma once

#include "platform/Color.h"
#include "platform/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvex {

/// A solid pen. Width in device pixels; 0 draws as 1 pixel.
struct Pen {
    int width = 1;
    Color color = kColorBlack;
    friend bool operator==(const Pen&, const Pen&) = default;
};

/// A fill for rectangles and polygons: solid in `color`, or no fill at all.
struct Brush {
    Color color = kColorWhite;
    bool hollow = false;
    static Brush Solid(Color c) { return Brush{c, false}; }
    static Brush Hollow() { return Brush{kColorWhite, true}; }
    friend bool operator==(const Brush&, const Brush&) = default;
};

/// Whether text output paints the text background colour behind the glyphs.
enum class BackgroundMode { Transparent, Opaque };

inline constexpr int kFontWeightNormal = 400;
inline constexpr int kFontWeightBold = 800;

/// What a font is made of. `height` is the em height (character height
/// without internal leading) in device pixels.
struct FontSpec {
    std::string face = "Arial";
    int height = 0;
    int weight = kFontWeightNormal;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

/// A font made by a device context. It only describes the font; every
/// device realises it for itself when it is selected, so a font made on one
/// context (the screen of the last paint) may be selected into another.
class DeviceFont {
public:
    explicit DeviceFont(FontSpec fontSpec) : spec_(std::move(fontSpec)) {}
    const FontSpec& Spec() const { return spec_; }

private:
    FontSpec spec_;
};

using FontPtr = std::shared_ptr<const DeviceFont>;

/// Vertical metrics of the selected font, in device pixels.
struct FontMetrics {
    int height = 0;   ///< line height: ascent + descent
    int ascent = 0;   ///< baseline below the top of the character cell
    int descent = 0;  ///< below the baseline
};

/// Flags for formatted text drawing and measuring. Left alignment and top
/// alignment are the defaults; lines are broken at line breaks always and at
/// blanks when kTextWordBreak is set (a word longer than the rectangle is not
/// split and runs over). Without kTextNoPrefix an "&" marks the next
/// character as a mnemonic ("&&" is a literal "&").
enum TextFlags : unsigned {
    kTextLeft = 0,
    kTextCenter = 0x1,
    kTextRight = 0x2,
    kTextWordBreak = 0x10,
    kTextNoPrefix = 0x800,
};

/// A decoded image: its pixel size and its pixels as 0xAARRGGBB words, row by
/// row. `valid` is false when the file could not be decoded; such an image
/// has no pixels and draws nothing.
struct DecodedImage {
    int width = 0;
    int height = 0;
    bool valid = false;
    std::vector<std::uint32_t> argb;
};

using ImagePtr = std::shared_ptr<const DecodedImage>;

/// The drawing surface every page, list and element draws on: the screen,
/// a printer, a PDF file or an image, and the test device.
///
/// Coordinates. Drawing calls take logical coordinates, which are device
/// pixels shifted by the two origins: device = logical - window origin +
/// viewport origin. Clip rectangles are given in device coordinates, so a
/// caller converts with LogicalToDevice first.
///
/// State. The context holds a current pen (initially solid black, one pixel),
/// brush (solid white), font (none selected: text is not drawn), text colour
/// (black), text background mode (transparent) and colour (white), a current
/// position for MoveTo/LineTo and an optional clip rectangle. Every Select or
/// Set call returns the previous value so that a caller can restore it; the
/// Scoped* helpers below do this.
class DeviceContext {
public:
    virtual ~DeviceContext() = default;

    // --- origins, clipping and the kind of device ---------------------------

    virtual Point WindowOrigin() const = 0;
    /// Sets the window origin and returns the previous one.
    virtual Point SetWindowOrigin(Point origin) = 0;
    virtual Point ViewportOrigin() const = 0;
    /// Sets the viewport origin and returns the previous one.
    virtual Point SetViewportOrigin(Point origin) = 0;

    /// Limits all further output to `deviceRect` (device coordinates),
    /// replacing any clip in force.
    virtual void SetClipRect(const Rect& deviceRect) = 0;
    /// Removes the clip: output may go anywhere on the device again.
    virtual void RemoveClip() = 0;
    /// The clip in force (device coordinates), if any.
    virtual std::optional<Rect> ClipRect() const = 0;

    /// True when the output goes to a printer (or a print file).
    virtual bool IsPrinting() const = 0;

    // --- fonts and text -----------------------------------------------------

    /// Makes a font; nullptr when the device cannot make one of that kind.
    virtual FontPtr MakeFont(const FontSpec& fontSpec) = 0;
    /// Selects `font` (nullptr selects none) and returns the previous one.
    virtual FontPtr SelectFont(FontPtr font) = 0;
    virtual FontPtr SelectedFont() const = 0;

    /// Advance widths in device pixels of the selected font, one per code
    /// point (no kerning between characters). False when no font is selected
    /// or the device cannot measure; `widths` is then left undefined.
    virtual bool GetCharWidths(std::u32string_view codePoints, std::span<int> widths) = 0;
    /// Metrics of the selected font; all zero when none is selected.
    virtual FontMetrics GetFontMetrics() = 0;

    /// Measuring for layout. Advance widths of `codePoints` and the metrics
    /// of the font `fontSpec`, whose em height is taken in the caller's own
    /// units (the list gives layout units, so the figures come back in layout
    /// units). A device answers the same for every resolution and zoom, so a
    /// list breaks into the same lines and pages on the screen and on paper.
    /// The defaults measure with this device's own font at that height; a
    /// device whose metrics depend on its resolution (hinting, rounding to
    /// its pixels) measures without them. False when it cannot measure.
    virtual bool GetLayoutCharWidths(const FontSpec& fontSpec, std::u32string_view codePoints,
                                     std::span<int> widths);
    virtual FontMetrics GetLayoutFontMetrics(const FontSpec& fontSpec);

    virtual Color SetTextColor(Color color) = 0;
    virtual Color TextColor() const = 0;
    virtual BackgroundMode SetBackgroundMode(BackgroundMode mode) = 0;
    virtual Color SetBackgroundColor(Color color) = 0;

    /// Draws UTF-8 `text` in one line with the top-left corner of its
    /// character cell at (x, y).
    virtual void DrawString(int x, int y, std::string_view text) = 0;
    /// Draws each code point of `text` on its own with the top-left corner of
    /// its character cell at (xPositions[i], y). Both have the same length.
    virtual void PlaceChars(int y, std::u32string_view text, std::span<const int> xPositions) = 0;

    /// Measuring for layout of a run of text that is shaped as a whole:
    /// letters joined to their neighbours, ligatures, marks set on their
    /// letters, the glyphs of a right-to-left run from right to left, each
    /// character in a font that has it. The advance width of `run` in the
    /// font `fontSpec`, whose em height is in the caller's units (see
    /// GetLayoutCharWidths), in `width`. False when the device cannot
    /// measure.
    virtual bool GetLayoutRunWidth(const FontSpec& fontSpec, std::u32string_view run, bool rightToLeft,
                                   int& width) = 0;
    /// Draws `run` shaped in the selected font over the device pixels x ..
    /// x + width of the line whose character cells have their top at y: the
    /// glyphs are set at the positions shaping gives them, scaled to that
    /// width. A right-to-left run begins at the right. A device that keeps
    /// a text layer beside the drawing (a PDF file) puts the run's text
    /// over textX .. textX + width: the caller lays the runs of a line out
    /// there in their logical order from the left, so that a reader of the
    /// layer, which cannot undo the bidirectional reordering, finds a line
    /// of mixed directions in the order it was written.
    virtual void DrawRun(int x, int y, int width, std::u32string_view run, bool rightToLeft, int textX) = 0;
    /// Draws UTF-8 `text` into `rect` as the flags say, clipped to `rect`
    /// (within the context's own clip); returns the height of the text.
    virtual int DrawFormattedText(std::string_view text, const Rect& rect, unsigned flags) = 0;
    /// Computes the rectangle the same call would fill without drawing: left
    /// and top as given, right = left + width of the widest line, bottom =
    /// top + height of all lines.
    virtual Rect MeasureFormattedText(std::string_view text, const Rect& rect, unsigned flags) = 0;

    // --- lines and shapes ---------------------------------------------------

    virtual Pen SelectPen(const Pen& pen) = 0;
    virtual Pen SelectedPen() const = 0;
    virtual Brush SelectBrush(const Brush& brush) = 0;
    virtual Brush SelectedBrush() const = 0;

    /// Sets the current position and returns the previous one.
    virtual Point MoveTo(Point p) = 0;
    /// Draws a line with the current pen from the current position to `p`,
    /// which becomes the current position.
    virtual void LineTo(Point p) = 0;
    /// Fills `rect` with the current brush and outlines it with the current
    /// pen along its border pixels (left .. right - 1, top .. bottom - 1).
    virtual void Rectangle(const Rect& rect) = 0;
    /// Fills the closed polygon with the current brush and outlines it with
    /// the current pen.
    virtual void Polygon(std::span<const Point> points) = 0;

    // --- images -------------------------------------------------------------

    /// Decodes the image file at `path` (UTF-8). Never nullptr: a file that
    /// cannot be decoded gives an image with `valid` false.
    virtual ImagePtr DecodeImageFile(const std::string& path) = 0;
    /// Draws the whole image scaled into `rect`; an invalid image draws
    /// nothing.
    virtual void DrawImage(const DecodedImage& image, const Rect& rect) = 0;

    // --- helpers on top of the operations above -----------------------------

    /// Converts a logical point or rectangle into device coordinates.
    Point LogicalToDevice(Point p) const;
    Rect LogicalToDevice(const Rect& r) const;

    /// Fills `rect` as a rectangle outlined with a solid one-pixel pen of
    /// `color` and filled with a solid brush of `color`; pen and brush are put
    /// back afterwards.
    void FillSolidRect(const Rect& rect, Color color);

    /// Draws a straight line from `from` to `to` with the current pen.
    void Line(Point from, Point to);
};

/// Selects a pen for the lifetime of the object.
class ScopedPen {
public:
    ScopedPen(DeviceContext& dc, const Pen& pen) : dc_(dc), previous_(dc.SelectPen(pen)) {}
    ~ScopedPen() { dc_.SelectPen(previous_); }
    ScopedPen(const ScopedPen&) = delete;
    ScopedPen& operator=(const ScopedPen&) = delete;

private:
    DeviceContext& dc_;
    Pen previous_;
};

/// Selects a brush for the lifetime of the object.
class ScopedBrush {
public:
    ScopedBrush(DeviceContext& dc, const Brush& brush) : dc_(dc), previous_(dc.SelectBrush(brush)) {}
    ~ScopedBrush() { dc_.SelectBrush(previous_); }
    ScopedBrush(const ScopedBrush&) = delete;
    ScopedBrush& operator=(const ScopedBrush&) = delete;

private:
    DeviceContext& dc_;
    Brush previous_;
};

/// Selects a font for the lifetime of the object.
class ScopedFont {
public:
    ScopedFont(DeviceContext& dc, FontPtr font) : dc_(dc), previous_(dc.SelectFont(std::move(font))) {}
    ~ScopedFont() { dc_.SelectFont(std::move(previous_)); }
    ScopedFont(const ScopedFont&) = delete;
    ScopedFont& operator=(const ScopedFont&) = delete;

private:
    DeviceContext& dc_;
    FontPtr previous_;
};

/// Sets text colour and background mode for the lifetime of the object.
class ScopedTextStyle {
public:
    ScopedTextStyle(DeviceContext& dc, Color textColor, BackgroundMode mode)
        : dc_(dc), color_(dc.SetTextColor(textColor)), mode_(dc.SetBackgroundMode(mode))
    {
    }
    ~ScopedTextStyle()
    {
        dc_.SetBackgroundMode(mode_);
        dc_.SetTextColor(color_);
    }
    ScopedTextStyle(const ScopedTextStyle&) = delete;
    ScopedTextStyle& operator=(const ScopedTextStyle&) = delete;

private:
    DeviceContext& dc_;
    Color color_;
    BackgroundMode mode_;
};

/// Sets a clip rectangle (device coordinates) for the lifetime of the object
/// and puts the clip that was in force before back afterwards (or none).
/// With `intersect` the new clip is cut to the one in force, so nested clips
/// never widen the drawing area.
class ScopedClip {
public:
    ScopedClip(DeviceContext& dc, const Rect& deviceRect, bool intersect = false);
    ~ScopedClip();
    ScopedClip(const ScopedClip&) = delete;
    ScopedClip& operator=(const ScopedClip&) = delete;

private:
    DeviceContext& dc_;
    std::optional<Rect> previous_;
};

} // namespace orvex
