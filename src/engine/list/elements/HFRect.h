#pragma once

#include "list/elements/HFElement.h"

namespace orvex {

class Notifier;

/// The smallest width of a line on a printer, in printer pixels: 3 pixels
/// at the 600 dots per inch of a print job are 0.36 pt, so no rule prints
/// as a hairline under 0.25 pt.
inline constexpr int kThinnestPrintedLine = 3;

/// The pen width in device pixels of a line of `lineSize` on `dc`: on a
/// screen `lineSize` pixels (at least one); on a printer, whose pixels are
/// far smaller, `lineSize` × 6 pixels so that a line keeps its weight on
/// paper, and never less than kThinnestPrintedLine.
int LineWidth(const DeviceContext& dc, int lineSize);

/// A rectangle outline over an optional background, drawn with the pen
/// LineWidth gives its "Linesize" on the device.
class HFRect : public HFElement {
public:
    void SetLineSize(int size) override { lineSize_ = size; }
    int GetLineSize() const { return lineSize_; }
    /// Keyword "HFRect", version "1.0". The common attributes and
    /// "Linesize"; the line element loads this way too.
    int Load(const ScriptSaveObject& node, Notifier& notifier) override;
    void Save(ScriptSaveObject& parent) const override;
    int Draw(DeviceContext& dc, const Papersettings& settings, ElementCache& cache, const Rect& band) const override;
    /// "Linesize", then the common block.
    void SaveAttributes(ScriptSaveObject& node) const override;

    /// The pen the element draws with on `dc`.
    Pen LinePen(const DeviceContext& dc) const;

protected:
    /// Saves with `keyword` and version "1.0".
    void SaveAs(ScriptSaveObject& parent, const char* keyword) const;

private:
    /// "Linesize".
    static AttributeTable<HFRect> RectAttributes();

    int lineSize_ = 1;
};

} // namespace orvex
