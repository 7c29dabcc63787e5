#include "list/model/ListArchive.h"

#include "list/model/BinaryFileReader.h"
#include "list/model/ScriptList.h"
#include "platform/FileError.h"
#include "platform/FileReading.h"
#include "platform/Notifier.h"
#include "platform/TempFiles.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string_view>

namespace orvex {

namespace {

constexpr std::string_view kMarker = "[LISTARCHIVE]";
constexpr std::uint32_t kSizeBlock = 12; // H, S1 and S2 themselves
constexpr std::size_t kCopyBlock = 64000;

std::string ReadCountedText(BinaryFileReader& in)
{
    std::string text;
    const std::int32_t length = in.ReadInt32(0);
    if (length > 0)
        in.Read(static_cast<std::uint64_t>(length), text);
    return text;
}

std::string ErrorText(int error) { return FileErrorReason(error); }

// Copies `size` bytes of the archive into the temporary file at `path`. An
// archive that ends early is copied as far as it goes; the loaders behind it
// then see a short file.
bool CopyPart(BinaryFileReader& archive, std::uint32_t size, const std::string& path,
              const std::string& archivePath, std::uint64_t& copied, Notifier& notifier)
{
    errno = 0;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        notifier.Inform("Die temporäre Datei " + path + " für das Listenarchiv " + archivePath
                        + " kann nicht geschrieben werden: " + ErrorText(errno));
        return false;
    }
    copied = 0;
    bool ok = archive.CopyTo(out, size, kCopyBlock, copied);
    int error = archive.WriteError();
    errno = 0;
    if (std::fclose(out) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        notifier.Inform("Die temporäre Datei " + path + " für das Listenarchiv " + archivePath
                        + " kann nicht geschrieben werden: " + ErrorText(error));
        return false;
    }
    if (archive.Error() != 0) {
        notifier.Inform("Das Listenarchiv " + archivePath
                        + " kann nicht gelesen werden: " + ErrorText(archive.Error()));
        return false;
    }
    return true;
}

} // namespace

bool IsListArchive(const std::string& path)
{
    static constexpr std::string_view kMarker = "[LISTARCHIVE]";
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(OpenRegularFile(path), &std::fclose);
    char marker[kMarker.size()];
    if (!in || std::fread(marker, 1, sizeof marker, in.get()) != sizeof marker)
        return false;
    return std::string_view(marker, sizeof marker) == kMarker;
}

int LoadListArchive(ScriptList& document, const std::string& path, const std::string& tempFolder, Notifier& notifier,
                    int depth)
{
    // Every level writes the rest of the file again and holds its temporary
    // files until the inner levels are done; a real list is never nested
    // this deep, a damaged or hostile file could be nested thousands deep.
    if (depth >= kMaxArchiveNesting) {
        notifier.Inform("Die Datei " + path
                        + " ist keine gültige Listenbeschreibung: sie steckt in mehr als "
                        + std::to_string(kMaxArchiveNesting)
                        + " ineinander verschachtelten Listenarchiven.");
        return 2;
    }
    BinaryFileReader archive;
    if (!archive.Open(path)) {
        // A missing file is its caller's to report; anything else in the
        // archive's place (a folder, a FIFO, a device) is named here.
        if (archive.Error() == EINVAL)
            notifier.Inform("Das Listenarchiv " + path + " kann nicht gelesen werden: " + UnreadableFileReason(path)
                            + ".");
        return -1;
    }
    std::string marker;
    archive.Read(kMarker.size(), marker);
    if (marker != kMarker) {
        // Only LoadFile's archive branch calls here as a rule, and it has
        // looked at the marker; a direct caller may not have.
        if (archive.Error() != 0) {
            notifier.Inform("Das Listenarchiv " + path
                            + " kann nicht gelesen werden: " + ErrorText(archive.Error()));
            return -1;
        }
        notifier.Inform("Die Datei " + path + " ist keine gültige Listenbeschreibung");
        return 2;
    }
    archive.ReadInt32(); // reserved
    const std::string visibilityText = ReadCountedText(archive);
    const std::string orderText = ReadCountedText(archive);
    const std::uint32_t sizeBlock = archive.ReadUInt32();
    const std::uint32_t layoutSize = archive.ReadUInt32();
    const std::uint32_t dataSize = archive.ReadUInt32();
    if (sizeBlock > kSizeBlock)
        archive.Skip(sizeBlock - kSizeBlock);

    errno = 0;
    TempFileGuard layoutFile(CreateTempFile("LST", tempFolder));
    TempFileGuard dataFile(layoutFile.Path().empty() ? std::string() : CreateTempFile("LST", tempFolder));
    if (layoutFile.Path().empty() || dataFile.Path().empty()) {
        notifier.Inform("Für das Listenarchiv " + path + " kann im Ordner " + tempFolder
                        + " keine temporäre Datei angelegt werden: " + ErrorText(errno));
        return -1;
    }
    std::uint64_t layoutCopied = 0;
    std::uint64_t dataCopied = 0;
    if (!CopyPart(archive, layoutSize, layoutFile.Path(), path, layoutCopied, notifier)
        || !CopyPart(archive, dataSize, dataFile.Path(), path, dataCopied, notifier))
        return -1;
    archive.Close();

    // An archive cut short (an interrupted copy, a damaged medium) still
    // loads what it holds, but the user must know that the list is not the
    // whole list the archive was made of.
    const std::uint64_t declared = std::uint64_t{layoutSize} + dataSize;
    if (layoutCopied + dataCopied < declared) {
        const std::string missing = std::to_string(declared - layoutCopied - dataCopied);
        notifier.Trace(0, "Listenarchiv unvollständig: " + missing + " Bytes fehlen");
        notifier.Inform("Das Listenarchiv " + path + " ist unvollständig: Es endet " + missing
                        + " Bytes vor dem Ende, das sein Kopf angibt. Geladen wird, was es enthält.");
    }

    // A layout part that is an archive again is one level deeper.
    const int loaded = IsListArchive(layoutFile.Path())
                           ? LoadListArchive(document, layoutFile.Path(), tempFolder, notifier, depth + 1)
                           : document.LoadFile(layoutFile.Path(), tempFolder, notifier);
    if (loaded != 0)
        return loaded;
    if (const int result = document.GetList().ImportRows(dataFile.Path(), notifier); result != 0)
        return result;

    // The column state texts come from the same writer as the layout; one
    // that does not fit the loaded columns is left aside, as the list
    // settings file's order is.
    document.GetList().SetColumnOrderText(orderText);
    document.GetList().SetVisibilityText(visibilityText);
    return 0;
}

} // namespace orvex
