/*
 * Turns the stored sizes, margins and switches of a page into the rectangles of header, footer and
 * list, converts between layout units and device pixels, and reads and writes the settings as
 * script attributes. Nothing derived is cached: GetBandRects works from the current fields at
 * every call, and HitBand and GetBandRect both start from its result, so the setters may be called
 * in any order. Load goes through the rule table of Attributes, and Save writes the same attribute
 * names back.
 */
#include "list/settings/Papersettings.h"

#include <cmath>
#include <limits>

namespace orvex {

// Casting NaN or a double outside the int range is undefined in C++, so those cases are answered
// before the cast. A layout x of 5 at scale 0 divides to infinity and gives the largest int, 0 at
// scale 0 is NaN and gives 0, and -7.9 gives -7.
int TruncateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double kMax = std::numeric_limits<int>::max();
    constexpr double kMin = std::numeric_limits<int>::min();
    if (value >= kMax)
        return std::numeric_limits<int>::max();
    if (value <= kMin)
        return std::numeric_limits<int>::min();
    return static_cast<int>(value); // truncates toward zero
}

// The print time is left as it is too.
void Papersettings::Reset()
{
    scaleX_ = 1.0;
    scaleY_ = 1.0;
    pageWidth_ = kDefaultPageWidth;
    pageHeight_ = kDefaultPageHeight;
    pageBorder_ = Rect{0, 0, 0, 0};
    headerSize_ = kDefaultBandSize;
    footerSize_ = kDefaultBandSize;
    headerDistance_ = kDefaultDistance;
    footerDistance_ = kDefaultDistance;
    pageCount_ = 0;
    listEnable_ = true;
    footerEnable_ = true;
    headerEnable_ = true;
}

void Papersettings::CopyFrom(const Papersettings& other)
{
    if (this != &other)
        *this = other;
}

// Going to the device and back loses what the truncation cut off: at scale 2.5, layout 7 becomes
// pixel 2 and returns as 5.
int Papersettings::ToDeviceX(int x) const { return TruncateToInt(x / scaleX_); }
int Papersettings::ToDeviceY(int y) const { return TruncateToInt(y / scaleY_); }
Point Papersettings::ToDevice(int x, int y) const { return Point{ToDeviceX(x), ToDeviceY(y)}; }

// Scale 49 shows the difference: 49 * (1.0 / 49) comes out just under 1 and truncates to 0, while
// ToDeviceX(49) gives 1.
Rect Papersettings::RectToDevice(int left, int top, int right, int bottom) const
{
    // The reciprocal first, then a multiplication per edge: this rounds a
    // little differently from a division and is what rectangles have always
    // used, so rectangles and single points may differ by one pixel.
    const double fx = 1.0 / scaleX_;
    const double fy = 1.0 / scaleY_;
    return Rect{TruncateToInt(left * fx), TruncateToInt(top * fy), TruncateToInt(right * fx),
                TruncateToInt(bottom * fy)};
}

int Papersettings::ToLayoutX(int x) const { return TruncateToInt(x * scaleX_); }
int Papersettings::ToLayoutY(int y) const { return TruncateToInt(y * scaleY_); }
Point Papersettings::ToLayout(int x, int y) const { return Point{ToLayoutX(x), ToLayoutY(y)}; }

// With the default sizes and no border the header spans y 0 to 2000, the footer 18700 to 20700 and
// the list, 100 away from each, 2100 to 18600.
BandRects Papersettings::GetBandRects(int visibleColumnsWidth) const
{
    BandRects bands{};
    // Right and bottom are margins counted inwards from the far edges, so they are subtracted from
    // the page size.
    const Rect& b = pageBorder_;
    if (headerEnable_)
        bands.header = Rect{b.left, b.top, pageWidth_ - b.right, b.top + headerSize_};
    if (footerEnable_)
        bands.footer = Rect{b.left, pageHeight_ - b.bottom - footerSize_, pageWidth_ - b.right,
                            pageHeight_ - b.bottom};

    // A footer never reaches up into the header; what is left of it below
    // the header may be nothing at all.
    if (bands.header.bottom > bands.footer.top) {
        // On a sheet 3000 high the default footer, 1000 to 3000, is cut to 2000 to 3000. A footer
        // that is switched off has all edges 0 and is emptied again below.
        bands.footer.top = bands.header.bottom;
        if (bands.footer.top > bands.footer.bottom)
            bands.footer = Rect{};
    }

    if (listEnable_) {
        // The extents are taken after the footer was cut, so the list counts only the height the
        // footer still has. A band that is off takes its distance with it.
        const int headerExtent =
            headerEnable_ ? bands.header.bottom - bands.header.top + headerDistance_ : 0;
        const int footerExtent =
            footerEnable_ ? bands.footer.bottom - bands.footer.top + footerDistance_ : 0;
        bands.list = Rect{b.left, b.top + headerExtent, pageWidth_ - b.right,
                          pageHeight_ - b.bottom - footerExtent};
        if (!drawAsPage_)
            bands.list.right = bands.list.left + visibleColumnsWidth;
        // On the sheet 3000 high the list would run from 2100 up to 1900, so it gets no room.
        if (bands.list.top > bands.list.bottom)
            bands.list = Rect{};
    }
    return bands;
}

namespace {

// Half-open on both axes, so an empty rectangle holds no point.
bool Holds(const Rect& r, int x, int y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

} // namespace

// The columns' width cannot change the answer: only the right edge of the list depends on it, and
// that edge is not tested.
int Papersettings::HitBand(int x, int y, int visibleColumnsWidth) const
{
    const BandRects bands = GetBandRects(visibleColumnsWidth);
    if (headerEnable_ && Holds(bands.header, x, y))
        return kHeaderBand;
    if (footerEnable_ && Holds(bands.footer, x, y))
        return kFooterBand;
    if (listEnable_ && y >= bands.list.top && y < bands.list.bottom)
        return kListBand;
    return kNoBand;
}

Rect Papersettings::GetBandRect(int kind, int visibleColumnsWidth) const
{
    const BandRects bands = GetBandRects(visibleColumnsWidth);
    switch (kind) {
    case kHeaderBand:
        return bands.header;
    case kFooterBand:
        return bands.footer;
    case kListBand:
        return bands.list;
    // kNoBand ends here, so a result of HitBand can be passed on without a check.
    default:
        return Rect{};
    }
}

// The setters store what they are given without a range check.
void Papersettings::SetDrawAsPage(bool on) { drawAsPage_ = on; }
void Papersettings::SetFooterDistance(int distance) { footerDistance_ = distance; }
void Papersettings::SetHeaderDistance(int distance) { headerDistance_ = distance; }
void Papersettings::SetFooterSize(int size) { footerSize_ = size; }
void Papersettings::SetHeaderSize(int size) { headerSize_ = size; }
void Papersettings::SetListEnable(bool on) { listEnable_ = on; }
void Papersettings::SetFooterEnable(bool on) { footerEnable_ = on; }
void Papersettings::SetHeaderEnable(bool on) { headerEnable_ = on; }

void Papersettings::SetPageBorder(int left, int top, int right, int bottom)
{
    pageBorder_ = Rect{left, top, right, bottom};
}

void Papersettings::SetPageSize(int width, int height)
{
    pageWidth_ = width;
    pageHeight_ = height;
}

AttributeTable<Papersettings> Papersettings::Attributes()
{
    // Page settings take a boolean as true only when it reads "TRUE" in any
    // case, without trimming.
    using A = ScriptSaveAttribute;
    using O = ScriptSaveObject;
    using P = Papersettings;
    // Each rule gives the attribute name, the number of values it must carry and the function that
    // stores them. ListFlags is a set of bits and is read as a plain integer, not as a length.
    static constexpr AttributeRule<Papersettings> kRules[] = {
        {"FooterEnable", 1, [](P& p, const A& a, const O&) { p.footerEnable_ = ReadUntrimmedBool(a); }},
        {"HeaderEnable", 1, [](P& p, const A& a, const O&) { p.headerEnable_ = ReadUntrimmedBool(a); }},
        {"ListEnable", 1, [](P& p, const A& a, const O&) { p.listEnable_ = ReadUntrimmedBool(a); }},
        {"DrawAsPage", 1, [](P& p, const A& a, const O&) { p.drawAsPage_ = ReadUntrimmedBool(a); }},
        {"FooterDistance", 1, [](P& p, const A& a, const O&) { p.footerDistance_ = ReadLength(a, 0); }},
        {"HeaderDistance", 1, [](P& p, const A& a, const O&) { p.headerDistance_ = ReadLength(a, 0); }},
        {"FooterSize", 1, [](P& p, const A& a, const O&) { p.footerSize_ = ReadLength(a, 0); }},
        {"HeaderSize", 1, [](P& p, const A& a, const O&) { p.headerSize_ = ReadLength(a, 0); }},
        {"PageSize", 2,
         [](P& p, const A& a, const O&) {
             p.pageWidth_ = ReadLength(a, 0);
             p.pageHeight_ = ReadLength(a, 1);
         }},
        {"PageBorder", 4, [](P& p, const A& a, const O&) { p.pageBorder_ = ReadRect(a); }},
        {"ListFlags", 1, [](P& p, const A& a, const O&) { p.listFlags_ = a.GetInt(0); }},
    };
    return kRules;
}

int Papersettings::Load(const ScriptSaveObject& node, Notifier& notifier) { return ReadAttributes(*this, node, notifier, Attributes()); }

void Papersettings::Save(ScriptSaveObject& parent) const
{
    // Names and value order must match the rules in Attributes, or a saved page will not load
    // again. The scale, marked colour, page index, page count and print time are not written.
    auto node = std::make_unique<ScriptSaveObject>("Papersettings", "1.0");
    AddBool(*node, "FooterEnable", footerEnable_);
    AddBool(*node, "HeaderEnable", headerEnable_);
    AddBool(*node, "ListEnable", listEnable_);
    AddBool(*node, "DrawAsPage", drawAsPage_);
    AddInts(*node, "FooterDistance", {footerDistance_});
    AddInts(*node, "HeaderDistance", {headerDistance_});
    AddInts(*node, "FooterSize", {footerSize_});
    AddInts(*node, "HeaderSize", {headerSize_});
    AddInts(*node, "PageSize", {pageWidth_, pageHeight_});
    AddRect(*node, "PageBorder", pageBorder_);
    AddInts(*node, "ListFlags", {listFlags_});
    parent.AddObject(std::move(node));
}

} // namespace orvex
