/*
 * Replaces a file as a whole: Open creates a temporary file beside the target, Write fills it, and
 * Commit flushes it to disk and renames it over the target. Until that rename the target keeps its
 * old content. The first failure is recorded and blocks further writes, and Discard, run by the
 * destructor too, removes a temporary file that was not committed.
 */
#include "platform/SafeFileWriter.h"

#include "platform/TempFiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvex {

namespace {

// Copied by each writer at construction, so a change affects only writers created afterwards.
std::optional<std::size_t> simulatedDiskFull;

std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// umask can only be read by setting it, so it is set to 0 and put back at once. A mask of 022
// gives 0644.
mode_t NewFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

void SafeFileWriter::SimulateDiskFullAfter(std::optional<std::size_t> bytes)
{
    simulatedDiskFull = bytes;
}

SafeFileWriter::SafeFileWriter(std::string target)
    : target_(std::move(target)), failAfter_(simulatedDiskFull)
{
}

SafeFileWriter::~SafeFileWriter() { Discard(); }

// Only the first failure sets the message; later ones would merely be consequences of it. An
// errorNumber of 0 leaves out the system's reason.
void SafeFileWriter::Fail(const std::string& what, int errorNumber)
{
    if (ok_) {
        error_ = what + " " + target_;
        if (errorNumber != 0)
            error_ += ": " + std::string(std::strerror(errorNumber));
    }
    ok_ = false;
}

// Can be called repeatedly, since both members are reset. After a successful Commit both are
// already empty, so the destructor does not touch the new file.
void SafeFileWriter::Discard()
{
    if (stream_) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    if (!tempPath_.empty()) {
        unlink(tempPath_.c_str());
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
    struct stat info {};
    if (stat(target_.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        Fail("Ein Ordner kann nicht überschrieben werden:", 0);
        return false;
    }
    // Cleared so that a stale value is not reported as the reason. The temporary file goes into
    // the target's own folder because rename cannot cross file systems. Without a slash, rfind
    // gives npos, and npos + 1 wraps to 0, the whole name.
    errno = 0;
    tempPath_ = CreateTempFile("." + target_.substr(target_.rfind('/') + 1) + ".", FolderOf(target_));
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
    // With a limit of 10, 8 bytes written and 5 more asked for, 2 are still written and the call
    // then fails with ENOSPC, like a disk filling up midway.
    if (failAfter_ && written_ + size > *failAfter_)
        allowed = *failAfter_ > written_ ? *failAfter_ - written_ : 0;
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
    // EINVAL means the file does not support syncing, which is no write error.
    if (fsync(fd) != 0 && errno != EINVAL) {
        Fail("Fehler beim Schreiben der Datei", errno);
        Discard();
        return false;
    }
    struct stat info {};
    // An existing target passes its permission bits on to its replacement; a new one gets the
    // usual umask-based mode.
    const mode_t mode = stat(target_.c_str(), &info) == 0 ? (info.st_mode & 07777) : NewFileMode();
    fchmod(fd, mode);
    const int closeResult = std::fclose(stream_);
    stream_ = nullptr;
    if (closeResult != 0) {
        Fail("Fehler beim Schreiben der Datei", errno);
        Discard();
        return false;
    }
    if (std::rename(tempPath_.c_str(), target_.c_str()) != 0) {
        Fail("Die Datei kann nicht ersetzt werden:", errno);
        Discard();
        return false;
    }
    // The temporary name no longer exists after the rename; forgetting it keeps Discard from
    // trying to unlink it.
    tempPath_.clear();
    return true;
}

} // namespace orvex
