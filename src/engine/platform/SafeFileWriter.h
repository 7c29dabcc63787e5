#pragma once

#include "platform/WriteLimit.h"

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
    /// Writes to `target`; `limit` makes the writer fail as a full disk
    /// would once it has taken that many bytes.
    explicit SafeFileWriter(std::string target, WriteLimit limit = {});
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    /// Checks the target and creates the temporary file. False when the
    /// target cannot be replaced (see above) or its folder does not exist or
    /// cannot be written.
    bool Open();

    bool Write(const void* data, std::size_t size);
    bool Write(std::string_view text) { return Write(text.data(), text.size()); }

    /// Flushes, closes and renames the temporary file over the target, after
    /// checking the target once more. The target keeps its permissions (and,
    /// where the user may give them, its owner and group) when it existed; a
    /// new file gets the usual 0666 less the umask.
    bool Commit();

    /// The open temporary stream, for writers that want stdio; null before
    /// `Open` and after `Commit`.
    std::FILE* Stream() const { return stream_; }

    /// False once any write failed.
    bool Ok() const { return ok_; }
    const std::string& Target() const { return target_; }
    /// The file that is replaced: the target with the symbolic links at its
    /// end followed; set by `Open`.
    const std::string& RealTarget() const { return realTarget_; }
    /// A German description of the first failure, for the user: which file
    /// and why.
    const std::string& ErrorText() const { return error_; }

    /// The ErrorText of the last writer on this thread that failed, until
    /// the next writer is created on it: for callers whose writer lives in
    /// code that only passes on success or failure.
    static const std::string& LastFailure();

private:
    void Fail(const std::string& what, int errorNumber);
    void Fail(const std::string& what, const std::string& cause);
    bool CheckRealTarget();
    void Discard();

    std::string target_;
    std::string realTarget_;
    std::string tempPath_;
    std::FILE* stream_ = nullptr;
    std::size_t written_ = 0;
    WriteLimit limit_;
    bool ok_ = true;
    std::string error_;
};

} // namespace orvex
