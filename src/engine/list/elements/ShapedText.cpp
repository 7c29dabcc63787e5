/*
 * Measures, breaks and draws text whose characters cannot simply be set side by side.
 * RunWidthTable::Load is called first: it cuts the text into paragraphs and pieces and stores
 * their widths. LineWidth, WidestPiece and BreakParagraph then work from that table without the
 * device, and fall back on character widths for pieces it does not hold. DrawLine does not use the
 * table; it measures the visual runs of one finished line afresh and places them.
 */
#include "list/elements/ShapedText.h"

#include "list/elements/ComplexText.h"
#include "list/settings/Papersettings.h"

#include <algorithm>
#include <climits>

namespace orvex {

namespace {

// Only these ASCII blanks are trimmed; a no-break space, for instance, stays part of its piece and
// counts towards its core.
bool IsBlank(char32_t c)
{
    return c == U' ' || c == U'\t' || c == U'\r' || c == U'\n' || c == U'\v' || c == U'\f';
}

std::u32string_view TrimRight(std::u32string_view s)
{
    while (!s.empty() && IsBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

std::u32string_view TrimLeft(std::u32string_view s)
{
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
    return s;
}

int Clamp(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

/// The pieces of `text`: from one break opportunity to the next.
std::vector<std::u32string_view> Pieces(std::u32string_view text)
{
    // The pieces are views into the text, which must outlive them, and joined in order they give
    // it back whole: a break at 3 in "ab cd" yields "ab " and "cd".
    std::vector<std::u32string_view> pieces;
    std::size_t from = 0;
    for (std::size_t at : ComplexText::LineBreaks(text)) {
        pieces.push_back(text.substr(from, at - from));
        from = at;
    }
    if (from < text.size()) {
        pieces.push_back(text.substr(from));
    }
    return pieces;
}

long long CharsWidth(std::u32string_view text, const ShapedText::CharWidth& charWidth)
{
    long long width = 0;
    for (char32_t c : text) {
        width += charWidth(c);
    }
    return width;
}

/// A piece's width: its shaped core and its trailing blanks.
long long PieceWidth(std::u32string_view piece, const RunWidthTable& runs, const ShapedText::CharWidth& charWidth,
                     long long& core)
{
    // The core is reported apart because blanks count only when more text follows on the line. A
    // core of 40 with two blanks of 5 returns 50 and sets core to 40.
    const std::u32string_view trimmed = TrimRight(piece);
    const int known = runs.Find(trimmed);
    core = known >= 0 ? known : CharsWidth(trimmed, charWidth);
    return core + CharsWidth(piece.substr(trimmed.size()), charWidth);
}

} // namespace

// Adds to what is already stored. The keys hold the text but not the font, so the table must be
// cleared before it is loaded for another font. On failure the pieces measured so far stay, while
// the unfinished paragraph is not recorded.
bool RunWidthTable::Load(DeviceContext& dc, const FontSpec& font, std::u32string_view text,
                         const CharWidthFunction& charWidth)
{
    std::size_t from = 0;
    while (from <= text.size()) {
        std::size_t end = text.find(U'\n', from);
        if (end == std::u32string_view::npos) {
            end = text.size();
        }
        // FindParagraph matches the exact text, so lookups must use the same form: leading blanks
        // and one final carriage return removed, other trailing blanks kept.
        std::u32string_view paragraph = TrimLeft(text.substr(from, end - from));
        if (!paragraph.empty() && paragraph.back() == U'\r') {
            paragraph.remove_suffix(1);
        }
        // Advanced before the test below, so that skipping a paragraph cannot repeat it. After the
        // last paragraph it passes text.size() and ends the loop.
        from = end + 1;
        if (paragraph.empty() || FindParagraph(paragraph) >= 0) {
            continue;
        }
        // The paragraph on one line, as LineWidth adds it up: every piece
        // with its trailing blanks, the last without.
        long long line = 0;
        const std::vector<std::u32string_view> pieces = Pieces(paragraph);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const std::u32string_view core = TrimRight(pieces[i]);
            int width = Find(core);
            if (width < 0 && !core.empty()) {
                // A number or a Latin word between Arabic ones is as wide as
                // its characters, as it would be on the per-character path.
                if (!ComplexText::NeedsShaping(core)) {
                    width = Clamp(CharsWidth(core, charWidth));
                } else if (!dc.GetLayoutRunWidth(font, core, ComplexText::StartsRightToLeft(core), width)) {
                    return false;
                }
                widths_.emplace(std::u32string(core), width);
            }
            // A piece of blanks alone has an empty core, is never stored and keeps the width -1,
            // which must count as 0.
            line += std::max(width, 0);
            if (i + 1 < pieces.size()) {
                line += CharsWidth(pieces[i].substr(core.size()), charWidth);
            }
        }
        paragraphs_.emplace(std::u32string(paragraph), Clamp(line));
    }
    return true;
}

int RunWidthTable::FindParagraph(std::u32string_view paragraph) const
{
    // Spares building a string key when there is nothing to find.
    if (paragraphs_.empty()) {
        return -1;
    }
    const auto it = paragraphs_.find(std::u32string(paragraph));
    return it == paragraphs_.end() ? -1 : it->second;
}

int RunWidthTable::Find(std::u32string_view piece) const
{
    if (widths_.empty()) {
        return -1;
    }
    const auto it = widths_.find(std::u32string(piece));
    return it == widths_.end() ? -1 : it->second;
}

int ShapedText::LineWidth(std::u32string_view line, const RunWidthTable& runs, const CharWidth& charWidth)
{
    // Gives the same sum as the loop below, since Load added up the paragraph by the same rule.
    if (const int whole = runs.FindParagraph(line); whole >= 0) {
        return whole;
    }
    long long width = 0;
    long long core = 0;
    const std::vector<std::u32string_view> pieces = Pieces(line);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const long long whole = PieceWidth(pieces[i], runs, charWidth, core);
        // Blanks at the end of the line do not count: pieces of 40 and 30, each with a blank of 5,
        // make 75.
        width += i + 1 == pieces.size() ? core : whole;
    }
    return Clamp(width);
}

int ShapedText::WidestPiece(std::u32string_view paragraph, const RunWidthTable& runs, const CharWidth& charWidth)
{
    long long widest = 0;
    long long core = 0;
    for (std::u32string_view piece : Pieces(paragraph)) {
        PieceWidth(piece, runs, charWidth, core);
        widest = std::max(widest, core);
    }
    return Clamp(widest);
}

std::vector<std::u32string> ShapedText::BreakParagraph(std::u32string_view paragraph, int avail,
                                                       const RunWidthTable& runs, const CharWidth& charWidth)
{
    std::vector<std::u32string> lines;
    // The stored width leaves out the trailing blanks, so the text is trimmed to match.
    if (const int whole = runs.FindParagraph(paragraph); whole >= 0 && whole <= avail) {
        lines.emplace_back(TrimRight(paragraph));
        return lines;
    }
    std::u32string line;
    long long width = 0;
    auto finish = [&] {
        lines.emplace_back(TrimRight(line));
        line.clear();
        width = 0;
    };
    for (std::u32string_view piece : Pieces(paragraph)) {
        long long core = 0;
        const long long whole = PieceWidth(piece, runs, charWidth, core);
        // Only the core must fit; its blanks may hang over, as they are dropped if the line ends
        // there. With avail 100 and 60 used, a core of 40 still fits, and its blank of 5 brings
        // width to 105, which sends the next piece to a new line.
        if (!line.empty() && width + core > avail) {
            finish();
        }
        if (line.empty() && core > avail) {
            // Too long for a line of its own: cut between grapheme
            // clusters, as many to a line as fit, one at the least.
            const std::u32string_view word = TrimRight(piece);
            std::size_t from = 0;
            std::vector<std::size_t> ends = ComplexText::ClusterBoundaries(word);
            ends.push_back(word.size());
            std::size_t last = 0;
            for (std::size_t end : ends) {
                const std::u32string_view candidate = word.substr(from, end - from);
                const int known = runs.Find(candidate);
                const long long w = known >= 0 ? known : CharsWidth(candidate, charWidth);
                // The test last > from keeps a single cluster that is too wide on a line of its
                // own instead of cutting an empty one. With three clusters of 30 and avail 70, the
                // third makes 90, so the first two become a line and the third is left over.
                if (w > avail && last > from) {
                    lines.emplace_back(word.substr(from, last - from));
                    from = last;
                }
                last = end;
            }
            // The rest of the word, with its blanks, stays open as the current line, so following
            // pieces can still join it.
            line = std::u32string(piece.substr(from));
            const int known = runs.Find(TrimRight(line));
            width = (known >= 0 ? known : CharsWidth(TrimRight(line), charWidth)) +
                    CharsWidth(std::u32string_view(line).substr(TrimRight(line).size()), charWidth);
            continue;
        }
        line += piece;
        width += whole;
    }
    // An empty paragraph still yields one empty line.
    if (!line.empty() || lines.empty()) {
        finish();
    }
    return lines;
}

void ShapedText::DrawLine(DeviceContext& dc, const FontSpec& layoutFont, const Papersettings& settings,
                          std::u32string_view line, bool rightToLeftBase, int space, int fontStyle, int left,
                          int top)
{
    struct Placed {
        ComplexText::Run run;
        int width = 0;
    };
    // All runs are measured before the first is drawn, because alignment needs the total; if the
    // device fails on one, nothing of the line appears.
    std::vector<Placed> placed;
    long long total = 0;
    for (const ComplexText::Run& run : ComplexText::VisualRuns(line, rightToLeftBase)) {
        int width = 0;
        if (!dc.GetLayoutRunWidth(layoutFont, line.substr(run.start, run.length), run.rightToLeft, width)) {
            return;
        }
        placed.push_back({run, width});
        total += width;
    }
    long long x = 0;
    // Centring wins when both bits are set. For a space of 200 and a total of 140, x is 30 centred
    // and 60 on the right; a line wider than the space gets a negative x and starts left of it.
    if (fontStyle & 0x10) {
        x = (static_cast<long long>(space) - total) / 2;
    } else if (fontStyle & 0x20) {
        x = static_cast<long long>(space) - total;
    }
    // The text layer holds the runs in their logical order from the left
    // end of the line.
    std::vector<long long> textAt(placed.size());
    std::vector<std::size_t> logical(placed.size());
    for (std::size_t i = 0; i < placed.size(); ++i) {
        logical[i] = i;
    }
    std::sort(logical.begin(), logical.end(),
              [&](std::size_t a, std::size_t b) { return placed[a].run.start < placed[b].run.start; });
    long long textX = x;
    for (std::size_t i : logical) {
        // Stored under the run's visual index, which the drawing loop uses. If a run starting at 5
        // with width 30 stands visually before one starting at 0 with width 50, they are drawn at
        // x and x + 30, but their text positions are x + 50 and x.
        textAt[i] = textX;
        textX += placed[i].width;
    }
    // Each run's ends are converted on their own, as the characters of the
    // per-character path are, so runs meet without gaps on every device.
    auto device = [&](long long layoutX) {
        return Clamp(static_cast<long long>(left) + settings.ToDeviceX(Clamp(layoutX)));
    };
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const Placed& p = placed[i];
        const int from = device(x);
        // The width is the difference of two converted ends, not a converted width, so this run
        // ends exactly where the next one begins.
        dc.DrawRun(from, top, device(x + p.width) - from, line.substr(p.run.start, p.run.length), p.run.rightToLeft,
                   device(textAt[i]));
        x += p.width;
    }
}

} // namespace orvex
