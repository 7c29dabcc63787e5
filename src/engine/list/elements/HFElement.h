#pragma once

#include "list/elements/FontCache.h"
#include "list/settings/AttributeReader.h"
#include "platform/DeviceContext.h"

#include <map>
#include <memory>
#include <string>

namespace orvex {

class Notifier;

class FontCache;
class Papersettings;

/// What drawing the header and footer elements keeps from one page to the
/// next, beside the document: the fonts, and the images decoded by file
/// path. A page layout keeps one for each device it draws on.
struct ElementCache {
    FontCache fonts;
    std::map<std::string, ImagePtr> images;
};

/// Base of the page header and footer elements (text, date, page number,
/// line, rectangle, image). It holds what every element has: a rectangle
/// relative to the origin of its band, inner padding, text and background
/// colours, the name by which the application sets its text, and two flags.
/// It reads and writes these common attributes, paints the background and
/// answers hit tests.
///
/// Each kind reads its attributes by the tables of rules of its own class
/// and of the classes it derives from (see list/settings/AttributeReader.h);
/// the comment at each table names the attributes it holds.
///
/// Geometry is in layout units; drawing converts through the page settings.
/// A white background means that no background is painted.
class HFElement {
public:
    HFElement() = default;
    virtual ~HFElement() = default;
    HFElement(const HFElement&) = delete;
    HFElement& operator=(const HFElement&) = delete;

    /// A new, empty element of the kind named by `node`'s keyword ("HFText",
    /// "HFLine", "HFRect", "HFPage", "HFBitmap", "HFDate", compared without
    /// case); nullptr for any other keyword. The element is not loaded yet.
    static std::unique_ptr<HFElement> CreateFor(const ScriptSaveObject& node);

    virtual void SetInvisibleWhenPrinting(bool on) { invisibleWhenPrinting_ = on; }
    virtual int GetFontStyle() const { return 0; }
    virtual int GetFontSize() const { return 0; }
    virtual std::string GetFontName() const { return {}; }
    virtual std::string GetObjectName() const { return objectName_; }
    virtual std::string GetText() const { return {}; }
    virtual void SetFont(const std::string& /*face*/, int /*size*/, int /*style*/) {}
    virtual void SetLineSize(int /*size*/) {}
    /// The element rectangle as stored (band-relative, not normalised).
    virtual Rect GetPosition() const { return position_; }
    /// Whether (x, y), band-relative, lies in the normalised element
    /// rectangle widened by the tolerances on each side; left and top edges
    /// are inside, right and bottom edges outside.
    virtual bool HitTest(int x, int y, int toleranceX, int toleranceY) const;
    /// What a value sent to the element by name does depends on its kind;
    /// the base ignores it.
    virtual void SetText(const std::string& /*text*/) {}
    /// Reads the element from its script object (here the common
    /// attributes; each kind adds its own). 0 on success, 3 after tracing
    /// "Unbekannte Menge Parameter" for a known attribute with the wrong
    /// number of values.
    virtual int Load(const ScriptSaveObject& node, Notifier& notifier);
    /// Appends the element's own script object to `parent`.
    virtual void Save(ScriptSaveObject& parent) const;
    /// Stores the rectangle normalised (left <= right, top <= bottom).
    virtual void SetPosition(int left, int top, int right, int bottom);
    /// Draws the element into the band whose page rectangle (layout units)
    /// is `band`, taking its fonts and images from `cache`; the element is
    /// only read. The base paints the background. Returns 0.
    virtual int Draw(DeviceContext& dc, const Papersettings& settings, ElementCache& cache, const Rect& band) const;
    /// Appends "BkColor", "FgColor", "Position", "Border", "ObjectName",
    /// "AtPrintingInvisible" and "Editable" to `node`, in this order.
    virtual void SaveAttributes(ScriptSaveObject& node) const;

    bool IsEditable() const { return editable_; }
    void SetEditable(bool on) { editable_ = on; }
    bool IsInvisibleWhenPrinting() const { return invisibleWhenPrinting_; }
    /// Inner padding: left, top, right, bottom.
    const Rect& GetBorder() const { return border_; }
    void SetBorder(int left, int top, int right, int bottom) { border_ = Rect{left, top, right, bottom}; }
    Color GetFgColor() const { return fgColor_; }
    void SetFgColor(Color color) { fgColor_ = color; }
    Color GetBkColor() const { return bkColor_; }
    void SetBkColor(Color color) { bkColor_ = color; }
    void SetObjectName(std::string name) { objectName_ = std::move(name); }

protected:
    /// "BkColor", "FgColor", "Position" (stored as written; only
    /// SetPosition normalises), "Border", "ObjectName",
    /// "AtPrintingInvisible" and "Editable". Position and border are
    /// lengths, clamped to ±kMaxLayoutLength.
    static AttributeTable<HFElement> ElementAttributes();
    /// Whether the element stays off the paper on this context.
    bool HiddenOn(const DeviceContext& dc) const { return invisibleWhenPrinting_ && dc.IsPrinting(); }
    /// The element rectangle on the page: position moved by the band origin.
    Rect PageRect(const Rect& band) const { return position_.Offset(band.left, band.top); }
    /// Paints the background (nothing when white or hidden on a printer).
    void DrawBackground(DeviceContext& dc, const Papersettings& settings, const Rect& band) const;
    /// Stores the rectangle exactly as given.
    void StorePosition(int left, int top, int right, int bottom) { position_ = Rect{left, top, right, bottom}; }

private:
    bool editable_ = false;
    bool invisibleWhenPrinting_ = false;
    Rect border_{};
    Color fgColor_ = kColorBlack;
    Color bkColor_ = kColorWhite;
    Rect position_{};
    std::string objectName_;
};

} // namespace orvex
