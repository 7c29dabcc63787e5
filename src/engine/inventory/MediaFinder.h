#pragma once

#include "inventory/MediaEntry.h"
#include "inventory/FindSortMode.h"
#include "inventory/UnreadableFolder.h"
#include "platform/DirectoryLister.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace orvex {

/// Walks a folder tree and collects one MediaEntry per file (and, on
/// request, per folder) in the order of a FindSortMode.
///
/// Order rules: size modes order by size, path modes by the bytes of the full
/// path; entries that compare equal stand in reverse order of discovery (a
/// later one before an earlier one). Without a sort mode the order is that
/// of discovery, in which a folder's subfolders, with everything below them,
/// come before the folder's own files.
///
/// A class derived from MediaFinder may replace OnFileFound to receive the
/// entries itself.
class MediaFinder {
public:
    /// `lister` (not owned) reads the folders.
    explicit MediaFinder(DirectoryLister& lister);
    virtual ~MediaFinder() = default;
    MediaFinder(const MediaFinder&) = delete;
    MediaFinder& operator=(const MediaFinder&) = delete;

    /// Walks the folder `folderPrefix`, which ends with "/" (names are
    /// appended to it directly), and reports every file whose name matches
    /// `mask` (MatchesWildcard; "*.*" matches every name) to OnFileFound. The
    /// mask never restricts which subfolders are entered. With `recurse` the
    /// subfolders are walked, each before the folder's own files; with
    /// `includeFolders` each subfolder is reported too, before its contents.
    /// Symbolic links are reported as files and never walked into.
    ///
    /// `cancelFlag`, when given, is read after every listed item; once it is
    /// non-zero the walk stops, and no folder above lists its own files any
    /// more. `counter`, when given, is incremented once per reported entry.
    /// Both may be watched or set from another thread.
    ///
    /// Each subfolder is opened through the open folder above it
    /// (DirectoryLister::OpenSubfolder), so the walk reaches folders below
    /// any path length, and a folder that was replaced after its listing is
    /// not entered but noted as unreadable.
    ///
    /// Folders that cannot be read contribute what could be read and are
    /// noted in UnreadableFolders(). Returns the number of entries reported.
    std::int64_t Find(const std::string& folderPrefix, const std::string& mask, bool recurse, int sortMode,
                      bool includeFolders, const std::atomic<int>* cancelFlag = nullptr,
                      std::atomic<std::uint32_t>* counter = nullptr);

    /// Receives every entry the walk reports. This implementation stores it
    /// in the order of `sortMode` and returns its index. For the sort modes
    /// the entry is put into its place when the entries are next read (the
    /// whole walk's entries are ordered at once instead of one by one), so
    /// the index returned is the one the entry has in the order of arrival.
    virtual std::int64_t OnFileFound(MediaEntry entry, int sortMode);

    /// The entry at `index`; std::invalid_argument outside 0 … GetCount()-1.
    const MediaEntry& GetAt(std::int64_t index) const;
    std::int64_t GetCount() const;
    /// Removes all entries (and the notes of unreadable folders).
    void RemoveAll();
    /// Hands all entries over to the caller, in order, and leaves none.
    std::vector<MediaEntry> TakeEntries();

    /// Folders of the walks so far that could not be read completely, in
    /// the order they were met.
    const std::vector<UnreadableFolder>& UnreadableFolders() const { return unreadable_; }

private:
    std::int64_t Walk(DirectoryLister::Folder& folder, const std::string& mask, bool recurse, int sortMode,
                      bool includeFolders, const std::atomic<int>* cancelFlag,
                      std::atomic<std::uint32_t>* counter);
    std::int64_t Report(const std::string& folderPrefix, const DirectoryItem& item, int sortMode,
                        std::atomic<std::uint32_t>* counter);
    void Settle() const;

    DirectoryLister& lister_;
    // entries_ is in final order; pending_ holds sorted-mode arrivals that
    // Settle() merges in. sortedBy_ names a mode entries_ is known to be
    // ordered by (SortNone when none is known).
    mutable std::vector<MediaEntry> entries_;
    mutable std::vector<MediaEntry> pending_;
    mutable int pendingMode_ = SortNone;
    mutable int sortedBy_ = SortNone;
    std::vector<UnreadableFolder> unreadable_;
};

} // namespace orvex
