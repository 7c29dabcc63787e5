/*
 * Creates header and footer elements from script nodes and supplies the behaviour they share:
 * reading and writing the common attributes, hit testing and painting the background. An element
 * is created empty from the node's keyword, and a separate Load call then runs the rule table over
 * the same node. Save writes nothing here; kinds such as the text and the rectangle build their
 * own node and fill it through SaveAttributes, which ends in the common block below.
 */
#include "list/elements/HFElement.h"

#include "list/elements/HFBitmap.h"
#include "list/elements/HFDate.h"
#include "list/elements/HFLine.h"
#include "list/elements/HFPage.h"
#include "list/elements/HFRect.h"
#include "list/elements/HFText.h"
#include "list/settings/Papersettings.h"

#include <algorithm>

namespace orvex {

std::unique_ptr<HFElement> HFElement::CreateFor(const ScriptSaveObject& node)
{
    if (node.IsKeyword("HFText"))
        return std::make_unique<HFText>();
    if (node.IsKeyword("HFLine"))
        return std::make_unique<HFLine>();
    if (node.IsKeyword("HFRect"))
        return std::make_unique<HFRect>();
    if (node.IsKeyword("HFPage"))
        return std::make_unique<HFPage>();
    if (node.IsKeyword("HFBitmap"))
        return std::make_unique<HFBitmap>();
    if (node.IsKeyword("HFDate"))
        return std::make_unique<HFDate>();
    return nullptr;
}

bool HFElement::HitTest(int x, int y, int toleranceX, int toleranceY) const
{
    // Loading and StorePosition can leave left greater than right, so the edges are ordered before
    // the test. With left 100, right 40 and a tolerance of 5, x hits from 35 up to and including
    // 104.
    const int left = std::min(position_.left, position_.right) - toleranceX;
    const int right = std::max(position_.left, position_.right) + toleranceX;
    const int top = std::min(position_.top, position_.bottom) - toleranceY;
    const int bottom = std::max(position_.top, position_.bottom) + toleranceY;
    return x >= left && x < right && y >= top && y < bottom;
}

AttributeTable<HFElement> HFElement::ElementAttributes()
{
    using A = ScriptSaveAttribute;
    using O = ScriptSaveObject;
    // Position goes straight into the member instead of through SetPosition, so a line saved as
    // running from (0, 50) up to (80, 10) still rises after loading.
    static constexpr AttributeRule<HFElement> kRules[] = {
        {"BkColor", 3, [](HFElement& e, const A& a, const O&) { e.bkColor_ = ReadColor(a); }},
        {"FgColor", 3, [](HFElement& e, const A& a, const O&) { e.fgColor_ = ReadColor(a); }},
        {"Position", 4, [](HFElement& e, const A& a, const O&) { e.position_ = ReadRect(a); }},
        {"Border", 4, [](HFElement& e, const A& a, const O&) { e.border_ = ReadRect(a); }},
        {"ObjectName", 1, [](HFElement& e, const A& a, const O&) { e.objectName_ = a.GetValue(0); }},
        {"AtPrintingInvisible", 1, [](HFElement& e, const A& a, const O&) { e.invisibleWhenPrinting_ = a.GetBool(0); }},
        {"Editable", 1, [](HFElement& e, const A& a, const O&) { e.editable_ = a.GetBool(0); }},
    };
    return kRules;
}

int HFElement::Load(const ScriptSaveObject& node, Notifier& notifier) { return ReadAttributes(*this, node, notifier, ElementAttributes()); }

void HFElement::Save(ScriptSaveObject&) const {}

void HFElement::SetPosition(int left, int top, int right, int bottom)
{
    // (80, 50, 10, 20) is stored as (10, 20, 80, 50). A kind whose corner order carries meaning
    // must override this and use StorePosition.
    position_ = Rect{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

int HFElement::Draw(DeviceContext& dc, const Papersettings& settings, ElementCache& /*cache*/, const Rect& band) const
{
    DrawBackground(dc, settings, band);
    return 0;
}

void HFElement::DrawBackground(DeviceContext& dc, const Papersettings& settings, const Rect& band) const
{
    if (HiddenOn(dc) || bkColor_ == kColorWhite)
        return;
    dc.FillSolidRect(settings.RectToDevice(PageRect(band)), bkColor_);
}

void HFElement::SaveAttributes(ScriptSaveObject& node) const
{
    // Names and value counts must agree with the rules in ElementAttributes, or a saved element
    // does not load back.
    AddColor(node, "BkColor", bkColor_);
    AddColor(node, "FgColor", fgColor_);
    AddRect(node, "Position", position_);
    AddRect(node, "Border", border_);
    AddText(node, "ObjectName", objectName_);
    AddBool(node, "AtPrintingInvisible", invisibleWhenPrinting_);
    AddBool(node, "Editable", editable_);
}

} // namespace orvex
