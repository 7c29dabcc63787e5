#pragma once

#include "list/elements/HFRect.h"

namespace orvex {

/// A straight line from the top-left to the bottom-right corner of its
/// position, which is kept exactly as given, so a line may run in any
/// direction. It has no background; it draws with the rectangle's pen.
class HFLine : public HFRect {
public:
    /// Stores the four values as given (no normalising).
    void SetPosition(int left, int top, int right, int bottom) override;
    /// Keyword "HFLine", version "1.0".
    void Save(ScriptSaveObject& parent) const override;
    int Draw(DeviceContext& dc, const Papersettings& settings, ElementCache& cache, const Rect& band) const override;
};

} // namespace orvex
