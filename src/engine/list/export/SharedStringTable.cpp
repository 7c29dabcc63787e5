/*
 * Numbers distinct cell texts and turns UTF-8 into UTF-16. Intern hashes a text, probes slots_ for
 * its number and, on a free slot, has Store copy the text into a block and appends the pointer to
 * texts_. Text reads the copy back by number, which both the probing and GrowIndex's rehashing
 * rely on.
 */
#include "list/export/SharedStringTable.h"

#include "platform/TextEncoding.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace orvex {

namespace {

// Texts go into blocks of this size; a longer text gets a block of its own.
constexpr std::size_t kBlockSize = 1 << 20;

std::size_t HashOf(std::string_view text) { return std::hash<std::string_view>{}(text); }

} // namespace

void SharedStringTable::ToUtf16(std::string_view utf8Text, std::u16string& out)
{
    out.clear();
    if (std::all_of(utf8Text.begin(), utf8Text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        out.assign(utf8Text.begin(), utf8Text.end());
        return;
    }
    for (const char32_t cp : DecodeUtf8(utf8Text)) {
        if (cp >= 0x10000) {
            // U+1F600 gives v = 0xF600, so the pair is 0xD83D and 0xDE00.
            const char32_t v = cp - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
}

std::u16string SharedStringTable::ToUtf16(std::string_view utf8Text)
{
    std::u16string out;
    ToUtf16(utf8Text, out);
    return out;
}

std::string_view SharedStringTable::Text(std::size_t index) const
{
    const char* at = texts_.at(index);
    std::uint32_t size = 0;
    // Texts are packed without padding, so the length may be unaligned and is copied out, not read
    // through a cast pointer.
    std::memcpy(&size, at, sizeof size);
    return {at + sizeof size, size};
}

const char* SharedStringTable::Store(std::string_view text)
{
    const std::uint32_t size = static_cast<std::uint32_t>(text.size());
    const std::size_t needed = sizeof size + text.size();
    if (blocks_.empty() || blockSize_ - blockUsed_ < needed) {
        // The rest of the old block stays unused. A text that needs more than kBlockSize fills its
        // block exactly, so the next one opens another.
        blockSize_ = std::max(kBlockSize, needed);
        blocks_.push_back(std::make_unique<char[]>(blockSize_));
        blockUsed_ = 0;
    }
    char* at = blocks_.back().get() + blockUsed_;
    std::memcpy(at, &size, sizeof size);
    std::memcpy(at + sizeof size, text.data(), text.size());
    blockUsed_ += needed;
    return at;
}

void SharedStringTable::GrowIndex()
{
    // The size stays a power of two (1024, 2048, …), which the mask needs to wrap a probe.
    slots_.assign(std::max<std::size_t>(1024, slots_.size() * 2), kFree);
    const std::size_t mask = slots_.size() - 1;
    for (std::uint32_t index = 0; index < texts_.size(); ++index) {
        std::size_t slot = HashOf(Text(index)) & mask;
        while (slots_[slot] != kFree)
            slot = (slot + 1) & mask;
        slots_[slot] = index;
    }
}

std::uint32_t SharedStringTable::Intern(std::string_view utf8Text)
{
    ++total_;
    // At most three quarters of the slots are taken, so a search ends soon.
    if (4 * (texts_.size() + 1) > 3 * slots_.size())
        GrowIndex();
    // Taken after a possible growth, which changes the slot count. With 1024 slots that happens
    // once 768 texts are stored: 4 * 769 > 3 * 1024.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = HashOf(utf8Text) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t index = slots_[slot];
        if (index == kFree) {
            const auto added = static_cast<std::uint32_t>(texts_.size());
            texts_.push_back(Store(utf8Text));
            slots_[slot] = added;
            return added;
        }
        if (Text(index) == utf8Text)
            return index;
    }
}

} // namespace orvex
