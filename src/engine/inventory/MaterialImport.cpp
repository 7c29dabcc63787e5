#include "inventory/MaterialImport.h"

#include "platform/FileError.h"
#include "platform/Notifier.h"
#include "script/ScriptSaveObject.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fstream>
#include <sys/stat.h>

namespace orvex {

namespace {

constexpr const char* kRootKeyword = "ExportDVInhalt";
constexpr const char* kHeaderKeyword = "HEADER";
constexpr const char* kVersion = "1.0";
constexpr int kFileValues = 7;

std::string Files(std::size_t count)
{
    return count == 1 ? "einem Dateieintrag" : std::to_string(count) + " Dateieinträgen";
}

std::string Line(int line) { return line > 0 ? " in Zeile " + std::to_string(line) : std::string(); }

// Whether `fileName` ends with the brace that closes the root: the last
// byte that is no white space is a "}" at the start of its line (the braces
// of the parts inside are indented).
bool EndsWithClosingBrace(const std::string& fileName)
{
    std::ifstream file(fileName, std::ios::binary | std::ios::ate);
    if (!file)
        return false;
    const std::streamoff size = file.tellg();
    const std::streamoff tail = std::min<std::streamoff>(size, 256);
    std::string end(static_cast<std::size_t>(tail), '\0');
    file.seekg(size - tail);
    file.read(end.data(), tail);
    const std::size_t last = end.find_last_not_of(" \t\r\n");
    return last != std::string::npos && end[last] == '}' && (last == 0 ? tail == size : end[last - 1] == '\n');
}

// Why a file that did not load as a script is no inventory.
std::string WhyNotLoaded(const std::string& fileName, int result, const ScriptSaveObject& root)
{
    // The loader tells only that it could not read: the file itself says
    // why.
    if (result == -1)
        return UnreadableFileReason(fileName, ScriptSaveObject::kMaxFileBytes);
    // A syntax error after the root's header of a material export is a
    // damaged one, not a foreign file. An export always ends with the brace
    // that closes its root: without it the file was cut off (a full disk, a
    // stick pulled out while it was written).
    if (root.IsKeyword(kRootKeyword)) {
        if (!EndsWithClosingBrace(fileName))
            return "sie ist unvollständig, ihr Ende fehlt";
        return "sie ist beschädigt (ein Skriptfehler hinter Zeile " + std::to_string(root.GetHeaderLine()) + ")";
    }
    return "sie ist kein Materialexport (.ome) und überhaupt keine Skriptdatei";
}

} // namespace

std::optional<std::uint64_t> MaterialImport::ExactSize(std::string_view sizeText)
{
    constexpr std::string_view unit = " Byte";
    if (!sizeText.ends_with(unit) || sizeText.size() == unit.size())
        return std::nullopt;
    const std::string_view digits = sizeText.substr(0, sizeText.size() - unit.size());
    std::uint64_t size = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), size);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return size;
}

Failure MaterialImport::FromTree(ScriptSaveObject& root, SavedInventory& into, int* code)
{
    into = SavedInventory{};
    const auto fail = [&](int failure, std::string why) -> Failure {
        into = SavedInventory{};
        if (code)
            *code = failure;
        return why;
    };
    if (!root.IsKeyword(kRootKeyword)) {
        if (root.GetKeyword().empty())
            return fail(kNoMaterialExport, "sie ist leer");
        return fail(kNoMaterialExport, "sie ist kein Materialexport (.ome), sondern eine Skriptdatei der Art „"
                                           + root.GetKeyword() + "“");
    }
    // Every FILE line comes before the header in the file, so a file cut
    // anywhere but in its last lines has no header either; the cut is the
    // first thing to tell.
    if (root.EndedInside())
        return fail(kDamaged, "sie ist unvollständig, ihr Ende fehlt (sie bricht nach " + Files(root.GetAttributeCount())
                                  + " ab, der letzte davon kann selbst unvollständig sein); vermutlich wurde "
                                    "sie nicht ganz geschrieben oder kopiert");
    if (root.GetVersion() != kVersion)
        return fail(kNoMaterialExport, "sie ist ein Materialexport der Version " + root.GetVersion()
                                           + ", dieses Programm liest die Version " + kVersion);

    const ScriptSaveObject* header = nullptr;
    for (int i = 0; i < root.GetObjectCount(); ++i) {
        const ScriptSaveObject& child = root.GetObject(i);
        if (!child.IsKeyword(kHeaderKeyword) || header)
            return fail(kDamaged, "Zeile " + std::to_string(child.GetHeaderLine()) + " enthält den unbekannten Teil „"
                                      + child.GetKeyword() + "“");
        header = &child;
    }
    if (root.GetBinaryCount() > 0)
        return fail(kDamaged, "sie enthält Anhänge, die ein Materialexport nicht hat");
    if (!header)
        return fail(kDamaged, "ihr Kopfteil HEADER mit dem Namen des Datenträgers fehlt");
    const ScriptSaveAttribute* volume = header->FindAttribute("VOLUMENAME");
    if (!volume || !volume->HasValueCount(1))
        return fail(kDamaged, "ihrem Kopfteil HEADER" + Line(header->GetHeaderLine())
                                  + " fehlt der Name des Datenträgers (VOLUMENAME)");

    into.volumeName = volume->GetValue(0);
    into.rows.reserve(static_cast<std::size_t>(root.GetAttributeCount()));
    for (int i = 0; i < root.GetAttributeCount(); ++i) {
        ScriptSaveAttribute& attribute = root.GetAttribute(i);
        if (!attribute.IsName("FILE"))
            return fail(kDamaged, "Zeile " + std::to_string(attribute.GetLine()) + " enthält den unbekannten Eintrag „"
                                      + attribute.GetName() + "“");
        if (!attribute.HasValueCount(kFileValues))
            return fail(kDamaged, "der Dateieintrag in Zeile " + std::to_string(attribute.GetLine()) + " hat "
                                      + std::to_string(attribute.GetValueCount()) + " statt "
                                      + std::to_string(kFileValues) + " Werte");
        // The values in the order MaterialExport writes them; the tree's
        // copy goes at once, so that tree and rows are never both whole.
        std::vector<std::string> values = attribute.Values();
        attribute.SetValues({});
        attribute.ShrinkToFit();
        InventoryRow row;
        row.fileType = std::move(values[0]);
        row.classification = std::move(values[1]);
        row.path = std::move(values[2]);
        row.sizeText = std::move(values[3]);
        row.dateText = std::move(values[4]);
        row.name = std::move(values[5]);
        row.remark = std::move(values[6]);
        const std::optional<std::uint64_t> exact = ExactSize(row.sizeText);
        row.sizeBytes = exact.value_or(0);
        row.sizeBytesKnown = exact.has_value();
        into.rows.push_back(std::move(row));
    }
    return std::nullopt;
}

int MaterialImport::ImportMaterial(const std::string& fileName, SavedInventory& into, Notifier& notifier)
{
    into = SavedInventory{};
    const std::string prefix = "Die Datei " + fileName + " kann nicht als Inventar geöffnet werden: ";
    // A folder or a pipe in the file's place is told as such; opening a
    // pipe would wait for a writer.
    struct stat info {};
    if (stat(fileName.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        notifier.Inform(prefix + NotRegularFileReason(info.st_mode) + ".");
        return -1;
    }
    ScriptSaveObject root;
    const int result = root.Load(fileName, notifier);
    if (result != 0) {
        notifier.Inform(prefix + WhyNotLoaded(fileName, result, root) + ".");
        return result == 1 && root.IsKeyword(kRootKeyword) ? kDamaged : result;
    }
    int code = 0;
    if (const Failure why = FromTree(root, into, &code)) {
        notifier.Inform(prefix + *why + ".");
        return code;
    }
    return 0;
}

} // namespace orvex
