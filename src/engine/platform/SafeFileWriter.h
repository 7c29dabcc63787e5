#pragma once

#include "platform/FileError.h"
#include "platform/WriteFaults.h"

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace orvex {

/// Writes a file so that a failure never destroys what was there before:
/// the bytes go to a temporary file created exclusively (mode 0600) beside
/// the target, and only `Commit` renames it over the target once everything
/// was written and flushed. An object destroyed without a successful
/// `Commit` removes its temporary file and leaves the target untouched.
///
/// A target that is a symbolic link stands for the file it points to: that
/// file is replaced (the temporary file lies in its folder) and the link
/// stays. Only what could also be written in place is replaced: a target
/// that exists must be a regular file that the saving user may write. A
/// device, a FIFO, a socket or a folder is refused, and so is a file the
/// user may not write (write-protected, or another user's), even where the
/// folder's permissions would let the rename replace it. The
/// temporary file's name is short and of fixed length, so every name that
/// the file system allows for the target can be saved.
class SafeFileWriter {
public:
    /// Writes to `target`; `faults`, when given, counts the operations on
    /// the disk and fails those it is told to (a test's full disk).
    explicit SafeFileWriter(std::string target, WriteFaults* faults = nullptr);
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    /// Checks the target and creates the temporary file. Empty when it is
    /// open; otherwise why not: the target cannot be replaced (see above)
    /// or its folder does not exist or cannot be written.
    SaveResult Open();

    /// False once any write failed; `Failure` says why.
    bool Write(const void* data, std::size_t size);
    bool Write(std::string_view text) { return Write(text.data(), text.size()); }

    /// Flushes, closes and renames the temporary file over the target, after
    /// checking the target once more. The target keeps its permissions (and,
    /// where the user may give them, its owner and group) when it existed; a
    /// new file gets the usual 0666 less the umask. Empty when the target
    /// holds what was written; otherwise the first failure of this writer,
    /// and the target is as it was.
    SaveResult Commit();

    /// The open temporary stream, for writers that want stdio; null before
    /// `Open` and after `Commit`.
    std::FILE* Stream() const { return stream_; }

    /// False once any operation failed.
    bool Ok() const { return !failure_; }
    const std::string& Target() const { return target_; }
    /// The file that is replaced: the target with the symbolic links at its
    /// end followed; set by `Open`.
    const std::string& RealTarget() const { return realTarget_; }
    /// The first failure, for the user: which file and why; empty while all
    /// went well.
    const SaveResult& Failure() const { return failure_; }

    /// Fails the writer from outside, for a writer of a format that finds
    /// its own fault (a library that cannot go on): `reason` in the words of
    /// FileError.h.
    void Fail(const std::string& reason) { Fail("Fehler beim Schreiben der Datei", reason); }

private:
    void Fail(std::string_view what, int errorNumber);
    void Fail(std::string_view what, const std::string& reason);
    /// Counts an operation on the disk; false (with errno set) when the
    /// fault seam fails it.
    bool Allowed();
    bool CheckRealTarget();
    void Discard();

    std::string target_;
    std::string realTarget_;
    std::string tempPath_;
    std::FILE* stream_ = nullptr;
    WriteFaults* faults_;
    SaveResult failure_;
};

/// Saves `bytes` as the whole content of `target` through a SafeFileWriter.
SaveResult SaveFileContent(const std::string& target, std::string_view bytes, WriteFaults* faults = nullptr);

} // namespace orvex
