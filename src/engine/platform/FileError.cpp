/*
 * Turns errno values, file modes and sizes into short German reasons and joins a reason with a
 * path into one message. UnreadableFileReason is the one function here that asks the file system;
 * it passes what it finds to the three wording functions above it. Both FileFailure::Of overloads
 * end in the one that takes a finished reason, so the message is put together in a single place.
 */
#include "platform/FileError.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace orvex {

std::string FileErrorReason(int error)
{
    switch (error) {
    case 0:
    case EIO:
        return "Ein-/Ausgabefehler des Datenträgers";
    case EACCES:
    case EPERM:
        return "Zugriff verweigert";
    case ENOENT:
        return "nicht vorhanden";
    case ENOTDIR:
        return "ein Teil des Pfades ist kein Ordner";
    case EISDIR:
        return "ein Ordner, keine Datei";
    case ENOSPC:
        return "kein Speicherplatz mehr auf dem Datenträger";
    case EDQUOT:
        return "das Speicherkontingent ist erschöpft";
    case EROFS:
        return "der Datenträger ist schreibgeschützt";
    case EFBIG:
    case EOVERFLOW:
        return "die Datei ist zu groß";
    case EEXIST:
        return "bereits vorhanden";
    case ENAMETOOLONG:
        return "der Name oder Pfad ist zu lang";
    case ELOOP:
        return "zu viele symbolische Verknüpfungen";
    case EMFILE:
    case ENFILE:
        return "zu viele offene Dateien";
    case ENOMEM:
        return "nicht genug Speicher";
    case EBUSY:
    case ETXTBSY:
        return "die Datei ist in Gebrauch";
    case EXDEV:
        return "liegt auf einem anderen Datenträger";
    case ESTALE:
        // The directory walk's word, too, for a folder replaced while the
        // medium was read.
        return "während des Lesens ersetzt";
    case ENXIO:
    case ENODEV:
        return "das Gerät ist nicht bereit";
    case ENOMEDIUM:
        return "kein Datenträger eingelegt";
    case EAGAIN:
        return "vorübergehend nicht verfügbar";
    case EINTR:
        return "unterbrochen";
    case ECANCELED:
        return "nicht gelesen (abgebrochen)";
    case ETIMEDOUT:
        return "Zeitüberschreitung beim Zugriff";
    case EINVAL:
        return "vom Dateisystem nicht unterstützt";
    default:
        return "Systemfehler " + std::to_string(error);
    }
}

std::string NotRegularFileReason(mode_t mode)
{
    if (S_ISDIR(mode))
        return "ein Ordner, keine Datei";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "eine Gerätedatei, keine gewöhnliche Datei";
    if (S_ISFIFO(mode))
        return "eine benannte Pipe, keine gewöhnliche Datei";
    if (S_ISSOCK(mode))
        return "ein Socket, keine gewöhnliche Datei";
    // stat follows links, so this case needs a mode taken from the link itself, as lstat gives it.
    if (S_ISLNK(mode))
        return "eine symbolische Verknüpfung, keine gewöhnliche Datei";
    return "keine gewöhnliche Datei";
}

std::string FileTooLargeReason(std::uint64_t size, std::uint64_t limit)
{
    constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
    // A limit of 67108864 reads "64 MiB", while 1500000 stays "1500000 Byte". The first test keeps
    // a limit of 0 from reading "0 MiB", because 0 also divides evenly.
    const std::string most = limit >= kMiB && limit % kMiB == 0 ? std::to_string(limit / kMiB) + " MiB"
                                                                : std::to_string(limit) + " Byte";
    return "zu groß (" + std::to_string(size) + " Byte; gelesen werden Dateien bis " + most + ")";
}

// The checks run from the most basic cause to the least, and the first that applies gives the
// reason. They see the file as it is now, which may differ from what the failed reader met.
std::string UnreadableFileReason(const std::string& path, std::uint64_t maxBytes)
{
    struct stat info {};
    // A link whose target is gone fails here with ENOENT and reads "nicht vorhanden".
    if (stat(path.c_str(), &info) != 0)
        return FileErrorReason(errno);
    if (!S_ISREG(info.st_mode))
        return NotRegularFileReason(info.st_mode);
    const auto size = static_cast<std::uint64_t>(info.st_size);
    // A maxBytes of 0 means no limit, and a file of exactly maxBytes bytes is not too large.
    if (maxBytes > 0 && size > maxBytes)
        return FileTooLargeReason(size, maxBytes);
    // access tests the real user ID, not the effective one.
    if (access(path.c_str(), R_OK) != 0)
        return FileErrorReason(errno);
    return "nicht lesbar";
}

FileFailure FileFailure::Of(std::string_view what, std::string path, std::string reason)
{
    std::string message(what);
    message += ' ';
    message += path;
    if (!reason.empty()) {
        message += ": ";
        message += reason;
    }
    // The strings are moved only now, after the message has copied their text.
    return FileFailure{std::move(path), std::move(reason), std::move(message)};
}

FileFailure FileFailure::Of(std::string_view what, std::string path, int error)
{
    return Of(what, std::move(path), FileErrorReason(error));
}

} // namespace orvex
