#include "list/elements/CellTextLayout.h"

#include "list/elements/ComplexText.h"

#include "list/settings/HyphenationWords.h"
#include "list/settings/Papersettings.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <type_traits>
#include <utility>

namespace orvex {

namespace {

constexpr char32_t kHyphen = U'-';

bool IsWhiteSpace(char32_t c)
{
    return c == U' ' || c == U'\t' || c == U'\r' || c == U'\n' || c == U'\v' || c == U'\f';
}

std::u32string TrimLeft(std::u32string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && IsWhiteSpace(s[i])) {
        ++i;
    }
    return std::u32string(s.substr(i));
}

std::u32string TrimRight(std::u32string_view s)
{
    std::size_t n = s.size();
    while (n > 0 && IsWhiteSpace(s[n - 1])) {
        --n;
    }
    return std::u32string(s.substr(0, n));
}

// Paragraphs of a cell text: "\r\n" counts as "\n"; an empty text is one
// empty paragraph and consecutive breaks give empty ones.
std::vector<std::u32string> SplitParagraphs(std::u32string_view text)
{
    std::vector<std::u32string> paragraphs(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') {
            continue;
        }
        if (text[i] == U'\n') {
            paragraphs.emplace_back();
        } else {
            paragraphs.back().push_back(text[i]);
        }
    }
    return paragraphs;
}

int Clamp(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

bool IsAscii(std::string_view text)
{
    for (unsigned char c : text) {
        if (c >= 0x80) {
            return false;
        }
    }
    return true;
}

} // namespace

// --- CharWidthTable ----------------------------------------------------------

bool CharWidthTable::Known(char32_t ch) const
{
    return ch < 256 ? lowKnown_[ch] : high_.contains(ch);
}

void CharWidthTable::Clear()
{
    low_.fill(0);
    lowKnown_.fill(false);
    high_.clear();
    runs_.Clear();
}

void CharWidthTable::Set(char32_t ch, int width)
{
    if (ch < 256) {
        low_[ch] = width;
        lowKnown_[ch] = true;
    } else {
        high_[ch] = width;
    }
}

int CharWidthTable::Width(char32_t ch) const
{
    if (ch < 256) {
        return low_[ch];
    }
    const auto it = high_.find(ch);
    return it == high_.end() ? 0 : it->second;
}

int CharWidthTable::Width(std::u32string_view text) const
{
    long long sum = 0;
    for (char32_t ch : text) {
        sum += Width(ch);
    }
    return Clamp(sum);
}

bool CharWidthTable::Load(DeviceContext& dc, const FontSpec& font, std::u32string_view text)
{
    return LoadChars(dc, font, text) &&
           (!ComplexText::NeedsShaping(text) ||
            runs_.Load(dc, font, text, [this](char32_t c) { return Width(c); }));
}

bool CharWidthTable::LoadChars(DeviceContext& dc, const FontSpec& font, std::u32string_view text)
{
    // This runs for every cell measured or drawn: code points below 256 are
    // told apart by a flag array rather than by searching what is missing
    // so far, and the table's buffers are kept from cell to cell.
    std::u32string& missing = missing_;
    std::vector<int>& widths = widths_;
    missing.clear();
    std::array<bool, 256> wanted{};
    auto want = [&](char32_t ch) {
        if (ch < 256) {
            if (!lowKnown_[ch] && !wanted[ch]) {
                wanted[ch] = true;
                missing.push_back(ch);
            }
        } else if (!high_.contains(ch) && missing.find(ch) == std::u32string::npos) {
            missing.push_back(ch);
        }
    };
    want(kHyphen);
    for (char32_t ch : text) {
        want(ch);
    }
    if (missing.empty()) {
        return true;
    }
    widths.assign(missing.size(), 0);
    if (!dc.GetLayoutCharWidths(font, missing, widths)) {
        return false;
    }
    for (std::size_t i = 0; i < missing.size(); ++i) {
        Set(missing[i], widths[i]);
    }
    return true;
}

// --- character classes -------------------------------------------------------

bool CellTextLayout::IsAlphanumeric(char32_t c)
{
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9');
}

bool CellTextLayout::IsWordChar(char32_t c)
{
    return IsAlphanumeric(c) || c >= 128;
}

bool CellTextLayout::IsAttachedPunctuation(char32_t c)
{
    switch (c) {
    case U'(': case U'{': case U'[': case U'"': case U')': case U'}': case U']':
    case U'.': case U',': case U';': case U':': case U'\'':
        return true;
    default:
        return false;
    }
}

bool CellTextLayout::IsBreakChar(char32_t c)
{
    // A full stop is attached to the word before it, but in file names it
    // is where the words of a name meet ("changelog.Debian.gz").
    return c == U'.' || (c < 128 && !IsAlphanumeric(c) && !IsAttachedPunctuation(c));
}

std::u32string_view CellTextLayout::FirstWord(std::u32string_view line)
{
    std::size_t end = 0;
    while (end < line.size() && !IsAlphanumeric(line[end])) {
        ++end;
    }
    if (end == line.size()) {
        return {};
    }
    ++end;
    auto continues = [](char32_t c) {
        switch (c) {
        case U'"': case U')': case U'}': case U']': case U'.': case U',': case U';': case U':':
        case U'\'':
            return true;
        default:
            return IsAlphanumeric(c) || c >= 128;
        }
    };
    while (end < line.size() && continues(line[end])) {
        ++end;
    }
    return line.substr(0, end);
}

// --- hyphenation -------------------------------------------------------------

bool CellTextLayout::HyphenationOn() const
{
    return words_ != nullptr && words_->Available();
}

bool CellTextLayout::Hyphenate(std::u32string_view word, int avail, const CharWidthTable& widths,
                               std::vector<std::u32string>& pieces) const
{
    pieces.clear();
    if (!HyphenationOn()) {
        return false;
    }
    // The core is the first run of word characters; what stands before it
    // (an opening bracket or quote) and after it (a comma, a full stop) goes
    // with the first and the last piece.
    std::size_t j = 0;
    while (j < word.size() && !IsWordChar(word[j])) {
        ++j;
    }
    std::size_t k = j;
    while (k < word.size() && IsWordChar(word[k])) {
        ++k;
    }
    if (j == k) {
        return false;
    }
    const std::string key = ToUpperAnsi(EncodeUtf8(word.substr(j, k - j)));
    const std::string* pattern = words_->FindPattern(key);
    if (!pattern) {
        return false;
    }

    // The pattern gives the break points; the characters come from the text
    // so that its case is kept.
    std::vector<std::u32string> split;
    std::u32string current;
    std::size_t t = j;
    for (char32_t pc : DecodeUtf8(*pattern)) {
        if (pc == kHyphen) {
            if (!current.empty()) {
                split.push_back(std::exchange(current, {}));
            }
        } else if (t < k) {
            current.push_back(word[t++]);
        }
    }
    if (!current.empty()) {
        split.push_back(std::move(current));
    }
    if (split.empty()) {
        return false;
    }
    split.back().append(word.substr(k));

    // Fill each line with as many pieces as fit together with a hyphen. A
    // first piece that does not fit on its own ends the fitting: the rest is
    // taken as it comes and the caller breaks it hard.
    const int hyphen = widths.Width(kHyphen);
    std::u32string acc(word.substr(0, j));
    std::u32string best;
    bool stop = false;
    for (std::size_t i = 0; i < split.size(); ++i) {
        acc += split[i];
        if (stop) {
            continue;
        }
        if (static_cast<long long>(widths.Width(acc)) + hyphen > avail) {
            if (best.empty()) {
                stop = true;
            } else {
                pieces.push_back(best + kHyphen);
                acc.clear();
                best.clear();
                --i; // the same piece again, on a fresh line
            }
        } else {
            best = acc;
        }
    }
    pieces.push_back(std::move(acc));
    return true;
}

// --- line breaking -----------------------------------------------------------

namespace {

// The whole text is one line: it does not start with a blank, holds no line
// break and, with word break, fits `avail`. `width` receives its width.
template <class Text>
bool OneLine(Text text, int avail, bool wordbreak, const CharWidthTable& widths, long long& width)
{
    if (text.empty() || IsWhiteSpace(static_cast<char32_t>(static_cast<std::make_unsigned_t<typename Text::value_type>>(text.front())))) {
        return false;
    }
    width = 0;
    for (auto ch : text) {
        const char32_t c = static_cast<std::make_unsigned_t<decltype(ch)>>(ch);
        const int cw = widths.Width(c);
        width += cw;
        if (c == U'\n' || cw < 0 || (wordbreak && width > avail)) {
            return false;
        }
    }
    return true;
}

// The width of a line as it is drawn: shaped, or the sum of its
// characters.
int LineWidth(std::u32string_view line, const CharWidthTable& widths)
{
    if (!ComplexText::NeedsShaping(line)) {
        return widths.Width(line);
    }
    return ShapedText::LineWidth(line, widths.Runs(), [&](char32_t c) { return widths.Width(c); });
}

// Line breaking of a text that needs shaping: paragraphs as always, each
// broken where the rules of its script allow (no hyphenation: the word
// list is of German words).
std::vector<std::u32string> BreakShapedLines(std::u32string_view text, int avail, bool wordbreak,
                                             const CharWidthTable& widths)
{
    std::vector<std::u32string> lines;
    for (const std::u32string& paragraph : SplitParagraphs(text)) {
        std::u32string trimmed = TrimLeft(paragraph);
        if (!wordbreak || trimmed.empty()) {
            lines.push_back(std::move(trimmed));
            continue;
        }
        for (std::u32string& line :
             ShapedText::BreakParagraph(trimmed, avail, widths.Runs(), [&](char32_t c) { return widths.Width(c); })) {
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

} // namespace

std::vector<std::u32string> CellTextLayout::BreakLines(std::u32string_view text, int avail,
                                                       bool wordbreak,
                                                       const CharWidthTable& widths) const
{
    if (ComplexText::NeedsShaping(text)) {
        return BreakShapedLines(text, avail, wordbreak, widths);
    }
    // Most cells are one paragraph that fits its column: that is its own
    // only line, as the walk below would find after copying it about.
    long long single = 0;
    if (OneLine(text, avail, wordbreak, widths, single)) {
        return {std::u32string(text)};
    }
    std::vector<std::u32string> lines = SplitParagraphs(text);
    for (std::size_t p = 0; p < lines.size(); ++p) {
        lines[p] = TrimLeft(lines[p]);
        if (!wordbreak) {
            continue;
        }
        const std::u32string line = lines[p];
        long long w = 0;
        std::size_t b = 0;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const char32_t c = line[i];
            if (w + widths.Width(c) <= avail) {
                w += widths.Width(c);
                if (IsBreakChar(c)) {
                    b = i + 1;
                }
                continue;
            }
            // A break character that does not fit goes to the next line and
            // the break falls before it; a blank that does not fit is where
            // the line ends.
            if (IsWhiteSpace(c)) {
                b = i + 1;
            } else if (IsBreakChar(c) && i > 0) {
                b = i;
            }
            auto hardBreak = [&] {
                // Not even the first character fits: it goes on a line of
                // its own all the same, for no character may be lost.
                const std::size_t cut = std::max<std::size_t>(i, 1);
                if (cut < line.size()) {
                    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(p) + 1, line.substr(cut));
                }
                lines[p] = TrimRight(std::u32string_view(line).substr(0, cut));
            };
            if (b > 0) {
                // Word wrap after the break character (a blank is trimmed
                // off, a full stop, hyphen, underscore or slash stays).
                std::u32string rest = TrimLeft(std::u32string_view(line).substr(b));
                lines[p] = TrimRight(std::u32string_view(line).substr(0, b));
                // Only trailing blanks overflowed: no empty line after them.
                if (!rest.empty()) {
                    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(p) + 1, std::move(rest));
                }
            } else if (!HyphenationOn()) {
                hardBreak();
            } else {
                const std::u32string_view word = FirstWord(line);
                std::vector<std::u32string> pieces;
                if (!word.empty() && Hyphenate(word, avail, widths, pieces) && pieces.size() >= 2) {
                    pieces.back().append(std::u32string_view(line).substr(word.size()));
                    lines[p] = pieces.front();
                    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(p) + 1, pieces.begin() + 1,
                                 pieces.end());
                } else {
                    hardBreak();
                }
            }
            break;
        }
    }
    return lines;
}

// --- measuring and drawing ---------------------------------------------------

std::u32string CellTextLayout::CodePoints(std::string_view text)
{
    // Most cell texts (paths, sizes, dates) are plain ASCII, whose bytes are
    // their code points in UTF-8 and in the Windows-1252 fallback alike.
    // Other texts may hold invisible format characters (a right-to-left
    // override in a file name): they are measured and drawn by name.
    for (unsigned char c : text) {
        if (c >= 0x80) {
            return ShowFormatCharacters(DecodeUtf8(text));
        }
    }
    return std::u32string(text.begin(), text.end());
}

FontSpec CellTextLayout::LayoutFont(const FontSpec& font, int fontSize)
{
    FontSpec layout = font;
    layout.height = fontSize;
    return layout;
}

int CellTextLayout::AvailableWidth(const Cell& cell) const
{
    return Clamp(std::max<long long>(0, static_cast<long long>(cell.columnWidth) - cell.border[0] - cell.border[2]));
}

int CellTextLayout::NaturalWidth(std::string_view text, const CharWidthTable& widths)
{
    if (!IsAscii(text)) {
        return NaturalWidth(CodePoints(text), widths);
    }
    long long width = 0;
    if (OneLine(text, 0, false, widths, width)) {
        return Clamp(width);
    }
    return NaturalWidth(CodePoints(text), widths);
}

int CellTextLayout::NaturalWidth(std::u32string_view text, const CharWidthTable& widths)
{
    if (ComplexText::NeedsShaping(text)) {
        int widest = 0;
        for (const std::u32string& paragraph : SplitParagraphs(text)) {
            widest = std::max(widest, LineWidth(TrimLeft(paragraph), widths));
        }
        return widest;
    }
    long long widest = 0;
    long long width = 0;
    bool leading = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == U'\n' || (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n')) {
            if (c == U'\n') {
                width = 0;
                leading = true;
            }
            continue;
        }
        if (leading && IsWhiteSpace(c)) {
            continue;
        }
        leading = false;
        width += widths.Width(c);
        widest = std::max(widest, width);
    }
    return Clamp(widest);
}

int CellTextLayout::WidestWord(std::string_view text, const CharWidthTable& widths)
{
    long long widest = 0;
    long long word = 0;
    auto take = [&](char32_t c) {
        if (IsBreakChar(c)) {
            word = 0;
        } else {
            word += widths.Width(c);
            widest = std::max(widest, word);
        }
    };
    if (IsAscii(text)) {
        for (unsigned char c : text) {
            take(c);
        }
        return Clamp(widest);
    }
    const std::u32string codePoints = CodePoints(text);
    if (ComplexText::NeedsShaping(codePoints)) {
        // Text that is shaped breaks between the pieces of its script.
        int shaped = 0;
        for (const std::u32string& paragraph : SplitParagraphs(codePoints)) {
            shaped = std::max(shaped, ShapedText::WidestPiece(TrimLeft(paragraph), widths.Runs(),
                                                              [&](char32_t c) { return widths.Width(c); }));
        }
        return shaped;
    }
    for (char32_t c : codePoints) {
        take(c);
    }
    return Clamp(widest);
}

namespace {

// A piece of a caption that a line may end after; `hyphenated` when it ends
// at a hyphenation point of the word list, where a line that ends after it
// shows a hyphen.
struct CaptionPiece {
    std::u32string text;
    bool hyphenated = false;
};

// `piece` split at the hyphenation points of the word list: the first run
// of word characters is looked up as hyphenation looks a word up; what
// stands before or after it stays with the first or the last part.
void AddSyllables(std::u32string piece, const HyphenationWords* words, std::vector<CaptionPiece>& pieces)
{
    std::size_t j = 0;
    while (j < piece.size() && !CellTextLayout::IsWordChar(piece[j])) {
        ++j;
    }
    std::size_t k = j;
    while (k < piece.size() && CellTextLayout::IsWordChar(piece[k])) {
        ++k;
    }
    const std::string* pattern = nullptr;
    if (words != nullptr && words->Available() && j < k) {
        pattern = words->FindPattern(ToUpperAnsi(EncodeUtf8(std::u32string_view(piece).substr(j, k - j))));
    }
    if (!pattern) {
        pieces.push_back({std::move(piece), false});
        return;
    }
    std::u32string current = piece.substr(0, j);
    std::size_t t = j;
    for (char32_t pc : DecodeUtf8(*pattern)) {
        if (pc == kHyphen) {
            if (t > j && t < k) {
                pieces.push_back({std::exchange(current, {}), true});
            }
        } else if (t < k) {
            current.push_back(piece[t++]);
        }
    }
    current.append(std::u32string_view(piece).substr(t));
    pieces.push_back({std::move(current), false});
}

// A caption in pieces that each end after a break character, at a
// hyphenation point of `words` (may be null) or at the end of a paragraph; a
// line break ends a paragraph and is no piece of its own.
std::vector<std::vector<CaptionPiece>> CaptionPieces(std::u32string_view text, const HyphenationWords* words)
{
    std::vector<std::vector<CaptionPiece>> paragraphs;
    for (std::u32string& paragraph : SplitParagraphs(text)) {
        std::vector<CaptionPiece>& pieces = paragraphs.emplace_back();
        std::u32string current;
        for (char32_t c : paragraph) {
            current.push_back(c);
            if (CellTextLayout::IsBreakChar(c)) {
                AddSyllables(std::exchange(current, {}), words, pieces);
            }
        }
        if (!current.empty()) {
            AddSyllables(std::move(current), words, pieces);
        }
    }
    return paragraphs;
}

std::u32string Trim(std::u32string_view s) { return TrimRight(TrimLeft(s)); }

// A caption line that ends after `last`: trimmed, with the hyphen of a
// hyphenation point.
std::u32string CaptionLine(std::u32string_view line, const CaptionPiece& last)
{
    std::u32string shown = Trim(line);
    if (last.hyphenated) {
        shown.push_back(kHyphen);
    }
    return shown;
}

} // namespace

std::vector<std::u32string> CellTextLayout::BreakCaption(std::u32string_view text, int avail, bool wordbreak,
                                                         const CharWidthTable& widths,
                                                         const HyphenationWords* words)
{
    std::vector<std::u32string> lines;
    for (const std::vector<CaptionPiece>& pieces : CaptionPieces(text, wordbreak ? words : nullptr)) {
        std::u32string line;
        const CaptionPiece* last = nullptr;
        for (const CaptionPiece& piece : pieces) {
            const std::u32string joined = line + piece.text;
            if (!wordbreak || last == nullptr || widths.Width(CaptionLine(joined, piece)) <= avail) {
                line = joined;
                last = &piece;
                continue;
            }
            lines.push_back(CaptionLine(line, *last));
            line = piece.text;
            last = &piece;
        }
        lines.push_back(last ? CaptionLine(line, *last) : Trim(line));
    }
    return lines;
}

int CellTextLayout::WidestCaptionWord(std::u32string_view text, const CharWidthTable& widths,
                                      const HyphenationWords* words)
{
    int widest = 0;
    for (const std::vector<CaptionPiece>& pieces : CaptionPieces(text, words)) {
        for (const CaptionPiece& piece : pieces) {
            widest = std::max(widest, widths.Width(CaptionLine(piece.text, piece)));
        }
    }
    return widest;
}

CellTextLayout::Result CellTextLayout::Load(DeviceContext& dc, const FontPtr& font, const Cell& cell,
                                            int requiredWidth, CharWidthTable& widths) const
{
    Result result;
    result.requiredWidth = requiredWidth;
    result.rowHeight = cell.rowHeight;
    if (font && widths.Load(dc, LayoutFont(font->Spec(), cell.fontSize), CodePoints(cell.text))) {
        result.laidOut = true;
    }
    return result;
}

CellTextLayout::Result CellTextLayout::Measure(DeviceContext& dc, const FontPtr& font,
                                               const Cell& cell, int requiredWidth) const
{
    CharWidthTable widths;
    const Result loaded = Load(dc, font, cell, requiredWidth, widths);
    return loaded.laidOut ? Measure(widths, cell, requiredWidth, true) : loaded;
}

CellTextLayout::Result CellTextLayout::MeasureExtent(DeviceContext& dc, const FontPtr& font,
                                                     const Cell& cell, int requiredWidth) const
{
    CharWidthTable widths;
    const Result loaded = Load(dc, font, cell, requiredWidth, widths);
    return loaded.laidOut ? Measure(widths, cell, requiredWidth, false) : loaded;
}

CellTextLayout::Result CellTextLayout::Measure(const CharWidthTable& widths, const Cell& cell,
                                               int requiredWidth, bool keepLines) const
{
    return Lay(widths, cell, requiredWidth, keepLines, nullptr);
}

CellTextLayout::Result CellTextLayout::Lay(const CharWidthTable& widths, const Cell& cell, int requiredWidth,
                                           bool keepLines, std::vector<std::u32string>* codeLines) const
{
    Result result;
    result.laidOut = true;
    result.requiredWidth = requiredWidth;
    const long long padding = static_cast<long long>(cell.border[0]) + cell.border[2];
    // Pagination measures every cell: a plain ASCII text on one line needs
    // neither its code points nor its lines built.
    long long single = 0;
    if (!keepLines && !codeLines && IsAscii(cell.text) && OneLine(cell.text, AvailableWidth(cell), cell.wordbreak, widths, single)) {
        result.requiredWidth = std::max(result.requiredWidth, Clamp(padding + single));
        result.rowHeight = std::max(cell.rowHeight,
                                    Clamp(static_cast<long long>(cell.fontSize) + cell.border[1] + cell.border[3]));
        return result;
    }
    const std::u32string text = CodePoints(cell.text);
    std::vector<std::u32string> lines = BreakLines(text, AvailableWidth(cell), cell.wordbreak, widths);
    for (const std::u32string& line : lines) {
        const int lw = LineWidth(line, widths);
        if (keepLines) {
            result.lines.push_back(EncodeUtf8(line));
            result.lineWidths.push_back(lw);
        }
        result.requiredWidth = std::max(result.requiredWidth, Clamp(padding + lw));
    }
    const long long total = static_cast<long long>(cell.fontSize) * static_cast<long long>(lines.size()) +
                            cell.border[1] + cell.border[3];
    result.rowHeight = std::max(cell.rowHeight, Clamp(total));
    if (codeLines) {
        *codeLines = std::move(lines);
    }
    return result;
}

CellTextLayout::Result CellTextLayout::Draw(DeviceContext& dc, const FontPtr& font, const Cell& cell,
                                            int requiredWidth, const Rect& inner) const
{
    CharWidthTable widths;
    const Result loaded = Load(dc, font, cell, requiredWidth, widths);
    return loaded.laidOut ? Draw(dc, font, widths, cell, requiredWidth, inner) : loaded;
}

CellTextLayout::Result CellTextLayout::Draw(DeviceContext& dc, const FontPtr& font, const CharWidthTable& widths,
                                            const Cell& cell, int requiredWidth, const Rect& inner) const
{
    std::vector<std::u32string> lines;
    Result result = Lay(widths, cell, requiredWidth, true, &lines);
    const Rect clip{inner.left - 1, inner.top - 1, inner.right + 1,
                    inner.bottom + settings_.ToDeviceY(cell.border[3]) + 1};
    ScopedClip clipped(dc, dc.LogicalToDevice(clip), /*intersect=*/true);
    ScopedFont selected(dc, font);
    const int space = AvailableWidth(cell);
    std::optional<bool> rightToLeftBase;
    std::vector<int> xs;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::u32string& line = lines[n];
        const int lw = result.lineWidths[n];
        long long offset = 0;
        if (cell.fontStyle & 0x10) {
            offset = (static_cast<long long>(space) - lw) / 2;
        } else if (cell.fontStyle & 0x20) {
            offset = static_cast<long long>(space) - lw;
        }
        if (line.empty()) {
            continue;
        }
        const long long y = static_cast<long long>(inner.top) +
                            settings_.ToDeviceY(Clamp(static_cast<long long>(cell.fontSize) * static_cast<long long>(n)));
        if (ComplexText::NeedsShaping(line)) {
            // The lines of a cell take the direction of its text, not each
            // its own.
            if (!rightToLeftBase) {
                rightToLeftBase = ComplexText::StartsRightToLeft(CodePoints(cell.text));
            }
            ShapedText::DrawLine(dc, LayoutFont(font->Spec(), cell.fontSize), settings_, line, *rightToLeftBase,
                                 space, cell.fontStyle, inner.left, Clamp(y));
            continue;
        }
        // Positions are laid out in layout units and each converted on its
        // own, so rounding to the device's pixels never adds up along a line.
        xs.clear();
        long long x = offset;
        for (char32_t ch : line) {
            xs.push_back(Clamp(static_cast<long long>(inner.left) + settings_.ToDeviceX(Clamp(x))));
            x += widths.Width(ch);
        }
        dc.PlaceChars(Clamp(y), line, xs);
    }
    return result;
}

} // namespace orvex
