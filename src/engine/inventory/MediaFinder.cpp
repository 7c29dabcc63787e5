#include "inventory/MediaFinder.h"

#include "platform/Wildcard.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace orvex {

namespace {

bool IsSortMode(int mode) { return mode >= SortSizeAscending && mode <= SortPathDescending; }

// Whether `a` comes strictly before `b` in the order of `mode`.
bool Before(int mode, const MediaEntry& a, const MediaEntry& b)
{
    switch (mode) {
    case SortSizeAscending:
        return a.size < b.size;
    case SortSizeDescending:
        return a.size > b.size;
    case SortPathAscending:
        // std::string compares as unsigned bytes, which is the order of the
        // code page's character codes.
        return a.path < b.path;
    case SortPathDescending:
        return a.path > b.path;
    default:
        return false;
    }
}

std::string WithoutTrailingSlash(const std::string& prefix)
{
    if (prefix.size() > 1 && prefix.back() == '/')
        return prefix.substr(0, prefix.size() - 1);
    return prefix;
}

bool Cancelled(const std::atomic<int>* flag) { return flag && flag->load(std::memory_order_relaxed) != 0; }

} // namespace

MediaFinder::MediaFinder(DirectoryLister& lister) : lister_(lister) {}

std::int64_t MediaFinder::Find(const std::string& folderPrefix, const std::string& mask, bool recurse,
                                int sortMode, bool includeFolders, const std::atomic<int>* cancelFlag,
                                std::atomic<std::uint32_t>* counter)
{
    std::int64_t found = 0;
    int error = 0;
    if (const std::unique_ptr<DirectoryLister::Folder> start = lister_.OpenFolder(folderPrefix, error))
        found = Walk(*start, mask, recurse, sortMode, includeFolders, cancelFlag, counter);
    else
        unreadable_.push_back({WithoutTrailingSlash(folderPrefix), error});
    Settle();
    return found;
}

std::int64_t MediaFinder::Walk(DirectoryLister::Folder& folder, const std::string& mask, bool recurse,
                                int sortMode, bool includeFolders, const std::atomic<int>* cancelFlag,
                                std::atomic<std::uint32_t>* counter)
{
    const std::string& folderPrefix = folder.Path();
    // One listing serves both passes: first the subfolders, then the files.
    std::vector<DirectoryItem> items;
    if (const int error = lister_.ListFolder(folder, items))
        unreadable_.push_back({WithoutTrailingSlash(folderPrefix), error});

    std::int64_t found = 0;
    for (const DirectoryItem& item : items) {
        if (item.IsDirectory()) {
            if (includeFolders)
                found += Report(folderPrefix, item, sortMode, counter);
            if (recurse) {
                // Opened through its parent, which stays open until the
                // subfolder and everything below it are walked.
                int error = 0;
                if (const std::unique_ptr<DirectoryLister::Folder> subfolder =
                        lister_.OpenSubfolder(folder, item, error))
                    found += Walk(*subfolder, mask, recurse, sortMode, includeFolders, cancelFlag, counter);
                else
                    unreadable_.push_back({folderPrefix + item.name, error});
            }
        }
        if (Cancelled(cancelFlag))
            break;
    }
    if (Cancelled(cancelFlag))
        return found;
    for (const DirectoryItem& item : items) {
        if (item.IsDirectory() || !MatchesWildcard(item.name, mask))
            continue;
        found += Report(folderPrefix, item, sortMode, counter);
        if (Cancelled(cancelFlag))
            break;
    }
    return found;
}

std::int64_t MediaFinder::Report(const std::string& folderPrefix, const DirectoryItem& item, int sortMode,
                                  std::atomic<std::uint32_t>* counter)
{
    MediaEntry entry;
    entry.Fill(folderPrefix, item);
    OnFileFound(std::move(entry), sortMode);
    if (counter)
        counter->fetch_add(1, std::memory_order_relaxed);
    return 1;
}

std::int64_t MediaFinder::OnFileFound(MediaEntry entry, int sortMode)
{
    // Inserting each entry at the first element that does not come strictly
    // before it costs O(n) per entry. The same order comes from collecting
    // the arrivals and sorting them once (Settle), as long as the entries
    // already held are in that order; only a mix of modes on one finder
    // falls back to inserting one by one.
    if (IsSortMode(sortMode)) {
        if (!pending_.empty() && pendingMode_ != sortMode)
            Settle();
        if (pending_.empty() && sortedBy_ != sortMode && !entries_.empty()) {
            const auto before = [sortMode](const MediaEntry& a, const MediaEntry& b) {
                return Before(sortMode, a, b);
            };
            if (std::is_sorted(entries_.begin(), entries_.end(), before)) {
                sortedBy_ = sortMode;
            } else {
                const auto at = std::find_if(entries_.begin(), entries_.end(), [&](const MediaEntry& e) {
                    return !Before(sortMode, e, entry);
                });
                return entries_.insert(at, std::move(entry)) - entries_.begin();
            }
        }
        pendingMode_ = sortMode;
        pending_.push_back(std::move(entry));
        return static_cast<std::int64_t>(entries_.size() + pending_.size() - 1);
    }
    Settle();
    if (sortedBy_ != SortNone && !entries_.empty() && Before(sortedBy_, entry, entries_.back()))
        sortedBy_ = SortNone;
    entries_.push_back(std::move(entry));
    return static_cast<std::int64_t>(entries_.size() - 1);
}

void MediaFinder::Settle() const
{
    if (pending_.empty())
        return;
    const int mode = pendingMode_;
    const auto before = [mode](const MediaEntry& a, const MediaEntry& b) { return Before(mode, a, b); };
    // Equal entries end in reverse order of arrival, and after every equal
    // entry that arrives later; a stable sort of the reversed arrivals,
    // merged in front of equal entries already held, gives exactly that.
    // The sort moves small indices rather than entries, which are several
    // times larger, and then puts the entries in place in one pass.
    const std::size_t count = pending_.size();
    std::vector<std::size_t> order(count);
    for (std::size_t i = 0; i < count; ++i)
        order[i] = count - 1 - i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return before(pending_[a], pending_[b]); });
    for (std::size_t i = 0; i < count; ++i) {
        if (order[i] == i)
            continue;
        // Follow the cycle that starts here: place j receives entry order[j].
        MediaEntry first = std::move(pending_[i]);
        std::size_t j = i;
        for (;;) {
            const std::size_t from = order[j];
            order[j] = j;
            if (from == i) {
                pending_[j] = std::move(first);
                break;
            }
            pending_[j] = std::move(pending_[from]);
            j = from;
        }
    }
    if (entries_.empty()) {
        entries_.swap(pending_);
    } else {
        std::vector<MediaEntry> merged;
        merged.reserve(entries_.size() + pending_.size());
        std::merge(std::make_move_iterator(pending_.begin()), std::make_move_iterator(pending_.end()),
                   std::make_move_iterator(entries_.begin()), std::make_move_iterator(entries_.end()),
                   std::back_inserter(merged), before);
        entries_.swap(merged);
    }
    pending_.clear();
    pending_.shrink_to_fit();
    sortedBy_ = mode;
    pendingMode_ = SortNone;
}

const MediaEntry& MediaFinder::GetAt(std::int64_t index) const
{
    Settle();
    if (index < 0 || index >= static_cast<std::int64_t>(entries_.size()))
        throw std::invalid_argument("MediaFinder::GetAt: index " + std::to_string(index) + " outside 0.." +
                                    std::to_string(static_cast<std::int64_t>(entries_.size()) - 1));
    return entries_[static_cast<std::size_t>(index)];
}

std::int64_t MediaFinder::GetCount() const
{
    return static_cast<std::int64_t>(entries_.size() + pending_.size());
}

void MediaFinder::RemoveAll()
{
    entries_.clear();
    pending_.clear();
    pendingMode_ = SortNone;
    sortedBy_ = SortNone;
    unreadable_.clear();
}

std::vector<MediaEntry> MediaFinder::TakeEntries()
{
    Settle();
    std::vector<MediaEntry> taken;
    taken.swap(entries_);
    sortedBy_ = SortNone;
    return taken;
}

} // namespace orvex
