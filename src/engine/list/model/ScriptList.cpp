/*
 * Ties page settings, header and footer bands, the list and the database part into one document
 * that can be read, written and asked what lies under a point. LoadFile hands archives to
 * LoadListArchive and other files through LoadTree to Load, which passes each child node to the
 * part its keyword names; Save builds the matching tree. The list works on this document's own
 * settings_, so that object is changed in place. Geometry calls compute the band rectangles anew
 * from the settings and the visible columns' width, then hand the question to the settings, the
 * list or a band's elements.
 */
#include "list/model/ScriptList.h"

#include "list/model/ListArchive.h"
#include "platform/Notifier.h"
#include "platform/TextEncoding.h"
#include "script/ScriptSaveObject.h"

#include <algorithm>
#include <fstream>

namespace orvex {

namespace {

// Reads the elements of a "PaperHeader" or "PaperFooter" node. Unknown
// keywords are skipped; an element that fails to load is dropped and ends the
// band with its code.
int LoadElements(const ScriptSaveObject& band, ScriptList::Elements& elements, bool create, Notifier& notifier)
{
    // A second node of the same band in one creating load replaces the elements of the first.
    // Without `create` the elements read are added behind those already there.
    if (create)
        elements.clear();
    for (int i = 0; i < band.GetObjectCount(); ++i) {
        const ScriptSaveObject& child = band.GetObject(i);
        // The element is owned locally until it has loaded, so an early return destroys it and the
        // band holds only elements that loaded completely.
        std::unique_ptr<HFElement> element = HFElement::CreateFor(child);
        if (!element)
            continue;
        if (const int result = element->Load(child, notifier); result != 0)
            return result;
        elements.push_back(std::move(element));
    }
    return 0;
}

std::unique_ptr<ScriptSaveObject> SaveElements(const char* keyword, const ScriptList::Elements& elements)
{
    auto band = std::make_unique<ScriptSaveObject>(keyword, "1.0");
    // Written from the bottom to the top element; LoadElements appends in the same order, which
    // preserves which element lies on top.
    for (const auto& element : elements)
        element->Save(*band);
    return band;
}

// Right and bottom edges are outside, so a point on the edge shared by two adjoining rectangles
// belongs to one of them only.
bool Holds(const Rect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// The topmost element of a band under a band-relative point.
HFElement* HitElement(const ScriptList::Elements& elements, int x, int y, int toleranceX, int toleranceY)
{
    // Later elements lie above earlier ones, so the search starts at the back: where the second
    // and the fifth overlap, the fifth is returned.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if ((*it)->HitTest(x, y, toleranceX, toleranceY))
            return it->get();
    }
    return nullptr;
}

// Compares addresses without looking into `element`, so null or an element of another document
// just gives false.
bool Contains(const ScriptList::Elements& elements, const HFElement* element)
{
    return std::any_of(elements.begin(), elements.end(), [&](const auto& e) { return e.get() == element; });
}

} // namespace

// The list keeps a pointer to settings_, which is why settings are later copied into that object
// or reset, and not exchanged for another.
ScriptList::ScriptList(std::shared_ptr<const HyphenationWords> words) : list_(settings_, std::move(words)) {}

ScriptList::~ScriptList() = default;

// --- Reading and writing ----------------------------------------------------

void ScriptList::Load(const ScriptSaveObject& node, bool create, Notifier& notifier)
{
    // Emptying comes before the keyword check, so a creating load of a foreign node leaves an
    // emptied document. LoadTree checks the keyword beforehand and spares the current content.
    if (create)
        Clear();
    if (!node.IsKeyword("ScriptList")) {
        notifier.Trace(node.GetHeaderLine(), "Kein ScriptList-Objekt: " + node.GetKeyword());
        if (owner_)
            owner_->OnNotALayout();
        return;
    }
    for (int i = 0; i < node.GetObjectCount(); ++i) {
        const ScriptSaveObject& child = node.GetObject(i);
        // Stays 0 for a keyword that none of the branches knows, so such a child is skipped and
        // reading goes on.
        int result = 0;
        if (child.IsKeyword("Papersettings"))
            result = settings_.Load(child, notifier);
        else if (child.IsKeyword("PaperHeader"))
            result = LoadElements(child, header_, create, notifier);
        else if (child.IsKeyword("PaperFooter"))
            result = LoadElements(child, footer_, create, notifier);
        else if (child.IsKeyword("PaperList"))
            result = list_.Load(child, create, notifier);
        else if (child.IsKeyword("Database"))
            result = database_.Load(child, notifier);
        // A failing part ends the reading; the document keeps what it has,
        // and the loader has already traced the reason.
        if (result != 0)
            return;
    }
}

std::unique_ptr<ScriptSaveObject> ScriptList::Save() const
{
    auto root = std::make_unique<ScriptSaveObject>("ScriptList", "1.0");
    settings_.Save(*root);
    root->AddObject(SaveElements("PaperHeader", header_));
    root->AddObject(SaveElements("PaperFooter", footer_));
    // The database part writes into a node made here, whereas list_.Save creates and adds its own.
    auto database = std::make_unique<ScriptSaveObject>("Database", "1.0");
    database_.Save(*database);
    root->AddObject(std::move(database));
    list_.Save(*root);
    return root;
}

int ScriptList::LoadFile(const std::string& path, const std::string& tempFolder, Notifier& notifier)
{
    // Asked first, because an archive has its own loader and must not be parsed as a script.
    if (IsListArchive(path))
        return LoadListArchive(*this, path, tempFolder, notifier);
    ScriptSaveObject node;
    // Must precede Load, which takes no folder of its own.
    node.SetTempFolder(tempFolder);
    if (const int result = node.Load(path, notifier); result != 0)
        return result;
    return LoadTree(node, path, notifier);
}

int ScriptList::LoadTree(const ScriptSaveObject& node, const std::string& path, Notifier& notifier)
{
    if (!node.IsKeyword("ScriptList")) {
        notifier.Inform("Die Datei " + path + " ist keine gültige Listenbeschreibung");
        return 2;
    }
    // Load returns nothing, so the 0 below says that the root keyword fitted; a part that fails
    // inside is reported through the notifier alone.
    Load(node, true, notifier);
    return 0;
}

SaveResult ScriptList::SaveFile(const std::string& path, Notifier& notifier, WriteFaults* faults) const
{
    // The whole tree is built in memory before the write begins. On failure the message is
    // replaced by one that names the path and repeats the reason.
    SaveResult failed = Save()->Save(path, notifier, faults);
    if (failed)
        failed->message = "Die Listenbeschreibung konnte nicht unter " + path + " gespeichert werden: "
                          + failed->reason + ". Eine vorhandene Datei bleibt unverändert.";
    return failed;
}

void ScriptList::Clear()
{
    header_.clear();
    footer_.clear();
    list_.ClearColumns();
    // Reset in place, since the list goes on pointing to this object.
    settings_.Reset();
}

// --- Data interface ---------------------------------------------------------

void ScriptList::SetHeaderValue(const std::string& name, const std::string& value)
{
    // Both names are upper-cased, so "Title" finds "TITLE". The search does not stop at the first
    // hit: each element of that name in either band gets the value.
    const std::string wanted = ToUpperAnsi(name);
    for (Elements* band : {&header_, &footer_}) {
        for (const auto& element : *band) {
            if (ToUpperAnsi(element->GetObjectName()) == wanted)
                element->SetText(value);
        }
    }
}

void ScriptList::GetPageSettings(Papersettings& out) const { out.CopyFrom(settings_); }

void ScriptList::SetPageSettings(const Papersettings& in) { settings_.CopyFrom(in); }

// For changes the list does not count itself; page layouts, header heights and needed column
// widths are then found anew.
void ScriptList::InvalidateLayout() { list_.MarkSizesChanged(); }

// --- Geometry ---------------------------------------------------------------

BandRects ScriptList::GetBandRects() const { return settings_.GetBandRects(list_.VisibleColumnsWidth()); }

// The width is summed at each call, so hiding or resizing a column shows in the next answer
// without any update step.
int ScriptList::HitBand(int x, int y) const { return settings_.HitBand(x, y, list_.VisibleColumnsWidth()); }

Rect ScriptList::GetBandRect(int kind) const { return settings_.GetBandRect(kind, list_.VisibleColumnsWidth()); }

HFElement* ScriptList::FindElementAt(int x, int y) const
{
    const BandRects bands = GetBandRects();
    // The same tolerance of 4 is converted for each axis separately, as the two scales can differ.
    const int toleranceX = settings_.ToLayoutX(4);
    const int toleranceY = settings_.ToLayoutY(4);
    // Elements hold band-relative positions: with the band's left edge at 50, x = 60 is tested as
    // 10. A point inside the header that hits no element ends the search with null, without trying
    // the footer.
    if (settings_.GetHeaderEnable() && Holds(bands.header, x, y))
        return HitElement(header_, x - bands.header.left, y - bands.header.top, toleranceX, toleranceY);
    if (settings_.GetFooterEnable() && Holds(bands.footer, x, y))
        return HitElement(footer_, x - bands.footer.left, y - bands.footer.top, toleranceX, toleranceY);
    return nullptr;
}

Rect ScriptList::GetElementRect(const HFElement* element) const
{
    const BandRects bands = GetBandRects();
    // The reverse of FindElementAt: the band's origin is added to the element's position. The
    // enable switches are not consulted, so an element of a disabled band gets a rectangle too.
    if (Contains(header_, element))
        return element->GetPosition().Offset(bands.header.left, bands.header.top);
    if (Contains(footer_, element))
        return element->GetPosition().Offset(bands.footer.left, bands.footer.top);
    return {};
}

std::optional<PaperList::ColumnBorder> ScriptList::ColumnBorderAt(int x, int y) const
{
    const Rect list = GetBandRects().list;
    if (y < list.top || y >= list.bottom)
        return std::nullopt;
    // Grows with the horizontal scale but never drops below 4: a scale of 2.5 gives 10, while 0.5
    // would give 2 and is raised to 4.
    const int tolerance = std::max(4, TruncateToInt(4.0 * settings_.GetScaleX()));
    return list_.ColumnBorderAt(x, y, list, tolerance);
}

std::optional<int> ScriptList::ColumnAt(int x, int y) const { return list_.ColumnAt(x, y, GetBandRects().list); }

// `position` counts columns as displayed, not by index, here and in GetColumnRect.
int ScriptList::GetColumnLeft(int position) const { return list_.GetColumnLeft(position, GetBandRects().list); }

Rect ScriptList::GetColumnRect(int position) const { return list_.GetColumnRect(position, GetBandRects().list); }


} // namespace orvex
