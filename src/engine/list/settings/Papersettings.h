#pragma once

#include "list/settings/AttributeReader.h"
#include "platform/Geometry.h"

#include <cstdint>
#include <optional>

namespace orvex {

class Notifier;

/// The three areas of a page, in page layout units. An area that is switched
/// off or has no room is the empty rectangle (all edges 0).
struct BandRects {
    Rect header;
    Rect footer;
    Rect list;
};

/// Band numbers used by HitBand and GetBandRect.
enum BandKind : int { kNoBand = 0, kHeaderBand = 1, kFooterBand = 2, kListBand = 3 };

/// The paper of a list layout: page size and border, the header and footer
/// bands with their sizes and distances to the list, which areas are shown,
/// whether the list is broken into pages, how rows and columns may be worked
/// with, the zoom scale and the page counters shown by page-number elements.
///
/// All lengths are integer layout units with the origin at the top-left
/// corner of the sheet, y downwards. The scale is layout units per device
/// pixel; every conversion truncates toward zero.
///
/// A layout document keeps one as its page settings; each page layout
/// (list/view/PageLayout.h) keeps a copy as the paper of its device, with
/// the device's scale and the page index and count its page-number
/// elements show. Whether a change of the settings breaks pages anew is the
/// layout's to find (PaginatesAlike); the settings keep no change flags.
class Papersettings {
public:
    /// Bits of ListFlags.
    static constexpr int kRowsMarkable = 1;
    static constexpr int kMultipleMarks = 2;
    static constexpr int kColumnsMovable = 4;
    static constexpr int kColumnsSizable = 8;

    Papersettings() = default;
    Papersettings(const Papersettings&) = default;
    Papersettings& operator=(const Papersettings&) = default;
    virtual ~Papersettings() = default;

    /// Default geometry, scale 1.0, page count 0, all areas on. ListFlags,
    /// the marked-row colour, DrawAsPage and the page index keep their
    /// values.
    void Reset();

    /// Copies every field of `other`.
    void CopyFrom(const Papersettings& other);

    // Conversions between layout units and device pixels at the current
    // scale, each result truncated toward zero.
    Point ToDevice(int x, int y) const;
    int ToDeviceX(int x) const;
    int ToDeviceY(int y) const;
    /// Each edge multiplied by the reciprocal of its axis' scale.
    Rect RectToDevice(int left, int top, int right, int bottom) const;
    Rect RectToDevice(const Rect& r) const { return RectToDevice(r.left, r.top, r.right, r.bottom); }
    Point ToLayout(int x, int y) const;
    int ToLayoutX(int x) const;
    int ToLayoutY(int y) const;

    /// Header, footer and list rectangles of a page. `visibleColumnsWidth`
    /// is the sum of the widths of the list's visible columns; it gives the
    /// list's width when DrawAsPage is off and is not used otherwise.
    BandRects GetBandRects(int visibleColumnsWidth = 0) const;
    /// kHeaderBand when the header is on and holds the point, else
    /// kFooterBand for the footer, else kListBand when the list is on and y
    /// lies between its top and bottom (x is not tested), else kNoBand. Left
    /// and top edges are inside, right and bottom edges outside.
    int HitBand(int x, int y, int visibleColumnsWidth = 0) const;
    /// The rectangle of band `kind`; any other kind gives the empty one.
    Rect GetBandRect(int kind, int visibleColumnsWidth = 0) const;

    /// Reads the "Papersettings" attributes of `node`. Returns 0, or 3 (after
    /// tracing "Unbekannte Menge Parameter" on the attribute) for a known
    /// attribute with the wrong number of values; what was read before it is
    /// kept. Lengths are clamped to ±kMaxLayoutLength. Loading does not
    /// touch the change flags.
    int Load(const ScriptSaveObject& node, Notifier& notifier);
    /// Appends a "Papersettings" object of version "1.0" to `parent`.
    void Save(ScriptSaveObject& parent) const;

    int GetListFlags() const { return listFlags_; }
    void SetListFlags(int flags) { listFlags_ = flags; }
    std::uint32_t GetMarkedColor() const { return markedColor_; }
    void SetMarkedColor(std::uint32_t color) { markedColor_ = color; }
    int GetPageIndex() const { return pageIndex_; }
    void SetPageIndex(int page) { pageIndex_ = page; }
    int GetPageCount() const { return pageCount_; }
    void SetPageCount(int count) { pageCount_ = count; }
    /// The time a print job began (seconds since the epoch), which every
    /// page of the job shows as its print time; none outside a job, where a
    /// date element shows its own clock's time. Not part of the script.
    std::optional<std::int64_t> GetPrintTime() const { return printTime_; }
    void SetPrintTime(std::optional<std::int64_t> time) { printTime_ = time; }
    double GetScaleX() const { return scaleX_; }
    double GetScaleY() const { return scaleY_; }
    /// The zoom: layout units per device pixel on each axis.
    void SetScale(double x, double y)
    {
        scaleX_ = x;
        scaleY_ = y;
    }
    bool GetDrawAsPage() const { return drawAsPage_; }
    void SetDrawAsPage(bool on);
    int GetFooterDistance() const { return footerDistance_; }
    void SetFooterDistance(int distance);
    int GetHeaderDistance() const { return headerDistance_; }
    void SetHeaderDistance(int distance);
    int GetFooterSize() const { return footerSize_; }
    void SetFooterSize(int size);
    int GetHeaderSize() const { return headerSize_; }
    void SetHeaderSize(int size);
    /// Left, top, right and bottom margins.
    const Rect& GetPageBorder() const { return pageBorder_; }
    void SetPageBorder(int left, int top, int right, int bottom);
    int GetPageWidth() const { return pageWidth_; }
    int GetPageHeight() const { return pageHeight_; }
    void SetPageSize(int width, int height);
    bool GetListEnable() const { return listEnable_; }
    void SetListEnable(bool on);
    bool GetFooterEnable() const { return footerEnable_; }
    void SetFooterEnable(bool on);
    bool GetHeaderEnable() const { return headerEnable_; }
    void SetHeaderEnable(bool on);

    static constexpr int kDefaultPageWidth = 29000;
    static constexpr int kDefaultPageHeight = 20700;
    static constexpr int kDefaultBandSize = 2000;
    static constexpr int kDefaultDistance = 100;
    static constexpr std::uint32_t kDefaultMarkedColor = 150 | (150 << 8) | (255u << 16);

private:
    static AttributeTable<Papersettings> Attributes();

    std::optional<std::int64_t> printTime_;
    int listFlags_ = kRowsMarkable;
    std::uint32_t markedColor_ = kDefaultMarkedColor;
    int pageIndex_ = 0;
    int pageCount_ = 0;
    double scaleX_ = 1.0;
    double scaleY_ = 1.0;
    bool drawAsPage_ = true;
    int footerDistance_ = kDefaultDistance;
    int headerDistance_ = kDefaultDistance;
    int footerSize_ = kDefaultBandSize;
    int headerSize_ = kDefaultBandSize;
    Rect pageBorder_{0, 0, 0, 0};
    int pageWidth_ = kDefaultPageWidth;
    int pageHeight_ = kDefaultPageHeight;
    bool listEnable_ = true;
    bool footerEnable_ = true;
    bool headerEnable_ = true;
};

/// `value` truncated toward zero into the int range; NaN gives 0. Every
/// layout/device conversion goes through it, so a zero or absurd scale
/// cannot make a conversion undefined.
int TruncateToInt(double value);

} // namespace orvex
