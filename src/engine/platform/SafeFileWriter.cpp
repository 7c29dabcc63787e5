#include "platform/SafeFileWriter.h"

#include "platform/Interruption.h"

#include "platform/TempFiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvex {

namespace {

thread_local std::string lastFailure;

// As many symbolic links as the kernel follows in one path (MAXSYMLINKS).
constexpr int kMaxLinks = 40;

// Every temporary name has this length, whatever the target is called: a
// name derived from the target's would not fit beside a long one.
constexpr const char* kTempPrefix = ".orvex-";

std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// The causes a save meets, worded for the user.
std::string CauseText(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return "Zugriff verweigert";
    case EROFS:
        return "der Datenträger ist schreibgeschützt";
    case ENOSPC:
        return "kein Speicherplatz mehr auf dem Datenträger";
    case EDQUOT:
        return "das Speicherkontingent ist erschöpft";
    case EFBIG:
        return "die Datei wird zu groß";
    case ENOENT:
        return "der Ordner ist nicht vorhanden";
    case ENOTDIR:
        return "ein Teil des Pfades ist kein Ordner";
    case ENAMETOOLONG:
        return "der Name oder Pfad ist zu lang";
    case ELOOP:
        return "zu viele symbolische Verknüpfungen";
    case EIO:
        return "Ein-/Ausgabefehler des Datenträgers";
    case EBUSY:
    case ETXTBSY:
        return "die Datei ist in Gebrauch";
    case EMFILE:
    case ENFILE:
        return "zu viele offene Dateien";
    case ENOMEM:
        return "nicht genug Speicher";
    default:
        return "Fehler " + std::to_string(error) + " (" + std::strerror(error) + ")";
    }
}

// What a file that is no regular one is, for the refusal.
const char* KindOf(mode_t mode)
{
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "eine Gerätedatei";
    if (S_ISFIFO(mode))
        return "eine benannte Pipe (FIFO)";
    if (S_ISSOCK(mode))
        return "ein Socket";
    if (S_ISLNK(mode))
        return "eine symbolische Verknüpfung";
    return "von unbekannter Art";
}

// `path` with the symbolic links at its end followed, as open() follows
// them; the file named need not exist (a dangling link names the file that
// a save creates). 0, or the errno value of the fault.
int FollowLinks(const std::string& path, std::string& resolved)
{
    std::string current = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat info {};
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            resolved = std::move(current);
            return 0;
        }
        std::string text(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 4096) + 1, '\0');
        const ssize_t length = readlink(current.c_str(), text.data(), text.size());
        if (length < 0)
            return errno;
        text.resize(static_cast<std::size_t>(length));
        if (text.empty())
            return ENOENT;
        current = text.front() == '/' ? text : FolderOf(current) + "/" + text;
    }
    return ELOOP;
}

mode_t NewFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

SafeFileWriter::SafeFileWriter(std::string target, WriteLimit limit)
    : target_(std::move(target)), limit_(limit)
{
    lastFailure.clear();
}

const std::string& SafeFileWriter::LastFailure() { return lastFailure; }

SafeFileWriter::~SafeFileWriter() { Discard(); }

void SafeFileWriter::Fail(const std::string& what, int errorNumber)
{
    Fail(what, errorNumber != 0 ? CauseText(errorNumber) : std::string());
}

void SafeFileWriter::Fail(const std::string& what, const std::string& cause)
{
    if (ok_) {
        error_ = what + " " + target_;
        if (!cause.empty())
            error_ += ": " + cause;
        lastFailure = error_;
    }
    ok_ = false;
}

bool SafeFileWriter::CheckRealTarget()
{
    struct stat info {};
    if (lstat(realTarget_.c_str(), &info) != 0) {
        if (errno == ENOENT)
            return true; // a new file
        Fail("Die Datei kann nicht geschrieben werden:", errno);
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        Fail("Ein Ordner kann nicht überschrieben werden:", 0);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        Fail("Die Datei wird nicht ersetzt:", std::string("sie ist ") + KindOf(info.st_mode)
                                                  + ", keine gewöhnliche Datei");
        return false;
    }
    // The rename needs only the folder's permission; the file itself must be
    // one the user could open for writing, judged by the effective user as
    // open() judges it (ACLs and read-only mounts included).
    if (faccessat(AT_FDCWD, realTarget_.c_str(), W_OK, AT_EACCESS) != 0) {
        Fail("Die Datei kann nicht geschrieben werden:", errno);
        return false;
    }
    return true;
}

void SafeFileWriter::Discard()
{
    if (stream_) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    if (!tempPath_.empty()) {
        unlink(tempPath_.c_str());
        ForgetTempFile(tempPath_);
        tempPath_.clear();
    }
}

bool SafeFileWriter::Open()
{
    Discard();
    ok_ = true;
    error_.clear();
    written_ = 0;
    if (target_.empty()) {
        Fail("Kein Dateiname angegeben:", 0);
        return false;
    }
    if (const int error = FollowLinks(target_, realTarget_)) {
        Fail("Die Datei kann nicht geschrieben werden:", error);
        return false;
    }
    if (!CheckRealTarget())
        return false;
    errno = 0;
    tempPath_ = CreateTempFile(kTempPrefix, FolderOf(realTarget_));
    if (tempPath_.empty()) {
        Fail("Die Datei kann nicht geschrieben werden:", errno);
        return false;
    }
    stream_ = std::fopen(tempPath_.c_str(), "wb");
    if (!stream_) {
        Fail("Die Datei kann nicht geschrieben werden:", errno);
        Discard();
        return false;
    }
    return true;
}

bool SafeFileWriter::Write(const void* data, std::size_t size)
{
    if (!stream_ || !ok_)
        return false;
    std::size_t allowed = size;
    if (const auto& limit = limit_.bytes; limit && written_ + size > *limit)
        allowed = *limit > written_ ? *limit - written_ : 0;
    if (allowed > 0 && std::fwrite(data, 1, allowed, stream_) != allowed) {
        Fail("Fehler beim Schreiben der Datei", errno);
        return false;
    }
    written_ += allowed;
    if (allowed < size) {
        Fail("Fehler beim Schreiben der Datei", ENOSPC);
        return false;
    }
    return true;
}

bool SafeFileWriter::Commit()
{
    if (!stream_ || !ok_) {
        Discard();
        return false;
    }
    const int fd = fileno(stream_);
    if (std::fflush(stream_) != 0) {
        Fail("Fehler beim Schreiben der Datei", errno);
        Discard();
        return false;
    }
    if (fsync(fd) != 0 && errno != EINVAL) {
        Fail("Fehler beim Schreiben der Datei", errno);
        Discard();
        return false;
    }
    // The target may have changed during a long save.
    if (!CheckRealTarget()) {
        Discard();
        return false;
    }
    struct stat info {};
    mode_t mode = NewFileMode();
    if (stat(realTarget_.c_str(), &info) == 0) {
        mode = info.st_mode & 07777;
        // Where the user may give the file its owner and group back (root,
        // or a member of the group), the replacement keeps them. Before the
        // mode: a change of owner clears the set-id bits.
        if (fchown(fd, info.st_uid, info.st_gid) != 0)
            static_cast<void>(fchown(fd, static_cast<uid_t>(-1), info.st_gid));
    }
    fchmod(fd, mode);
    const int closeResult = std::fclose(stream_);
    stream_ = nullptr;
    if (closeResult != 0) {
        Fail("Fehler beim Schreiben der Datei", errno);
        Discard();
        return false;
    }
    if (std::rename(tempPath_.c_str(), realTarget_.c_str()) != 0) {
        Fail("Die Datei kann nicht ersetzt werden:", errno);
        Discard();
        return false;
    }
    ForgetTempFile(tempPath_);
    tempPath_.clear();
    return true;
}

} // namespace orvex
