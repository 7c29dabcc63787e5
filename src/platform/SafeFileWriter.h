#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace orvex {

/// Writes a file so that a failure never destroys what was there before:
/// the bytes go to a temporary file created exclusively (mode 0600) beside
/// the target, and only `Commit` renames it over the target once everything
/// was written and flushed. An object destroyed without a successful
/// `Commit` removes its temporary file and leaves the target untouched.
class SafeFileWriter {
public:
    explicit SafeFileWriter(std::string target);
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    /// Creates the temporary file. False when the target's folder does not
    /// exist or cannot be written.
    bool Open();

    bool Write(const void* data, std::size_t size);
    bool Write(std::string_view text) { return Write(text.data(), text.size()); }

    /// Flushes, closes and renames the temporary file over the target. The
    /// target keeps its permissions when it existed; a new file gets the
    /// usual 0666 less the umask.
    bool Commit();

    /// The open temporary stream, for writers that want stdio; null before
    /// `Open` and after `Commit`.
    std::FILE* Stream() const { return stream_; }

    /// False once any write failed.
    bool Ok() const { return ok_; }
    const std::string& Target() const { return target_; }
    /// A German description of the first failure, for the user.
    const std::string& ErrorText() const { return error_; }

    /// Test seam: every writer created afterwards fails as a full disk
    /// would once it has taken `bytes` bytes; std::nullopt switches it off.
    static void SimulateDiskFullAfter(std::optional<std::size_t> bytes);

private:
    void Fail(const std::string& what, int errorNumber);
    void Discard();

    std::string target_;
    std::string tempPath_;
    std::FILE* stream_ = nullptr;
    std::size_t written_ = 0;
    std::optional<std::size_t> failAfter_;
    bool ok_ = true;
    std::string error_;
};

} // namespace orvex
