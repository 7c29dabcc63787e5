/*
 * Builds a page element from its script keyword and handles what the elements have in common:
 * position, border, colours, name and flags. LoadAttributes walks a script node and hands each
 * attribute to the virtual LoadAttribute, where a derived class passes it to its base and then
 * tests its own names. SaveAttributes writes the same names with the value counts that loading
 * checks. Drawing here fills only the background, over which a derived class puts its content.
 */
#include "list/elements/HFElement.h"

#include "list/elements/HFBitmap.h"
#include "list/elements/HFDate.h"
#include "list/elements/HFLine.h"
#include "list/elements/HFPage.h"
#include "list/elements/HFRect.h"
#include "list/elements/HFText.h"
#include "list/settings/Papersettings.h"
#include "script/ScriptSaveObject.h"

#include <algorithm>

namespace orvex {

// The element comes back with its defaults, since the node is used only for its keyword; the
// caller still has to call Load. An unknown keyword gives a null pointer.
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

// The result 3 is passed up unchanged through LoadAttribute and ends the walk in LoadAttributes.
int CheckValueCount(const ScriptSaveAttribute& attribute, int count)
{
    if (attribute.HasValueCount(count))
        return 0;
    attribute.TraceLine("Unbekannte Menge Parameter");
    return 3;
}

// The edges are sorted here because a loaded position may have them swapped. Left and top count as
// inside, right and bottom do not: with edges 10 and 20 and a tolerance of 2, x hits from 8 to 21.
bool HFElement::HitTest(int x, int y, int toleranceX, int toleranceY) const
{
    const int left = std::min(position_.left, position_.right) - toleranceX;
    const int right = std::max(position_.left, position_.right) + toleranceX;
    const int top = std::min(position_.top, position_.bottom) - toleranceY;
    const int bottom = std::max(position_.top, position_.bottom) + toleranceY;
    return x >= left && x < right && y >= top && y < bottom;
}

int HFElement::Load(const ScriptSaveObject&) { return 0; }

void HFElement::Save(ScriptSaveObject&) const {}

void HFElement::SetPosition(int left, int top, int right, int bottom)
{
    // Swapped corners are sorted: (30, 5, 10, 20) is kept as left 10, top 5, right 30, bottom 20.
    position_ = Rect{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

int HFElement::Draw(DeviceContext& dc, const Papersettings& settings, const Rect& band)
{
    DrawBackground(dc, settings, band);
    return 0;
}

void HFElement::DrawBackground(DeviceContext& dc, const Papersettings& settings, const Rect& band) const
{
    // White stands for no background, so whatever lies beneath stays visible. The hidden test is
    // needed here because the base Draw makes none of its own.
    if (HiddenOn(dc) || bkColor_ == kColorWhite)
        return;
    dc.FillSolidRect(settings.RectToDevice(PageRect(band)), bkColor_);
}

namespace {

Color ReadColor(const ScriptSaveAttribute& a)
{
    // Only the low byte of each component counts: 300 is read as 44.
    return MakeColor(a.GetInt(0), a.GetInt(1), a.GetInt(2));
}

Rect ReadRect(const ScriptSaveAttribute& a)
{
    return Rect{a.GetInt(0), a.GetInt(1), a.GetInt(2), a.GetInt(3)};
}

} // namespace

// An unknown name returns 0 just like one that was read. Derived classes depend on this: they call
// here first and go on to their own names only after a 0.
int HFElement::LoadAttribute(const ScriptSaveAttribute& a, const ScriptSaveObject&)
{
    if (a.IsName("BkColor")) {
        if (int r = CheckValueCount(a, 3))
            return r;
        bkColor_ = ReadColor(a);
    } else if (a.IsName("FgColor")) {
        if (int r = CheckValueCount(a, 3))
            return r;
        fgColor_ = ReadColor(a);
    } else if (a.IsName("Position")) {
        if (int r = CheckValueCount(a, 4))
            return r;
        position_ = ReadRect(a); // as written; only SetPosition normalises
    } else if (a.IsName("Border")) {
        if (int r = CheckValueCount(a, 4))
            return r;
        border_ = ReadRect(a);
    } else if (a.IsName("ObjectName")) {
        if (int r = CheckValueCount(a, 1))
            return r;
        objectName_ = a.GetValue(0);
    } else if (a.IsName("AtPrintingInvisible")) {
        if (int r = CheckValueCount(a, 1))
            return r;
        invisibleWhenPrinting_ = a.GetBool(0);
    } else if (a.IsName("Editable")) {
        if (int r = CheckValueCount(a, 1))
            return r;
        editable_ = a.GetBool(0);
    }
    return 0;
}

// The first error stops the walk; attributes read before it keep their new values, so a failed
// load leaves the element partly changed.
int HFElement::LoadAttributes(const ScriptSaveObject& node)
{
    for (int i = 0; i < node.GetAttributeCount(); ++i) {
        if (int r = LoadAttribute(node.GetAttribute(i), node))
            return r;
    }
    return 0;
}

namespace {

void AddColor(ScriptSaveObject& node, const char* name, Color c)
{
    auto& a = node.AddAttribute(std::make_unique<ScriptSaveAttribute>(name));
    a.AddInt(ColorRed(c));
    a.AddInt(ColorGreen(c));
    a.AddInt(ColorBlue(c));
}

// The order left, top, right, bottom must match the one in ReadRect.
void AddRect(ScriptSaveObject& node, const char* name, const Rect& r)
{
    auto& a = node.AddAttribute(std::make_unique<ScriptSaveAttribute>(name));
    a.AddInt(r.left);
    a.AddInt(r.top);
    a.AddInt(r.right);
    a.AddInt(r.bottom);
}

} // namespace

void HFElement::SaveAttributes(ScriptSaveObject& node) const
{
    AddColor(node, "BkColor", bkColor_);
    AddColor(node, "FgColor", fgColor_);
    AddRect(node, "Position", position_);
    AddRect(node, "Border", border_);
    node.AddAttribute(std::make_unique<ScriptSaveAttribute>("ObjectName")).AddValue(objectName_);
    node.AddAttribute(std::make_unique<ScriptSaveAttribute>("AtPrintingInvisible")).AddBool(invisibleWhenPrinting_);
    node.AddAttribute(std::make_unique<ScriptSaveAttribute>("Editable")).AddBool(editable_);
}

} // namespace orvex
