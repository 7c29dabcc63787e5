#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace orvex {

// The one place where a fault of a file becomes words for the user. Every
// message that names a file takes its reason from here, so that a full disk
// or a missing folder reads the same in a save, a scan, a checksum list and
// on the command line. The reasons are short German phrases without the
// file's name, fit to stand after a colon or in brackets behind a path:
// "Die Datei /a/b.xls kann nicht geschrieben werden: kein Speicherplatz mehr
// auf dem Datenträger", "/Daten/Geschlossen (Zugriff verweigert)".

/// Why an operation on a file failed, for the errno value `error`
/// ("Zugriff verweigert", "nicht vorhanden", "kein Speicherplatz mehr auf
/// dem Datenträger", …). A value the program does not expect reads
/// "Systemfehler N"; 0 reads as an input/output error, since a call that
/// failed without saying why failed on the medium.
std::string FileErrorReason(int error);

/// Why an item of the kind `mode` (st_mode) is not read or written as a
/// file: "ein Ordner, keine Datei", "eine Gerätedatei, keine gewöhnliche
/// Datei", "eine benannte Pipe, keine gewöhnliche Datei", "ein Socket, …",
/// "eine symbolische Verknüpfung, …".
std::string NotRegularFileReason(mode_t mode);

/// Why a file of `size` bytes is not read whole: "zu groß (N Byte; gelesen
/// werden Dateien bis M MiB)" (the limit in bytes where it is no whole
/// number of MiB).
std::string FileTooLargeReason(std::uint64_t size, std::uint64_t limit);

/// Why the file at `path` could not be read, asked of the file after a
/// reader failed without saying why: missing, a folder or another kind that
/// is no file, larger than `maxBytes` (when given), not readable for the
/// user; "nicht lesbar" when none of these explains it.
std::string UnreadableFileReason(const std::string& path, std::uint64_t maxBytes = 0);

/// A fault of one file: which file and why, and the sentence that tells the
/// user both.
struct FileFailure {
    /// The file the operation was about, as the caller named it.
    std::string path;
    /// Why, as the functions above word it (or a reason of the caller's own
    /// in the same shape).
    std::string reason;
    /// The whole message: "<what> <path>: <reason>".
    std::string message;

    /// The failure of `what` ("Die Datei kann nicht geschrieben werden:",
    /// "Fehler beim Schreiben der Datei") on `path` for `reason`; an empty
    /// reason leaves the message at "<what> <path>".
    static FileFailure Of(std::string_view what, std::string path, std::string reason);
    /// The same with the reason for the errno value `error`.
    static FileFailure Of(std::string_view what, std::string path, int error);

    bool operator==(const FileFailure&) const = default;
};

/// The result of a save: empty when the file was written, otherwise the
/// file and why it was not. A failed save never leaves a half-written file.
using SaveResult = std::optional<FileFailure>;

} // namespace orvex
