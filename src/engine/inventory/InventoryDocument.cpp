#include "inventory/InventoryDocument.h"

#include "inventory/ClassificationMarking.h"

#include "inventory/BuiltInLayout.h"
#include "inventory/InventoryFormat.h"
#include "inventory/InventorySave.h"
#include "list/model/PaperList.h"
#include "list/settings/Papersettings.h"
#include "list/view/ColumnFitting.h"
#include "platform/FileReading.h"
#include "platform/LoginName.h"
#include "platform/Notifier.h"
#include "platform/ParallelFor.h"
#include "platform/TextEncoding.h"
#include "script/ScriptSaveObject.h"

#include <array>
#include <ctime>
#include <utility>

namespace orvex {

InventoryDocument::InventoryDocument(const ProgramContext& context)
    : startDirectory_(context.startDirectory), tempFolder_(context.tempFolder),
      dataFiles_(context.dataFiles ? context.dataFiles : std::make_shared<const DataFiles>()),
      layoutFile_(context.layout), layout_(context.words)
{
    while (startDirectory_.size() > 1 && startDirectory_.ends_with('/'))
        startDirectory_.pop_back();
}

InventoryDocument::SetUpValues InventoryDocument::CurrentValues()
{
    SetUpValues values;
    values.today = FormatDateText(static_cast<std::int64_t>(std::time(nullptr)));
    values.loginName = LoginName();
    return values;
}

std::string InventoryDocument::FileInStartDirectory(const std::string& name) const
{
    return startDirectory_ == "/" ? "/" + name : startDirectory_ + "/" + name;
}

InventoryDocument::LayoutSource InventoryDocument::SetUp(const SetUpValues& values, Notifier& notifier)
{
    const LayoutSource source = LoadLayout(notifier);
    // The marking elements' colour as the layout gives it: the marking of
    // a level the table names no colour for is printed in it.
    markingColors_.clear();
    for (ScriptList::Elements* band : {&layout_.HeaderElements(), &layout_.FooterElements()})
        for (const auto& element : *band)
            if (element->GetObjectName() == classification::kMarkingField)
                markingColors_.emplace_back(element.get(), element->GetFgColor());
    SetHeaderValues(values);

    Papersettings settings;
    layout_.GetPageSettings(settings);
    settings.SetDrawAsPage(true);
    settings.SetFooterEnable(true);
    const int width = values.clientWidth > 0 ? values.clientWidth : settings.GetPageWidth();
    const int height = values.clientHeight > 0 ? values.clientHeight : settings.GetPageHeight();
    settings.SetScale(static_cast<double>(settings.GetPageWidth()) / width,
                      static_cast<double>(settings.GetPageHeight()) / height);
    layout_.SetPageSettings(settings);
    return source;
}

InventoryDocument::LayoutSource InventoryDocument::LoadLayout(Notifier& notifier)
{
    // A context that holds no layout file has it read here, at every set-up.
    const std::shared_ptr<const LayoutFile> file =
        layoutFile_ ? layoutFile_ : LayoutFile::Read(startDirectory_, tempFolder_);
    // Anything but a plain file in the layout's place (a folder, a pipe that
    // would block the loader) counts as no layout at all.
    if (file->Exists()) {
        if (file->LoadInto(layout_, notifier) == 0)
            return LayoutSource::StartDirectory;
        // A layout the user keeps beside the program but that does not load
        // would leave an empty page; the shipped one shows the inventory.
        notifier.Inform("Die Listenbeschreibung " + file->Path()
                        + " konnte nicht geladen werden. Das eingebaute Layout des Bestandsverzeichnisses "
                          "wird verwendet.");
    }
    ScriptSaveObject node;
    if (node.LoadText(BuiltInInventoryLayout(), notifier) == 0)
        layout_.Load(node, true, notifier);
    return LayoutSource::BuiltIn;
}

std::string InventoryDocument::CompanyBlock(const std::string& name, const std::string& addition,
                                            const std::string& street, const std::string& town,
                                            const std::string& country)
{
    std::string block = name;
    if (!addition.empty())
        block += "\n" + addition;
    block += "\n" + street + "\n" + town + "\n" + country;
    return block;
}

void InventoryDocument::SetHeaderValues(const SetUpValues& values)
{
    layout_.SetHeaderValue("DATUM_HD", values.today);

    auto companyValue = [&](const char* section, const char* key) { return dataFiles_->CompanyValue(section, key); };
    auto bookNoValue = [&](const char* section, const char* key) { return dataFiles_->BookNoValue(section, key); };

    const std::string block = CompanyBlock(companyValue("[COMPANY]", "NAME"), companyValue("[COMPANY]", "ZUSATZ"),
                                           companyValue("[COMPANY]", "STRASSE"), companyValue("[COMPANY]", "ORT"),
                                           companyValue("[COMPANY]", "STAAT"));
    std::string logo = companyValue("[COMPANY]", "LOGO");
    if (logo.empty())
        logo = FileInStartDirectory(kDefaultLogo);
    else if (!logo.starts_with('/'))
        // The data files are found in the start directory, so a logo named
        // relative to them is too, wherever the program was started from.
        logo = FileInStartDirectory(logo);
    std::string user = companyValue("[USER]", "NAME");
    if (user.empty())
        user = values.loginName;

    layout_.SetHeaderValue("FIRMA_GESAMTBLOCK_HD", block);
    layout_.SetHeaderValue("FIRMA_LOGO_HD", logo);
    layout_.SetHeaderValue("USER_NAME_HD", user);
    layout_.SetHeaderValue("USER_TELEFON_HD", companyValue("[USER]", "TELEFON"));
    layout_.SetHeaderValue("USER_FAX_HD", companyValue("[USER]", "FAX"));
    layout_.SetHeaderValue("USER_EMAIL_HD", companyValue("[USER]", "EMAIL"));
    layout_.SetHeaderValue("USER_WWW_HD", companyValue("[USER]", "WWW"));
    layout_.SetHeaderValue("ERSTELLER_DT_HD", bookNoValue("[CREATOR]", "NAME"));
    layout_.SetHeaderValue("TGBNR_HD", bookNoValue("[BOOKNO]", "NO"));
    layout_.SetHeaderValue("AUSFNR_HD", bookNoValue("[COPYNO]", "NO"));
}

void InventoryDocument::SetInventory(std::string volumeName, std::vector<InventoryRow> rows)
{
    volumeName_ = std::move(volumeName);
    rows_ = std::move(rows);
}

void InventoryDocument::SetClassificationOfAll(const std::string& level)
{
    for (InventoryRow& row : rows_)
        row.classification = level;
}

void InventoryDocument::AddRows(PaperList& list, const std::vector<InventoryRow>& rows, unsigned threads)
{
    // Each field's column is looked up once, not once for every cell.
    const std::array<int, 7> columns{
        list.ColumnOfField("Bezeichnung_IDV"), list.ColumnOfField("Dateiname_IDV"),
        list.ColumnOfField("Groesse_IDV"),     list.ColumnOfField("Dateityp_IDV"),
        list.ColumnOfField("ErstellDatum_IDV"), list.ColumnOfField("GGrad_IDV"),
        list.ColumnOfField("Bemerkung_IDV")};
    const int first = list.GetRowCount();
    list.ReserveRows(first + static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i)
        list.AddRow(std::to_string(i + 1) + ".", {.itemData = static_cast<std::uint32_t>(i)});
    // The rows exist now: threads fill disjoint ones.
    ParallelFor(static_cast<int>(rows.size()), threads, [&](int begin, int end) {
        for (int i = begin; i < end; ++i) {
            const InventoryRow& r = rows[static_cast<std::size_t>(i)];
            const int row = first + i;
            const std::array<const std::string*, 7> texts{&r.name,     &r.path,           &r.sizeText, &r.fileType,
                                                          &r.dateText, &r.classification, &r.remark};
            for (std::size_t f = 0; f < columns.size(); ++f)
                list.SetCell(row, columns[f], *texts[f]);
        }
    });
}

bool InventoryDocument::TakeCellEdit(int row, int column, const std::string& text)
{
    const PaperList& list = layout_.GetList();
    if (row < 0 || row >= list.GetRowCount() || column < 0 || column >= list.GetColumnCount())
        return false;
    const std::size_t index = list.GetItemData(row);
    if (index >= rows_.size())
        return false;
    InventoryRow& r = rows_[index];
    // The column of each field as AddRows fills it.
    const std::array<std::pair<const char*, std::string*>, 7> fields{{
        {"Bezeichnung_IDV", &r.name},
        {"Dateiname_IDV", &r.path},
        {"Groesse_IDV", &r.sizeText},
        {"Dateityp_IDV", &r.fileType},
        {"ErstellDatum_IDV", &r.dateText},
        {"GGrad_IDV", &r.classification},
        {"Bemerkung_IDV", &r.remark},
    }};
    for (const auto& [field, value] : fields) {
        if (list.ColumnOfField(field) != column)
            continue;
        if (*value == text)
            return false;
        *value = text;
        // The exact size no longer says what the row shows.
        if (value == &r.sizeText)
            r.sizeBytesKnown = false;
        return true;
    }
    return false;
}

void InventoryDocument::FillList(DeviceContext& screen, Notifier& notifier, unsigned threads)
{
    PaperList& list = layout_.GetList();
    list.ClearRows();
    AddRows(list, rows_, threads);
    // Long paths and remarks wrap in every column, however few rows the
    // medium has: the layout's own "Wordbreak" value does not decide it.
    for (int column = 0; column < list.GetColumnCount(); ++column)
        list.SetWordbreak(column, true, false);
    // The volume label comes from the medium: shown, not trusted.
    layout_.SetHeaderValue("NAME_DT_HD", ShowFormatCharacters(volumeName_));
    // Every fill follows a change of the levels (the scan, the
    // classification dialog, a level for all), so the marking of the
    // highest level on every page is brought up to date here, text and
    // colour (the drawing only reads the document).
    const classification::PageMarking marking = classification::Marking(rows_, dataFiles_->MarkingTable());
    layout_.SetHeaderValue(classification::kMarkingField, marking.text);
    for (const auto& [element, layoutColor] : markingColors_)
        element->SetFgColor(marking.color.value_or(layoutColor));
    layout_.InvalidateLayout();
    // The user's column order comes from the list settings. Their widths
    // were fitted to another medium: this one gets its own, fitted after
    // them. Anything but a plain file there (a folder, a pipe) holds no
    // settings and is not opened: reading it would fail or block.
    const std::string settings = FileInStartDirectory(kListSettingsFile);
    if (IsRegularFile(settings))
        list.LoadListSettings(settings, notifier);
    FitColumns(screen, threads);
}

void InventoryDocument::FitColumns(DeviceContext& screen, unsigned threads)
{
    FitReadable(layout_, screen, kColumnKinds, threads, measures_);
}

int InventoryDocument::Save(const std::string& fileName, Notifier& notifier) const
{
    return InventorySave::Save(fileName, volumeName_, rows_, layout_, tempFolder_, notifier);
}

SaveResult InventoryDocument::Close() const
{
    return layout_.GetList().SaveListSettings(FileInStartDirectory(kListSettingsFile));
}

} // namespace orvex
