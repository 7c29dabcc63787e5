/*
 * Turns a volume label and inventory rows into a script object tree and saves it as a file. Build
 * makes the whole tree in memory first, then ExportMaterial writes it and words any failure for
 * the user. MaterialImport reads the same keywords, version and value order, so both sides must
 * change together.
 */
#include "inventory/MaterialExport.h"

#include "script/ScriptSaveObject.h"

namespace orvex {

namespace {

// Pointers spare a string copy per list element; they must stay valid only during this call.
std::unique_ptr<ScriptSaveAttribute> Attribute(const char* name, std::initializer_list<const std::string*> values)
{
    auto attribute = std::make_unique<ScriptSaveAttribute>(name);
    for (const std::string* value : values)
        attribute->AddValue(*value);
    return attribute;
}

} // namespace

std::unique_ptr<ScriptSaveObject> MaterialExport::Build(const std::string& volumeName,
                                                        const std::vector<InventoryRow>& rows)
{
    auto root = std::make_unique<ScriptSaveObject>("ExportDVInhalt", "1.0");
    auto header = std::make_unique<ScriptSaveObject>("HEADER", "1.0");
    const std::string empty;
    header->AddAttribute(Attribute("VOLUMENAME", {&volumeName}));
    for (const char* name : {"CREATOR", "BOOKNO", "COPYNO", "REMARKS"})
        header->AddAttribute(Attribute(name, {&empty}));
    root->AddObject(std::move(header));
    // The writer puts attributes before child objects, so the FILE lines
    // come first in the file although HEADER was added first.
    for (const InventoryRow& row : rows) {
        // MaterialImport assigns these seven values by position and refuses any other count. The
        // byte count is not written, so only a text like "512 Byte" gives it back.
        root->AddAttribute(Attribute("FILE", {&row.fileType, &row.classification, &row.path, &row.sizeText,
                                              &row.dateText, &row.name, &row.remark}));
    }
    return root;
}

SaveResult MaterialExport::ExportMaterial(const std::string& fileName, const std::string& volumeName,
                                          const std::vector<InventoryRow>& rows, Notifier& notifier,
                                          WriteFaults* faults)
{
    // A SaveResult that tests true means failure; its reason goes into the message.
    SaveResult failed = Build(volumeName, rows)->Save(fileName, notifier, faults);
    if (failed)
        failed->message = "Die Materialexport-Datei " + fileName + " konnte nicht geschrieben werden: "
                          + failed->reason + ". Eine vorhandene Datei dieses Namens ist unverändert.";
    return failed;
}

} // namespace orvex
