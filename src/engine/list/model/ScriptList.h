#pragma once

#include "list/elements/Database.h"
#include "list/elements/HFElement.h"
#include "list/model/PaperList.h"
#include "list/settings/Papersettings.h"
#include "platform/FileError.h"
#include "platform/Geometry.h"
#include "platform/WriteFaults.h"

#include <memory>
#include <optional>
#include <string>
#include <cstdint>
#include <vector>

namespace orvex {

class Notifier;

class DeviceContext;

class ScriptSaveObject;

/// The layout document: the root of a list layout. It owns the page settings,
/// the list body with its columns, the elements of the page header and of
/// the page footer and the data source description, reads itself from a
/// layout script and writes itself back.
///
/// The application fills it through the list body (GetList: rows of cell
/// texts by column field name) and through SetHeaderValue (texts of header
/// and footer elements by element name).
class ScriptList {
public:
    using Elements = std::vector<std::unique_ptr<HFElement>>;

    /// The page view a document belongs to: loading tells it when it was
    /// handed something that is no layout. Does nothing by default.
    class Owner {
    public:
        virtual ~Owner() = default;
        /// Load was given a node that is no "ScriptList": the desktop
        /// application sounds the exclamation beep here.
        virtual void OnNotALayout() {}
    };

    /// An empty document with default page settings whose list breaks
    /// over-long words with the hyphenation word list `words` (null: none).
    explicit ScriptList(std::shared_ptr<const HyphenationWords> words);
    virtual ~ScriptList();

    ScriptList(const ScriptList&) = delete;
    ScriptList& operator=(const ScriptList&) = delete;

    // Reading and writing -------------------------------------------------

    /// Reads the document from a "ScriptList" node. With `create` the
    /// document is cleared first and the list body makes new columns;
    /// without it elements are appended and the columns are loaded into the
    /// existing ones. Children come in any order; the first child whose
    /// loader fails ends the reading, and what was read stays. A node that is
    /// no "ScriptList" loads nothing (the owner hears of it).
    void Load(const ScriptSaveObject& node, bool create, Notifier& notifier);
    /// The node tree of the whole document, in the fixed order
    /// Papersettings, PaperHeader, PaperFooter, Database, PaperList.
    std::unique_ptr<ScriptSaveObject> Save() const;
    /// Loads a layout file: a list archive (LoadListArchive), any
    /// other file as a script. Returns the script library's code (-1 the
    /// file cannot be opened, 1 a syntax error), 2 for a script that is no
    /// layout (after telling the user), otherwise 0, whatever the inner
    /// loaders reported. On a nonzero result the document is unchanged.
    /// The parts of a list archive pass through `tempFolder`.
    int LoadFile(const std::string& path, const std::string& tempFolder, Notifier& notifier);
    /// Loads a layout script read from `path` (the file's tree, as
    /// LoadFile reads it): 2 for a tree that is no layout (after telling
    /// the user, the document unchanged), otherwise 0.
    int LoadTree(const ScriptSaveObject& node, const std::string& path, Notifier& notifier);
    /// Writes the document to `path` through the script library, which
    /// keeps the old file when anything fails. Empty when written, otherwise
    /// the file, why not and the message for the user. `faults` is a test's
    /// full disk (WriteFaults).
    SaveResult SaveFile(const std::string& path, Notifier& notifier, WriteFaults* faults = nullptr) const;
    /// Deletes every header and footer element, clears the list body's
    /// columns and resets the page settings. The data source stays.
    void Clear();


    // Data interface ------------------------------------------------------

    /// Gives `value` to every header element and then every footer element
    /// whose element name equals `name` without regard to case.
    void SetHeaderValue(const std::string& name, const std::string& value);
    PaperList& GetList() { return list_; }
    const PaperList& GetList() const { return list_; }
    /// Copies the whole page settings record out of the document.
    void GetPageSettings(Papersettings& out) const;
    /// Copies `in` into the document's page settings (Papersettings::CopyFrom).
    void SetPageSettings(const Papersettings& in);
    /// Read access to the document's own page settings.
    const Papersettings& PageSettings() const { return settings_; }
    Papersettings& PageSettings() { return settings_; }
    /// Counts a change made past the document's own operations (fields of
    /// headers, columns or page settings set directly, cell texts set
    /// while the list is on show): page layouts made before are stale.
    void InvalidateLayout();
    /// What page layouts compare to know that they are stale (besides the
    /// page settings, which they compare by value).
    std::uint64_t Revision() const { return list_.Revision(); }

    Elements& HeaderElements() { return header_; }
    const Elements& HeaderElements() const { return header_; }
    Elements& FooterElements() { return footer_; }
    const Elements& FooterElements() const { return footer_; }
    Database& GetDatabase() { return database_; }
    const Database& GetDatabase() const { return database_; }

    Owner* GetOwner() const { return owner_; }
    /// Not owned; null detaches.
    void SetOwner(Owner* owner) { owner_ = owner; }

    // Geometry, in page layout units --------------------------------------

    /// Header, footer and list rectangles of a page.
    BandRects GetBandRects() const;
    /// See Papersettings::HitBand.
    int HitBand(int x, int y) const;
    /// See Papersettings::GetBandRect.
    Rect GetBandRect(int kind) const;
    /// The header or footer element under the point, with a tolerance of 4
    /// device pixels; elements drawn last are found first. Null for none.
    HFElement* FindElementAt(int x, int y) const;
    /// The element's rectangle moved onto the page by its band's origin;
    /// empty for an element of neither band.
    Rect GetElementRect(const HFElement* element) const;

    // The list body's geometry with the list rectangle filled in (rows:
    /// see PageLayout, which knows the pages).
    /// Tolerance: 4 device pixels in layout units, at least 4; only points
    /// within the list rectangle.
    std::optional<PaperList::ColumnBorder> ColumnBorderAt(int x, int y) const;
    std::optional<int> ColumnAt(int x, int y) const;
    int GetColumnLeft(int position) const;
    Rect GetColumnRect(int position) const;

private:
    Papersettings settings_;
    PaperList list_;
    Elements header_;
    Elements footer_;
    Database database_;
    Owner* owner_ = nullptr;
};

} // namespace orvex
