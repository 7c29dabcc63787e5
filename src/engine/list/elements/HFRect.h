#pragma once

#include "list/elements/HFElement.h"

namespace orvex {

class Notifier;

/// A rectangle outline over an optional background. The pen width is in
/// device pixels; on a printer a width above 1 is multiplied by 6 so that
/// lines keep their weight at printer resolution.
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
