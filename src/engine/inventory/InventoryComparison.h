#pragma once

#include "inventory/InventoryRow.h"
#include "platform/Failure.h"
#include "platform/FileError.h"
#include "platform/WriteFaults.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace orvex {

/// What the checksums say about the content of a file that the record and
/// the medium both hold.
struct ContentCheck {
    enum class State {
        Same,       ///< the digest now is the recorded one
        Changed,    ///< the digest now differs from the recorded one
        NotChecked, ///< no digest to compare: `why` says which is missing
    };
    State state = State::NotChecked;
    std::string why; ///< for NotChecked, in German ("keine Prüfsumme in der Prüfsummendatei")
};

/// One file that differs between a medium now and its saved inventory.
struct InventoryDifference {
    enum class Kind {
        Added,   ///< on the medium, not in the inventory
        Removed, ///< in the inventory, no longer on the medium
        Changed, ///< in both, with another size, date or content
    };
    Kind kind = Kind::Changed;
    std::string path; ///< the path text of the inventory
    /// The texts of the record and of the medium now (for Added only the
    /// current ones, for Removed only the recorded ones).
    std::string recordedSize, currentSize;
    std::string recordedDate, currentDate;
    bool sizeChanged = false;
    bool dateChanged = false;
    bool contentChanged = false;
    /// Why the content could not be compared, when it could not; the file
    /// then counts as differing, since nothing vouches for it.
    std::string contentNotChecked;

    bool operator==(const InventoryDifference&) const = default;
};

/// What a comparison compared, for the head of its report.
struct ComparisonSources {
    std::string folder;        ///< the medium's folder
    std::string inventoryFile; ///< the material export
    std::string checksumFile;  ///< empty: the content was not compared
    std::string when;          ///< date and time of the comparison, "%d.%m.%Y %H:%M"
};

/// The differences between a medium now and its saved inventory, in the
/// order in which the inventory lists its files (by the path's bytes), and
/// what the summary line counts.
///
/// Files are matched by their path text. The sizes and dates compared are
/// the texts the inventory shows, so a size that changes below the
/// rounding of its text ("1.50 KB") or a date within the same day is seen
/// only through the checksums.
struct InventoryComparison {
    /// The volume labels differ: perhaps the wrong medium.
    bool volumeChanged = false;
    std::string recordedVolume, currentVolume;
    std::vector<InventoryDifference> differences;
    std::size_t recordedFiles = 0;
    std::size_t currentFiles = 0;
    /// Content was compared (a checksum file was given), and how many files
    /// of both were found the same by it.
    bool contentCompared = false;
    std::size_t contentSame = 0;

    /// Nothing differs: the label, every file and (when compared) every
    /// content are as recorded.
    bool Same() const { return !volumeChanged && differences.empty(); }

    /// Compares `recorded` (the saved inventory) with `current` (the medium
    /// read now). `content`, when given, holds the check of every path text
    /// found in both; a path it lacks counts as not checked.
    static InventoryComparison Compare(const std::string& recordedVolume, const std::vector<InventoryRow>& recorded,
                                       const std::string& currentVolume, const std::vector<InventoryRow>& current,
                                       const std::map<std::string, ContentCheck>* content = nullptr);

    /// The line that tells one difference, its path with control and
    /// invisible format characters written out so that each difference
    /// stays one line: "Hinzugekommen: /a (12 Byte, 05.03.2007)",
    /// "Entfernt: /a (12 Byte, 05.03.2007)", "Geändert: /a – Größe 12 Byte →
    /// 15 Byte, Datum 05.03.2007 → 06.03.2007, Inhalt".
    static std::string Line(const InventoryDifference& difference);
    /// The line that tells a changed volume label, or empty.
    std::string VolumeLine() const;
    /// The summary line: "Keine Unterschiede: …" or "Unterschiede: 1
    /// hinzugekommen, …", with the number of files on both sides.
    std::string SummaryLine() const;
    /// Every line (the label's, each difference, the summary), each ended
    /// by "\n": the text the command prints and the window saves.
    std::string Text() const;
    /// The report a window shows and saves: what was compared with what
    /// and when, then Text(); `unreadableFolders` (the scan's hint, empty
    /// when all were read) is added with the warning that the comparison is
    /// incomplete.
    std::string Report(const ComparisonSources& sources, const std::string& unreadableFolders = {}) const;
    /// The warning after the hint about folders that could not be read.
    static constexpr const char* kIncomplete =
        "Der Vergleich ist unvollständig: die Dateien der Ordner, die nicht gelesen werden konnten, stehen oben "
        "als entfernt.";

    /// Writes `text` to `file` with CR LF line ends, through SafeFileWriter:
    /// a failed write keeps what was there. Empty when written, otherwise
    /// the file and why not. `faults` is a test's full disk (WriteFaults).
    static SaveResult SaveText(const std::string& file, const std::string& text, WriteFaults* faults = nullptr);
};

} // namespace orvex
