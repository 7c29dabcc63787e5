#pragma once

#include "list/elements/HFElement.h"

#include <string>

namespace orvex {

class Notifier;

/// An image file drawn into the element rectangle, fitted with its aspect
/// ratio kept and centred along the free direction, or stretched. The
/// element keeps the path; the image is decoded through the device context
/// the first time it is drawn and kept in the drawing's cache by its path. A value sent
/// by name is a new image path. No background is painted.
class HFBitmap : public HFElement {
public:
    std::string GetText() const override { return bitmapPath_; }
    void SetText(const std::string& text) override { SetBitmapPath(text); }
    /// Keyword "HFBitmap", version "1.0". The common attributes,
    /// "BitmapPath" and "BitmapRatio".
    int Load(const ScriptSaveObject& node, Notifier& notifier) override;
    void Save(ScriptSaveObject& parent) const override;
    int Draw(DeviceContext& dc, const Papersettings& settings, ElementCache& cache, const Rect& band) const override;
    /// The common block, then "BitmapPath" and "BitmapRatio".
    void SaveAttributes(ScriptSaveObject& node) const override;

    const std::string& GetBitmapPath() const { return bitmapPath_; }
    /// Sets the path; the next drawing shows the image of the new one.
    void SetBitmapPath(const std::string& path);
    bool GetKeepRatio() const { return keepRatio_; }
    void SetKeepRatio(bool on) { keepRatio_ = on; }

    /// Where an image of iw × ih pixels lands in the device rectangle
    /// `target`: stretched, or with `keepRatio` fitted and centred.
    static Rect FitImage(const Rect& target, int imageWidth, int imageHeight, bool keepRatio);

private:
    static AttributeTable<HFBitmap> BitmapAttributes();

    std::string bitmapPath_;
    bool keepRatio_ = true;
};

} // namespace orvex
