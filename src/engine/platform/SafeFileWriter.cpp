#include "platform/SafeFileWriter.h"

#include "platform/Interruption.h"
#include "platform/TempFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvex {

namespace {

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

SafeFileWriter::SafeFileWriter(std::string target, WriteFaults* faults)
    : target_(std::move(target)), faults_(faults)
{
}

SafeFileWriter::~SafeFileWriter() { Discard(); }

void SafeFileWriter::Fail(std::string_view what, int errorNumber)
{
    Fail(what, errorNumber != 0 ? FileErrorReason(errorNumber) : std::string());
}

void SafeFileWriter::Fail(std::string_view what, const std::string& reason)
{
    if (!failure_)
        failure_ = FileFailure::Of(what, target_, reason);
}

bool SafeFileWriter::Allowed()
{
    if (!faults_)
        return true;
    if (const int error = faults_->Next()) {
        errno = error;
        return false;
    }
    return true;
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
        Fail("Die Datei kann nicht geschrieben werden:", EISDIR);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        Fail("Die Datei wird nicht ersetzt:", NotRegularFileReason(info.st_mode));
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

SaveResult SafeFileWriter::Open()
{
    Discard();
    failure_.reset();
    if (target_.empty()) {
        Fail("Die Datei kann nicht geschrieben werden:", "kein Dateiname angegeben");
        return failure_;
    }
    if (const int error = FollowLinks(target_, realTarget_)) {
        Fail("Die Datei kann nicht geschrieben werden:", error);
        return failure_;
    }
    if (!CheckRealTarget())
        return failure_;
    errno = 0;
    if (Allowed())
        tempPath_ = CreateTempFile(kTempPrefix, FolderOf(realTarget_));
    if (tempPath_.empty()) {
        Fail("Die Datei kann nicht geschrieben werden:", errno);
        return failure_;
    }
    stream_ = std::fopen(tempPath_.c_str(), "wb");
    if (!stream_) {
        Fail("Die Datei kann nicht geschrieben werden:", errno);
        Discard();
        return failure_;
    }
    return std::nullopt;
}

bool SafeFileWriter::Write(const void* data, std::size_t size)
{
    if (!stream_ || failure_)
        return false;
    if (size == 0)
        return true;
    if (!Allowed() || std::fwrite(data, 1, size, stream_) != size) {
        Fail("Fehler beim Schreiben der Datei", errno);
        return false;
    }
    return true;
}

SaveResult SafeFileWriter::Commit()
{
    if (!stream_ || failure_) {
        Discard();
        if (!failure_)
            Fail("Die Datei kann nicht geschrieben werden:", 0);
        return failure_;
    }
    const int fd = fileno(stream_);
    if (!Allowed() || std::fflush(stream_) != 0) {
        Fail("Fehler beim Schreiben der Datei", errno);
        Discard();
        return failure_;
    }
    if (!Allowed() || (fsync(fd) != 0 && errno != EINVAL)) {
        Fail("Fehler beim Schreiben der Datei", errno);
        Discard();
        return failure_;
    }
    // The target may have changed during a long save.
    if (!CheckRealTarget()) {
        Discard();
        return failure_;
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
    // The stream is closed whatever the seam says, so that nothing of it
    // stays open; a fault of the seam is then the close's.
    errno = 0;
    const bool closeAllowed = Allowed();
    const int seamError = errno;
    const int closeResult = std::fclose(stream_);
    stream_ = nullptr;
    if (!closeAllowed || closeResult != 0) {
        if (!closeAllowed)
            errno = seamError;
        Fail("Fehler beim Schreiben der Datei", errno);
        Discard();
        return failure_;
    }
    if (!Allowed() || std::rename(tempPath_.c_str(), realTarget_.c_str()) != 0) {
        Fail("Die Datei kann nicht ersetzt werden:", errno);
        Discard();
        return failure_;
    }
    ForgetTempFile(tempPath_);
    tempPath_.clear();
    return std::nullopt;
}

SaveResult SaveFileContent(const std::string& target, std::string_view bytes, WriteFaults* faults)
{
    SafeFileWriter writer(target, faults);
    if (SaveResult failed = writer.Open())
        return failed;
    writer.Write(bytes);
    return writer.Commit();
}

} // namespace orvex
