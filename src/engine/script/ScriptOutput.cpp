/*
 * Gathers small writes into blocks of up to 64 KiB for the SafeFileWriter; bytes still buffered at
 * the end reach it only through a final Flush.
 */
#include "script/ScriptOutput.h"

#include "platform/SafeFileWriter.h"

namespace orvex {

bool FileScriptOutput::Write(std::string_view bytes)
{
    if (!ok_)
        return false;
    position_ += bytes.size();
    if (buffer_.size() + bytes.size() > kBuffer) {
        if (!Flush())
            return false;
        // The flush above went first, so a large block can bypass the buffer without overtaking
        // earlier bytes.
        if (bytes.size() >= kBuffer) {
            ok_ = writer_.Write(bytes);
            return ok_;
        }
    }
    buffer_.append(bytes);
    return true;
}

bool FileScriptOutput::Flush()
{
    if (!ok_)
        return false;
    if (!buffer_.empty()) {
        ok_ = writer_.Write(buffer_);
        buffer_.clear();
    }
    return ok_;
}

} // namespace orvex
