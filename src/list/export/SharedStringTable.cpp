/*
 * Numbers distinct texts for a workbook and keeps them in UTF-16. The map from UTF-8 text to
 * number and the vector of converted strings grow together, so a number is also the position in
 * the vector.
 */
#include "list/export/SharedStringTable.h"

#include "platform/TextEncoding.h"

namespace orvex {

std::u16string SharedStringTable::ToUtf16(std::string_view utf8Text)
{
    std::u16string out;
    // In valid UTF-8 no character needs more UTF-16 units than it has bytes, so this size
    // suffices.
    out.reserve(utf8Text.size());
    bool ascii = true;
    for (const char c : utf8Text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        for (const char c : utf8Text)
            out.push_back(static_cast<char16_t>(c));
        return out;
    }
    for (const char32_t cp : DecodeUtf8(utf8Text)) {
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600, which gives the pair D83D DE00.
            const char32_t v = cp - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::uint32_t SharedStringTable::Intern(std::string_view utf8Text)
{
    // Repeated texts count too, so this comes before the lookup.
    ++total_;
    if (const auto found = index_.find(utf8Text); found != index_.end())
        return found->second;
    const auto index = static_cast<std::uint32_t>(strings_.size());
    index_.emplace(std::string(utf8Text), index);
    strings_.push_back(ToUtf16(utf8Text));
    return index;
}

} // namespace orvex
