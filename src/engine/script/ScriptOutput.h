#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvex {

class SafeFileWriter;

/// Where the script writers put their bytes. Writes are buffered; a failure
/// of the sink sticks and makes every later Write and Flush return false.
class ScriptOutput {
public:
    virtual ~ScriptOutput() = default;
    virtual bool Write(std::string_view bytes) = 0;
    virtual bool Flush() { return true; }
};

/// Collects everything in a string.
class StringScriptOutput : public ScriptOutput {
public:
    bool Write(std::string_view bytes) override
    {
        text.append(bytes);
        return true;
    }
    std::string text;
};

/// Buffers into blocks and hands them to a SafeFileWriter.
class FileScriptOutput : public ScriptOutput {
public:
    explicit FileScriptOutput(SafeFileWriter& writer) : writer_(writer) { buffer_.reserve(kBuffer); }
    bool Write(std::string_view bytes) override;
    bool Flush() override;
    /// Bytes taken so far (buffered or written).
    std::size_t Position() const { return position_; }

private:
    static constexpr std::size_t kBuffer = 1 << 16;
    SafeFileWriter& writer_;
    std::string buffer_;
    std::size_t position_ = 0;
    bool ok_ = true;
};

} // namespace orvex
