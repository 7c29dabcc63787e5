/*
 * Packs an attribute's name and values into one string and reads them back by walking it from the
 * front. AppendPiece writes a length and its bytes; NextPiece reads one such piece and moves the
 * position on. The constructor stores the name first, so even an unnamed attribute has a piece for
 * ValuesStart to skip. valueCount_ is the only record of how many pieces follow the name, so code
 * that adds or drops values in packed_ must update it too.
 */
#include "script/ScriptSaveAttribute.h"

#include "platform/Notifier.h"
#include "platform/TextEncoding.h"
#include "script/ScriptTextReader.h"

#include <cstdint>
#include <stdexcept>

namespace orvex {

ScriptSaveAttribute::ScriptSaveAttribute(std::string_view name) { AppendPiece(packed_, name); }

void ScriptSaveAttribute::AppendPiece(std::string& to, std::string_view piece)
{
    // The top bit of a length byte says that another follows: 300 becomes 0xAC 0x02 (44 with the
    // bit set, then 2 * 128). An empty piece still takes one byte, 0, which is why the loop tests
    // at its end.
    std::size_t length = piece.size();
    do {
        const auto low = static_cast<unsigned char>(length & 0x7F);
        length >>= 7;
        to += static_cast<char>(length ? (low | 0x80) : low);
    } while (length);
    to.append(piece);
}

// `pos` must stand at the start of a piece, since nothing here checks for the end of the buffer;
// callers bound their steps by valueCount_. The returned view points into packed_ and is invalid
// once that changes.
std::string_view ScriptSaveAttribute::NextPiece(std::size_t& pos) const
{
    std::size_t length = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(packed_[pos++]);
        length |= static_cast<std::size_t>(byte & 0x7F) << shift;
        if (!(byte & 0x80))
            break;
    }
    const std::string_view piece(packed_.data() + pos, length);
    pos += length;
    return piece;
}

std::string_view ScriptSaveAttribute::NameView() const
{
    std::size_t pos = 0;
    return NextPiece(pos);
}

std::size_t ScriptSaveAttribute::ValuesStart() const
{
    std::size_t pos = 0;
    NextPiece(pos);
    return pos;
}

void ScriptSaveAttribute::SetName(std::string_view name)
{
    // The old buffer stays untouched until the end, so `name` may itself be a view into it. The
    // packed values are carried over as they are, and their count still holds.
    std::string packed;
    AppendPiece(packed, name);
    packed.append(packed_, ValuesStart());
    packed_ = std::move(packed);
}

void ScriptSaveAttribute::AddValue(std::string_view text)
{
    AppendPiece(packed_, text);
    ++valueCount_;
}

std::vector<std::string> ScriptSaveAttribute::Values() const
{
    std::vector<std::string> values;
    values.reserve(valueCount_);
    ForEachValue([&](std::string_view value) { values.emplace_back(value); });
    return values;
}

void ScriptSaveAttribute::SetValues(const std::vector<std::string>& values)
{
    packed_.resize(ValuesStart());
    valueCount_ = 0;
    for (const std::string& value : values)
        AddValue(value);
}

std::string ScriptSaveAttribute::GetUpperName() const { return ToUpperAnsi(NameView()); }

std::string ScriptSaveAttribute::GetValue(int index) const
{
    if (index < 0 || index >= GetValueCount())
        throw std::out_of_range("ScriptSaveAttribute::GetValue: index " + std::to_string(index) + " of "
                                + std::to_string(GetValueCount()) + " in " + GetName());
    // Pieces have no index, so reaching a value means stepping over all before it; ForEachValue is
    // cheaper for reading the whole list.
    std::size_t pos = ValuesStart();
    for (int i = 0; i < index; ++i)
        NextPiece(pos);
    return std::string(NextPiece(pos));
}

bool ScriptSaveAttribute::GetBool(int index) const
{
    return ToUpperAnsi(ScriptTextReader::Trim(GetValue(index))) == "TRUE";
}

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
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        // Once the value reaches 2^40, further digits are skipped but still consumed. It is then
        // far outside the int range, so the clamps below decide the result: 9999999999999 gives
        // INT32_MAX.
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
    const std::string_view stored = NameView();
    if (ascii(name) && ascii(stored)) {
        // Comparing sizes first is valid only because upper-casing ASCII keeps the length; other
        // texts take the ToUpperAnsi path below.
        if (name.size() != stored.size())
            return false;
        for (std::size_t i = 0; i < name.size(); ++i) {
            char a = name[i];
            char b = stored[i];
            if (a >= 'a' && a <= 'z')
                a = static_cast<char>(a - 'a' + 'A');
            if (b >= 'a' && b <= 'z')
                b = static_cast<char>(b - 'a' + 'A');
            if (a != b)
                return false;
        }
        return true;
    }
    return ToUpperAnsi(name) == ToUpperAnsi(stored);
}

void ScriptSaveAttribute::CopyFrom(const ScriptSaveAttribute& other)
{
    if (&other == this)
        return;
    line_ = other.line_;
    valueCount_ = other.valueCount_;
    packed_ = other.packed_;
}

void ScriptSaveAttribute::TraceLine(Notifier& notifier, const std::string& message) const
{
    notifier.Trace(line_, message);
}

} // namespace orvex
