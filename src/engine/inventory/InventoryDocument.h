#pragma once

#include "inventory/InventoryRow.h"
#include "inventory/ProgramContext.h"
#include "list/model/ScriptList.h"
#include "list/view/ColumnFitting.h"
#include "list/view/PageLayout.h"
#include "platform/DeviceContext.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orvex {

class Notifier;

/// The inventory of one medium as its window holds it, without the window:
/// the layout document with its header values, the volume label and the
/// rows, and the binding of the rows to the list.
///
/// Every file it reads or writes lies in the start directory:
/// MAT_DVInhalt.scl (the layout, read once into the program's context:
/// LayoutFile; without a loadable one the layout built into the program is
/// used), Company.ini, BookNo.ini and Kennzeichnung.ini (header values and
/// the marking table, read once into the program's context: DataFiles),
/// logo.jpg (the default
/// logo) and MAT_DVInhalt.lst (the user's column order and widths, read at
/// every fill and written on Close; the widths are fitted to each medium
/// anew).
class InventoryDocument {
public:
    static constexpr const char* kLayoutFile = "MAT_DVInhalt.scl";
    static constexpr const char* kListSettingsFile = "MAT_DVInhalt.lst";
    static constexpr const char* kCompanyFile = DataFiles::kCompanyFile;
    static constexpr const char* kBookNoFile = DataFiles::kBookNoFile;
    static constexpr const char* kDefaultLogo = "logo.jpg";
    /// What each column of the inventory holds, by field name, for the
    /// readable fitting: number, size, date and level whole on one line,
    /// the type as wide as nearly all types, name, path and remark sharing
    /// the rest of the paper.
    static constexpr std::array<ColumnKindByName, 8> kColumnKinds{{
        {"LfdNr_IDV", ColumnKind::Short},
        {"Groesse_IDV", ColumnKind::Short},
        {"ErstellDatum_IDV", ColumnKind::Short},
        {"GGrad_IDV", ColumnKind::Short},
        {"Dateityp_IDV", ColumnKind::Type},
        {"Bezeichnung_IDV", ColumnKind::Name},
        {"Dateiname_IDV", ColumnKind::Sharing},
        {"Bemerkung_IDV", ColumnKind::Sharing},
    }};

    /// Where the layout of the last SetUp came from.
    enum class LayoutSource {
        StartDirectory, ///< MAT_DVInhalt.scl of the start directory
        BuiltIn,        ///< that file is missing or could not be loaded
    };

    /// What SetUp puts into the header besides the data files.
    struct SetUpValues {
        std::string today;     ///< "DATUM_HD", "%d.%m.%Y"
        std::string loginName; ///< user name when Company.ini names none
        /// Client size of the window in pixels; 0 or less stands for the
        /// page size (a scale of 1).
        int clientWidth = 0;
        int clientHeight = 0;
    };

    /// The data files lie in the context's start directory (a trailing "/"
    /// is tolerated); the layout breaks words with the context's word list.
    explicit InventoryDocument(const ProgramContext& context);

    InventoryDocument(const InventoryDocument&) = delete;
    InventoryDocument& operator=(const InventoryDocument&) = delete;

    /// The values of the running system: today's local date, the login name
    /// of the effective user, no window.
    static SetUpValues CurrentValues();

    /// Loads the layout and sets every header value the data files, the
    /// date and the user give, then the page settings: page mode on, the
    /// footer on (the screen shows the pages as they print, with the same
    /// page breaks and "Seite N von M") and the scale of page size ÷ client
    /// size. The caller applies its own zoom
    /// afterwards. A layout file that exists but cannot be loaded has told
    /// the user why (through `notifier`); the built-in layout then serves.
    LayoutSource SetUp(const SetUpValues& values, Notifier& notifier);

    /// The scan's results; FillList shows them.
    void SetInventory(std::string volumeName, std::vector<InventoryRow> rows);
    const std::string& VolumeName() const { return volumeName_; }
    std::vector<InventoryRow>& Rows() { return rows_; }
    const std::vector<InventoryRow>& Rows() const { return rows_; }

    /// Takes a cell of the list edited in place (list row `row`, column
    /// index `column`, its text now `text`) into the row it shows: the rows
    /// are the record that is saved and classified, the list only shows
    /// them. The column's field name says which text of the row it is; the
    /// running number and a column of no field belong to no row. An edited
    /// size text leaves the exact size unknown. True when a row changed.
    bool TakeCellEdit(int row, int column, const std::string& text);

    /// Gives every row the classification level `level`.
    void SetClassificationOfAll(const std::string& level);

    /// Hands the rows and the volume label to the list: running number,
    /// cells by column field name, word wrapping in every column,
    /// "NAME_DT_HD", the marking of the highest level (HOECHSTER_GGRAD_HD,
    /// its elements in the colour the marking table gives, else the
    /// layout's), the column order of the user's list settings, then the
    /// columns fitted to this medium (measured on `screen`, in layout units,
    /// the rows spread over `threads` threads, 0: one per core). List
    /// settings that cannot be applied are told through `notifier`.
    void FillList(DeviceContext& screen, Notifier& notifier, unsigned threads = 0);

    /// Fits the columns to this medium as FillList does at its end, by the
    /// kinds of kColumnKinds (FitReadable; measured on `screen`, the rows
    /// spread over `threads` threads, 0: one per core), keeping what it
    /// measured in Measures().
    void FitColumns(DeviceContext& screen, unsigned threads = 0);

    /// Appends `rows` to `list` as FillList does: the running number "N."
    /// in the first column, the row's index as item data, and the seven
    /// texts in the columns whose header names their field; the cells are
    /// filled on `threads` threads (0: one per core).
    static void AddRows(PaperList& list, const std::vector<InventoryRow>& rows, unsigned threads = 0);

    /// Saves as the "Speichern..." command does: a name ending in ".xls"
    /// gives the workbook of the list, any other the material export.
    /// Failures have been told to the user through `notifier`; 0 saved.
    int Save(const std::string& fileName, Notifier& notifier) const;

    /// What closing the window does: writes the list settings file. Empty
    /// when written (or nothing to write); otherwise the file and why not,
    /// for the caller to tell the user. A failed write keeps an existing
    /// file.
    SaveResult Close() const;

    ScriptList& Layout() { return layout_; }
    const ScriptList& Layout() const { return layout_; }
    /// What the fitting measured of the list's cells, for the page layouts
    /// of the screen and of print jobs (on the thread that fitted, or after
    /// it is done): they measure only what changed since.
    const std::shared_ptr<CellMeasures>& Measures() const { return measures_; }
    const std::string& StartDirectory() const { return startDirectory_; }
    /// StartDirectory() + "/" + name.
    std::string FileInStartDirectory(const std::string& name) const;

    /// The company block of the header: name, the addition on its own line
    /// when it is not empty, then street, town and country, each on its own
    /// line also when empty.
    static std::string CompanyBlock(const std::string& name, const std::string& addition, const std::string& street,
                                    const std::string& town, const std::string& country);

private:
    /// Loads the start directory's layout or the built-in one.
    LayoutSource LoadLayout(Notifier& notifier);
    void SetHeaderValues(const SetUpValues& values);

    std::string startDirectory_;
    std::string tempFolder_;
    std::shared_ptr<const DataFiles> dataFiles_;
    std::shared_ptr<const LayoutFile> layoutFile_;
    ScriptList layout_;
    std::shared_ptr<CellMeasures> measures_ = std::make_shared<CellMeasures>();
    std::string volumeName_;
    std::vector<InventoryRow> rows_;
    /// The elements showing the marking, with their colour in the layout.
    std::vector<std::pair<HFElement*, Color>> markingColors_;
};

} // namespace orvex
