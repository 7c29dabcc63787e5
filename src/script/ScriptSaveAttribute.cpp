/*
 * Holds one named attribute of a script with its list of text values and the line it belongs to.
 * Values stay text and are converted at each call: GetBool and GetInt both fetch theirs through
 * GetValue, so a bad index throws there for all three. Names compare without regard to case.
 */
#include "script/ScriptSaveAttribute.h"

#include "platform/Notifier.h"
#include "platform/TextEncoding.h"
#include "script/ScriptTextReader.h"

#include <cstdint>
#include <stdexcept>

namespace orvex {

ScriptSaveAttribute::ScriptSaveAttribute(std::string name) : name_(std::move(name)) {}

std::string ScriptSaveAttribute::GetUpperName() const { return ToUpperAnsi(name_); }

// Returns a copy. An index outside 0 to count - 1 throws, with a text such as "index 2 of 2 in"
// and the name.
std::string ScriptSaveAttribute::GetValue(int index) const
{
    if (index < 0 || index >= GetValueCount())
        throw std::out_of_range("ScriptSaveAttribute::GetValue: index " + std::to_string(index) + " of "
                                + std::to_string(GetValueCount()) + " in " + name_);
    return values_[static_cast<std::size_t>(index)];
}

// Only the word TRUE counts, in any case; "1" or "yes" gives false without an error.
bool ScriptSaveAttribute::GetBool(int index) const
{
    return ToUpperAnsi(ScriptTextReader::Trim(GetValue(index))) == "TRUE";
}

// Reads leading blanks, one optional sign and then digits up to the first other character: "
// -12abc" gives -12, and text without digits gives 0.
int ScriptSaveAttribute::GetInt(int index) const
{
    const std::string text = GetValue(index);
    std::size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || (text[pos] >= '\t' && text[pos] <= '\r')))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    // Accumulate in 64 bits and clamp, so that an absurd number in a file
    // gives the nearest int rather than undefined behaviour.
    long long value = 0;
    // Digits past the limit are skipped but still consumed. A row of twenty nines stops growing at
    // 9999999999999, far within 64 bits, and is clamped to INT32_MAX below.
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        if (value < (1LL << 40))
            value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int>(value);
}

bool ScriptSaveAttribute::IsName(std::string_view name) const
{
    // Plain ASCII names, the usual case, compare without building copies.
    const auto ascii = [](std::string_view text) {
        for (const char c : text)
            if (static_cast<unsigned char>(c) >= 0x80)
                return false;
        return true;
    };
    // Both names must be ASCII for the byte-wise comparison; otherwise ToUpperAnsi has to fold the
    // letters beyond a to z.
    if (ascii(name) && ascii(name_)) {
        if (name.size() != name_.size())
            return false;
        for (std::size_t i = 0; i < name.size(); ++i) {
            char a = name[i];
            char b = name_[i];
            if (a >= 'a' && a <= 'z')
                a = static_cast<char>(a - 'a' + 'A');
            if (b >= 'a' && b <= 'z')
                b = static_cast<char>(b - 'a' + 'A');
            if (a != b)
                return false;
        }
        return true;
    }
    return ToUpperAnsi(name) == ToUpperAnsi(name_);
}

// Takes the line too, so messages traced through the copy point to the line of the source
// attribute.
void ScriptSaveAttribute::CopyFrom(const ScriptSaveAttribute& other)
{
    if (&other == this)
        return;
    line_ = other.line_;
    name_ = other.name_;
    values_ = other.values_;
}

void ScriptSaveAttribute::TraceLine(const std::string& message) const { CurrentNotifier().Trace(line_, message); }

} // namespace orvex
