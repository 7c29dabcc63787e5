/*
 * Reads a folder tree into inventory rows ready for display. Scan resolves the folder to its real
 * path, asks the VolumeQuery for label and mount point, lets a MediaFinder collect the files in
 * path order, and converts each entry into a row. Raw path bytes are used for walking, sorting and
 * cutting; DisplayPath makes text of them only for what is shown. Faults do not throw here but are
 * gathered in the result, from which UnreadableFoldersMessage builds the user's hint.
 */
#include "inventory/MediumScan.h"

#include "inventory/MediaFinder.h"
#include "inventory/InventoryFormat.h"
#include "platform/FileError.h"
#include "platform/MountTable.h"
#include "platform/PosixDirectoryLister.h"
#include "platform/SystemVolumeQuery.h"
#include "platform/TextEncoding.h"

#include <cerrno>
#include <cstdlib>

namespace orvex {

namespace {

// Resolves symbolic links and relative parts through realpath, which allocates the buffer itself
// when given null; it is therefore released with free. On failure `canonical` is left untouched
// and `error` receives errno, read before another call can change it.
bool CanonicalPath(const std::string& path, std::string& canonical, int& error)
{
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved) {
        error = errno;
        return false;
    }
    canonical = resolved;
    std::free(resolved);
    return true;
}

} // namespace

// Every component on its own, so a folder with a proper UTF-8 name keeps it
// even when a file below it was named on an old Windows system.
std::string MediumScan::DisplayPath(const std::string& path)
{
    // A "/" is never part of a multi-byte UTF-8 character, so a path that is valid as a whole has
    // only valid components.
    if (IsValidUtf8(path))
        return path;
    std::string shown;
    shown.reserve(path.size() + 8);
    std::size_t start = 0;
    // For "/a/" followed by the single byte 0xE4, the components are empty, "a" and that byte;
    // only the last one is decoded, and start then passes the end.
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        shown += ToUtf8(std::string_view(path).substr(start, slash - start));
        if (slash < path.size())
            shown += '/';
        start = slash + 1;
    }
    return shown;
}

// The owned objects are declared before the references in the class and so exist when the
// references bind to them.
MediumScan::MediumScan()
    : ownLister_(std::make_unique<PosixDirectoryLister>()), ownVolumes_(std::make_unique<SystemVolumeQuery>()),
      lister_(*ownLister_), volumes_(*ownVolumes_)
{
}

// The owning pointers stay null here; the caller's objects must outlive this scan.
MediumScan::MediumScan(DirectoryLister& lister, VolumeQuery& volumes) : lister_(lister), volumes_(volumes) {}

MediumScan::~MediumScan() = default;

MediumScanResult MediumScan::Scan(const std::string& folder, const std::atomic<int>* cancelFlag,
                                  std::atomic<std::uint32_t>* counter) const
{
    MediumScanResult result;
    // Only a local absolute path names a folder of a medium; anything else
    // (a URL, a relative name) opens nothing.
    if (folder.empty() || folder[0] != '/')
        return result;
    result.opened = true;
    result.volumeName = UnknownVolume;

    int error = 0;
    // The result still counts as opened, so callers tell this case by folderError. The folder is
    // also listed as unreadable, under the path as it was given.
    if (!CanonicalPath(folder, result.folder, error)) {
        result.folder = folder;
        result.folderError = error;
        result.unreadableFolders.push_back({DisplayPath(folder), error});
        return result;
    }
    VolumeInfo volume;
    if (volumes_.Describe(result.folder, volume)) {
        result.mountPoint = volume.mountPoint;
        if (!volume.label.empty())
            result.volumeName = ToUtf8(volume.label);
    } else {
        result.mountPoint = "/";
    }

    MediaFinder finder(lister_);
    // The finder appends names directly, so "/media/a" needs a closing slash, while the root "/"
    // already has one.
    const std::string prefix = result.folder.ends_with('/') ? result.folder : result.folder + "/";
    finder.Find(prefix, "*.*", true, SortPathAscending, false, cancelFlag, counter);
    // The flag is read after the walk, so a stop that arrives just as the walk ends still marks
    // the result as cancelled.
    result.cancelled = cancelFlag && cancelFlag->load() != 0;
    for (const UnreadableFolder& unreadable : finder.UnreadableFolders())
        result.unreadableFolders.push_back({DisplayPath(unreadable.path), unreadable.error});

    std::vector<MediaEntry> entries = finder.TakeEntries();
    result.rows.reserve(entries.size());
    if (keepFilePaths_)
        result.filePaths.reserve(entries.size());
    for (MediaEntry& entry : entries) {
        // With the prefix "/media/a/" (9 bytes), "/media/a/b/c.txt" is kept as "b/c.txt". This has
        // to happen before entry.path is emptied below.
        if (keepFilePaths_)
            result.filePaths.push_back(entry.path.substr(prefix.size()));
        InventoryRow row;
        // The mount point is cut off while both paths are still raw bytes; decoding first could
        // keep them from matching.
        row.path = DisplayPath(MountTable::PathBelow(entry.path, result.mountPoint));
        FileNameParts parts = SplitFileName(row.path);
        row.name = std::move(parts.name);
        row.fileType = std::move(parts.extension);
        row.sizeText = FormatSizeText(entry.size);
        row.sizeBytes = entry.size;
        row.dateText = FormatDateText(entry.created);
        result.rows.push_back(std::move(row));
        // The entry's path is no longer needed; giving it back now keeps the
        // peak memory near one copy of the paths.
        std::string().swap(entry.path);
    }
    return result;
}

std::string MediumScan::UnreadableFoldersMessage(const MediumScanResult& result)
{
    const std::size_t count = result.unreadableFolders.size();
    if (count == 0)
        return {};
    // Limits the length of the hint: of 7 folders, 5 are named and the last line counts the other
    // 2.
    constexpr std::size_t Named = 5;
    std::string text = count == 1 ? "Ein Ordner konnte nicht gelesen werden"
                                  : std::to_string(count) + " Ordner konnten nicht gelesen werden";
    text += "; ihre Dateien fehlen ganz oder teilweise im Verzeichnis:";
    for (std::size_t i = 0; i < count && i < Named; ++i) {
        const UnreadableFolder& folder = result.unreadableFolders[i];
        // One line per folder, whatever its name holds.
        text += "\n" + ShowControlCharacters(folder.path) + " (" + FileErrorReason(folder.error) + ")";
    }
    if (count > Named)
        text += "\n… und " + std::to_string(count - Named) + " weitere";
    return text;
}

} // namespace orvex
