/*
 * Matches a recorded file list with a current one by path and turns the result into German text.
 * Compare sorts indices of both lists and walks them side by side, keeping only entries that
 * differ, along with the totals. Line, VolumeLine and SummaryLine word these stored results, Text
 * joins them, and Report puts a head before Text and, if needed, a warning after it. SaveText is
 * independent of the comparison's state and writes whatever text it is given.
 */
#include "inventory/InventoryComparison.h"

#include "platform/SafeFileWriter.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <numeric>

namespace orvex {

namespace {

// The rows' indices in the inventory's order: by the path's bytes (which is
// how std::string compares), equal paths in the order given.
std::vector<std::size_t> PathOrder(const std::vector<InventoryRow>& rows)
{
    // Indices are sorted rather than rows, so the caller's lists stay untouched and no strings are
    // copied.
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // A list already in order costs one linear pass and no sort. Equal paths do not count as
    // unsorted, and the stable sort also keeps them in their given order, so both ways yield the
    // same result.
    if (!std::is_sorted(order.begin(), order.end(),
                        [&](std::size_t a, std::size_t b) { return rows[a].path < rows[b].path; }))
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return rows[a].path < rows[b].path; });
    return order;
}

// Paths, labels and size or date texts pass through here before they are shown; a line feed in a
// file name would otherwise split one difference over two lines.
std::string Shown(const std::string& text) { return ShowFormatCharacters(ShowControlCharacters(text)); }

// Only exactly 1 takes the singular: "1 Datei", but "0 Dateien" and "2 Dateien".
std::string Count(std::size_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

} // namespace

InventoryComparison InventoryComparison::Compare(const std::string& recordedVolume,
                                                 const std::vector<InventoryRow>& recorded,
                                                 const std::string& currentVolume,
                                                 const std::vector<InventoryRow>& current,
                                                 const std::map<std::string, ContentCheck>* content)
{
    InventoryComparison comparison;
    comparison.recordedVolume = recordedVolume;
    comparison.currentVolume = currentVolume;
    comparison.volumeChanged = recordedVolume != currentVolume;
    comparison.recordedFiles = recorded.size();
    comparison.currentFiles = current.size();
    // The pointer decides, not the map's size: an empty map still means that content was compared,
    // and every file found in both lists is then reported as not checked.
    comparison.contentCompared = content != nullptr;

    const std::vector<std::size_t> was = PathOrder(recorded);
    const std::vector<std::size_t> now = PathOrder(current);
    std::size_t w = 0;
    std::size_t n = 0;
    // A merge of two sorted lists. Each pass advances at least one index, so it ends after at most
    // as many passes as both lists have rows. With /a, /b recorded and /b, /c current it yields /a
    // removed, /b matched, /c added. Duplicates pair off one by one: /a twice in the record and
    // once now gives one match and one removal.
    while (w < was.size() || n < now.size()) {
        const InventoryRow* before = w < was.size() ? &recorded[was[w]] : nullptr;
        const InventoryRow* after = n < now.size() ? &current[now[n]] : nullptr;
        InventoryDifference difference;
        // The loop condition guarantees that one side is left, so `before` is set whenever `after`
        // is null. The comparison must be the same byte order as PathOrder's, or matching paths
        // would be missed.
        if (!after || (before && before->path < after->path)) {
            difference.kind = InventoryDifference::Kind::Removed;
            difference.path = before->path;
            difference.recordedSize = before->sizeText;
            difference.recordedDate = before->dateText;
            comparison.differences.push_back(std::move(difference));
            ++w;
            continue;
        }
        if (!before || after->path < before->path) {
            difference.kind = InventoryDifference::Kind::Added;
            difference.path = after->path;
            difference.currentSize = after->sizeText;
            difference.currentDate = after->dateText;
            comparison.differences.push_back(std::move(difference));
            ++n;
            continue;
        }
        // Neither path is smaller and both rows exist, so this is the same file on both sides and
        // both indices move on.
        ++w;
        ++n;
        difference.path = after->path;
        difference.recordedSize = before->sizeText;
        difference.currentSize = after->sizeText;
        difference.recordedDate = before->dateText;
        difference.currentDate = after->dateText;
        difference.sizeChanged = before->sizeText != after->sizeText;
        difference.dateChanged = before->dateText != after->dateText;
        // Content is looked up even when size and date agree, since their texts can hide a change.
        // A confirmed file counts in contentSame even if its date differs, so it may also appear
        // among the differences.
        if (content) {
            const auto check = content->find(after->path);
            if (check == content->end())
                difference.contentNotChecked = "nicht geprüft";
            else if (check->second.state == ContentCheck::State::Changed)
                difference.contentChanged = true;
            else if (check->second.state == ContentCheck::State::NotChecked)
                difference.contentNotChecked = check->second.why.empty() ? "nicht geprüft" : check->second.why;
            else
                ++comparison.contentSame;
        }
        // A file with no reason to be listed is dropped here. Every Changed entry that is stored
        // therefore has at least one reason, which Line and SummaryLine rely on for their lists.
        if (difference.sizeChanged || difference.dateChanged || difference.contentChanged
            || !difference.contentNotChecked.empty())
            comparison.differences.push_back(std::move(difference));
    }
    return comparison;
}

std::string InventoryComparison::Line(const InventoryDifference& difference)
{
    switch (difference.kind) {
    case InventoryDifference::Kind::Added:
        return "Hinzugekommen: " + Shown(difference.path) + " (" + Shown(difference.currentSize) + ", "
               + Shown(difference.currentDate) + ")";
    case InventoryDifference::Kind::Removed:
        return "Entfernt: " + Shown(difference.path) + " (" + Shown(difference.recordedSize) + ", "
               + Shown(difference.recordedDate) + ")";
    case InventoryDifference::Kind::Changed:
        break;
    }
    // The reasons are collected first so that commas fall only between them: a new size and new
    // content give "Geändert: /a – Größe 12 Byte → 15 Byte, Inhalt".
    std::vector<std::string> what;
    if (difference.sizeChanged)
        what.push_back("Größe " + Shown(difference.recordedSize) + " → " + Shown(difference.currentSize));
    if (difference.dateChanged)
        what.push_back("Datum " + Shown(difference.recordedDate) + " → " + Shown(difference.currentDate));
    if (difference.contentChanged)
        what.push_back("Inhalt");
    if (!difference.contentNotChecked.empty())
        what.push_back("Inhalt nicht vergleichbar (" + Shown(difference.contentNotChecked) + ")");
    std::string line = "Geändert: " + Shown(difference.path) + " –";
    for (std::size_t i = 0; i < what.size(); ++i)
        line += (i == 0 ? " " : ", ") + what[i];
    return line;
}

std::string InventoryComparison::VolumeLine() const
{
    if (!volumeChanged)
        return {};
    return "Anderer Datenträgername: im Inventar „" + Shown(recordedVolume) + "“, jetzt „" + Shown(currentVolume)
           + "“";
}

std::string InventoryComparison::SummaryLine() const
{
    // The last four counters split up the changed files and may overlap: one file with a new size
    // and a new date gives "1 geändert (Größe 1, Datum 1)".
    std::size_t added = 0;
    std::size_t removed = 0;
    std::size_t changed = 0;
    std::size_t size = 0;
    std::size_t date = 0;
    std::size_t contentChanged = 0;
    std::size_t notChecked = 0;
    for (const InventoryDifference& difference : differences) {
        switch (difference.kind) {
        case InventoryDifference::Kind::Added: ++added; break;
        case InventoryDifference::Kind::Removed: ++removed; break;
        case InventoryDifference::Kind::Changed:
            ++changed;
            size += difference.sizeChanged ? 1 : 0;
            date += difference.dateChanged ? 1 : 0;
            contentChanged += difference.contentChanged ? 1 : 0;
            notChecked += difference.contentNotChecked.empty() ? 0 : 1;
            break;
        }
    }
    const std::string files = Count(recordedFiles, "Datei", "Dateien") + " im Inventar, "
                              + std::to_string(currentFiles) + " auf dem Datenträger";
    const std::string checked =
        contentCompared ? ", Inhalt von " + std::to_string(contentSame) + " mit Prüfsummen als gleich bestätigt" : "";
    // Same also looks at the label, so a renamed medium with identical files gets "Unterschiede:
    // anderer Datenträgername, 0 hinzugekommen, 0 entfernt, 0 geändert".
    if (Same())
        return "Keine Unterschiede: " + files + checked + ".";
    std::string text = "Unterschiede: ";
    if (volumeChanged)
        text += "anderer Datenträgername, ";
    text += std::to_string(added) + " hinzugekommen, " + std::to_string(removed) + " entfernt, "
            + std::to_string(changed) + " geändert";
    if (changed > 0) {
        std::vector<std::string> kinds;
        if (size > 0)
            kinds.push_back("Größe " + std::to_string(size));
        if (date > 0)
            kinds.push_back("Datum " + std::to_string(date));
        if (contentChanged > 0)
            kinds.push_back("Inhalt " + std::to_string(contentChanged));
        if (notChecked > 0)
            kinds.push_back("Inhalt nicht vergleichbar " + std::to_string(notChecked));
        text += " (";
        for (std::size_t i = 0; i < kinds.size(); ++i)
            text += (i == 0 ? "" : ", ") + kinds[i];
        text += ")";
    }
    return text + "; " + files + checked + ".";
}

std::string InventoryComparison::Text() const
{
    std::string text;
    if (volumeChanged)
        text += VolumeLine() + "\n";
    for (const InventoryDifference& difference : differences)
        text += Line(difference) + "\n";
    return text + SummaryLine() + "\n";
}

std::string InventoryComparison::Report(const ComparisonSources& sources, const std::string& unreadableFolders) const
{
    std::string text = "Vergleich eines Datenträgers mit seinem Inventar\n";
    text += "Datenträger: " + Shown(currentVolume) + ", Ordner " + Shown(sources.folder) + "\n";
    text += "Inventar: " + Shown(sources.inventoryFile) + "\n";
    text += "Prüfsummen: "
            + (sources.checksumFile.empty() ? std::string("keine, der Inhalt wurde nicht verglichen")
                                            : Shown(sources.checksumFile))
            + "\n";
    text += "Verglichen am: " + sources.when + "\n\n";
    text += Text();
    // Files in folders that could not be read are absent from the current list, so the merge
    // reports them as removed; the warning keeps readers from taking that as a real loss.
    if (!unreadableFolders.empty())
        text += "\n" + unreadableFolders + "\n" + kIncomplete + "\n";
    return text;
}

SaveResult InventoryComparison::SaveText(const std::string& file, const std::string& text, WriteFaults* faults)
{
    std::string lines;
    // Each line feed adds one byte. The extra 1/32 covers lines averaging 32 bytes or more: 3200
    // bytes reserve 3300, enough for 100 lines. Shorter lines merely make the string grow again.
    lines.reserve(text.size() + text.size() / 32);
    // Expects bare "\n" line ends, as Text and Report add them; a "\r\n" already in the text would
    // become "\r\r\n".
    for (const char c : text) {
        if (c == '\n')
            lines += '\r';
        lines += c;
    }
    SaveResult failed = SaveFileContent(file, lines, faults);
    // The result is set only on failure; the writer's own reason is kept in the middle of the
    // longer message.
    if (failed)
        failed->message = "Der Vergleich konnte nicht gespeichert werden. " + failed->message
                          + ". Eine vorhandene Datei dieses Namens ist unverändert.";
    return failed;
}

} // namespace orvex
