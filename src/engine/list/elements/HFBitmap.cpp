/*
 * Draws an image file as an element of a page band and stores its path and ratio flag with the
 * layout. Draw takes the decoded image from the element cache it is handed, converts the element's
 * page rectangle to device coordinates and lets FitImage place the image inside. Loading and
 * saving add the bitmap's own attributes to those of the base element.
 */
#include "list/elements/HFBitmap.h"

#include "list/settings/Papersettings.h"

namespace orvex {

void HFBitmap::SetBitmapPath(const std::string& path) { bitmapPath_ = path; }

Rect HFBitmap::FitImage(const Rect& target, int iw, int ih, bool keepRatio)
{
    int x = target.left;
    int y = target.top;
    int w = target.Width();
    int h = target.Height();
    if (keepRatio && iw > 0 && ih > 0) {
        // In single precision, as the image element's fit is defined: a
        // double could truncate an edge to the next pixel.
        const float wf = static_cast<float>(h) * static_cast<float>(iw) / static_cast<float>(ih);
        // wf is the image's width at full target height. In a 100x100 target a 200x100 image gives
        // wf 200, too wide, so hf becomes 50 and y moves down 25; a 50x100 image gives wf 50 and x
        // moves right 25.
        if (wf > static_cast<float>(w)) {
            const float hf = static_cast<float>(w) * static_cast<float>(ih) / static_cast<float>(iw);
            y += static_cast<int>((static_cast<float>(h) - hf) * 0.5f);
            h = static_cast<int>(hf);
        } else {
            x += static_cast<int>((static_cast<float>(w) - wf) * 0.5f);
            w = static_cast<int>(wf);
        }
    }
    return Rect{x, y, x + w, y + h};
}

int HFBitmap::Draw(DeviceContext& dc, const Papersettings& settings, ElementCache& cache, const Rect& band) const
{
    if (HiddenOn(dc) || bitmapPath_.empty())
        return 0;
    // Decoded on first use, through the device that draws it, and kept by
    // its path for later pages and paints.
    auto [kept, added] = cache.images.try_emplace(bitmapPath_);
    // The entry stays even when decoding gives no usable image, so the file is not decoded again
    // while the entry exists.
    if (added)
        kept->second = dc.DecodeImageFile(bitmapPath_);
    const ImagePtr& image = kept->second;
    if (!image || !image->valid || image->width <= 0 || image->height <= 0)
        return 0;
    const Rect target = settings.RectToDevice(PageRect(band));
    dc.DrawImage(*image, FitImage(target, image->width, image->height, keepRatio_));
    return 0;
}

AttributeTable<HFBitmap> HFBitmap::BitmapAttributes()
{
    using A = ScriptSaveAttribute;
    using O = ScriptSaveObject;
    static constexpr AttributeRule<HFBitmap> kRules[] = {
        {"BitmapPath", 1, [](HFBitmap& e, const A& a, const O&) { e.SetBitmapPath(a.GetValue(0)); }},
        {"BitmapRatio", 1, [](HFBitmap& e, const A& a, const O&) { e.keepRatio_ = a.GetBool(0); }},
    };
    return kRules;
}

int HFBitmap::Load(const ScriptSaveObject& node, Notifier& notifier)
{
    return ReadAttributes(*this, node, notifier, ElementAttributes(), BitmapAttributes());
}

void HFBitmap::Save(ScriptSaveObject& parent) const
{
    auto node = std::make_unique<ScriptSaveObject>("HFBitmap", "1.0");
    SaveAttributes(*node);
    // The move leaves node empty, so its attributes must be written before this.
    parent.AddObject(std::move(node));
}

void HFBitmap::SaveAttributes(ScriptSaveObject& node) const
{
    HFElement::SaveAttributes(node);
    AddText(node, "BitmapPath", bitmapPath_);
    AddBool(node, "BitmapRatio", keepRatio_);
}

} // namespace orvex
