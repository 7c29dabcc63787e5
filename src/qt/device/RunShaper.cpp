/*
 * Turns a run of characters and a wanted font into positioned glyphs, measured in ems so that one
 * result serves at whatever size it is drawn. Itemise cuts the run into pieces of one face each,
 * falling back to other families or to a label for characters the wanted face lacks. Shape then
 * passes each piece through HarfBuzz and lays the pieces side by side from left to right. Faces
 * and shaped runs are kept per thread, so the returned references and the pointers inside pieces
 * belong to the calling thread.
 */
#include "qt/device/RunShaper.h"

#include "qt/device/FontFallback.h"
#include "qt/device/ThreadOwned.h"

#include <hb.h>

#include <QByteArray>
#include <QChar>
#include <QString>

#include <algorithm>
#include <functional>
#include <map>
#include <tuple>
#include <unordered_map>

namespace orvex {

namespace {

/// A face with its HarfBuzz font, made from the same tables Qt draws with,
/// so that the glyph indexes of the one are the glyphs of the other.
struct HbFace {
    HbFace() = default;
    HbFace(const HbFace&) = delete;
    HbFace& operator=(const HbFace&) = delete;
    // `font` is still null when Qt found no valid face; HarfBuzz accepts null here. The body runs
    // before `face` is released, so the tables' source outlives the font that reads them.
    ~HbFace() { hb_font_destroy(font); }

    // Shared with the shaped runs that use it. On the heap, so the address of `raw` given to
    // HarfBuzz as table source stays put.
    std::shared_ptr<ShapedRun::Face> face;
    hb_font_t* font = nullptr;
    double upem = 1000;
    std::unordered_map<char32_t, bool> has;

    // Asks Qt once per character and remembers the answer. An invalid face has no characters at
    // all.
    bool Has(char32_t cp)
    {
        auto [it, added] = has.try_emplace(cp, false);
        if (added) {
            it->second = face->raw.isValid() && face->raw.supportsCharacter(static_cast<uint>(cp));
        }
        return it->second;
    }
};

// HarfBuzz's table callback. The tag's bytes are the name from the high end down: 0x636D6170 is
// "cmap". The blob points into the heap QByteArray, which therefore lives until HarfBuzz drops the
// blob; nullptr means the face has no such table.
hb_blob_t* TableOf(hb_face_t*, hb_tag_t tag, void* user)
{
    const auto* raw = static_cast<const QRawFont*>(user);
    const char name[4] = {static_cast<char>(tag >> 24), static_cast<char>(tag >> 16), static_cast<char>(tag >> 8),
                          static_cast<char>(tag)};
    auto* data = new QByteArray(raw->fontTable(name));
    if (data->isEmpty()) {
        delete data;
        return nullptr;
    }
    return hb_blob_create(data->constData(), static_cast<unsigned>(data->size()), HB_MEMORY_MODE_READONLY, data,
                          [](void* p) { delete static_cast<QByteArray*>(p); });
}

using FaceKey = std::tuple<std::string, int, bool>;

/// The faces of the calling thread.
std::map<FaceKey, HbFace>& ThreadFaces()
{
    return ThreadOwned<std::map<FaceKey, HbFace>>();
}

// Realises a face on first request. Map nodes do not move, so a reference stays good while further
// faces are added, which Itemise and its pieces rely on.
HbFace& FaceFor(const std::string& family, int weight, bool italic)
{
    auto [it, added] = ThreadFaces().try_emplace(FaceKey{family, weight, italic});
    HbFace& face = it->second;
    if (!added) {
        return face;
    }
    auto made = std::make_shared<ShapedRun::Face>();
    made->font = QFont(QString::fromStdString(family));
    made->font.setPixelSize(1000);
    made->font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 1, 1000)));
    made->font.setItalic(italic);
    made->font.setKerning(true);
    made->font.setHintingPreference(QFont::PreferNoHinting);
    // Keeps Qt from filling gaps with other families itself, since the fallback is chosen in
    // Itemise.
    made->font.setStyleStrategy(QFont::NoFontMerging);
    made->raw = QRawFont::fromFont(made->font);
    face.face = std::move(made);
    if (face.face->raw.isValid()) {
        hb_face_t* hbFace = hb_face_create_for_tables(TableOf, &face.face->raw, nullptr);
        face.upem = std::max(1u, hb_face_get_upem(hbFace));
        face.font = hb_font_create(hbFace);
        // The font holds its own reference to the face.
        hb_face_destroy(hbFace);
        // With the scale equal to the units per em, positions come back in font units; dividing by
        // `upem` gives ems, e.g. 1024 / 2048 = 0.5.
        hb_font_set_scale(face.font, static_cast<int>(face.upem), static_cast<int>(face.upem));
    }
    return face;
}

bool IsMark(char32_t c)
{
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), c)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_FORMAT:
        return true;
    default:
        return c == 0xFE0F || c == 0xFE0E;
    }
}

/// A piece of a run in one face: characters from `start` on, or a label.
struct Piece {
    HbFace* face = nullptr;
    std::u32string text;
    std::size_t start = 0; ///< offset in the run of its first character
    bool label = false;    ///< the label of one character no font has
};

// Splits the run in its logical order. With characters a, b, c where no font has b, the pieces are
// "a" from 0, the label of b from 1 and "c" from 2.
std::vector<Piece> Itemise(const FontSpec& wanted, std::u32string_view run)
{
    std::vector<Piece> pieces;
    HbFace& primary = FaceFor(wanted.face, wanted.weight, wanted.italic);
    // The wanted face goes first, then the fallback family, and that only if its realised face
    // really has the character.
    auto faceOf = [&](char32_t cp) -> HbFace* {
        if (primary.Has(cp)) {
            return &primary;
        }
        const std::string family = FontFallback::FamilyFor(wanted.face, cp);
        if (family.empty()) {
            return nullptr;
        }
        HbFace& fallback = FaceFor(family, wanted.weight, wanted.italic);
        return fallback.Has(cp) ? &fallback : nullptr;
    };
    for (std::size_t i = 0; i < run.size(); ++i) {
        const char32_t cp = run[i];
        HbFace* face = nullptr;
        // Marks and joiners stay in the face of their letter when it has
        // them, or the letter and its marks would be shaped apart.
        if (!pieces.empty() && !pieces.back().label && IsMark(cp) && pieces.back().face->Has(cp)) {
            face = pieces.back().face;
        } else if (cp == U' ' || cp == 0xA0) {
            // A space stays in the face before it, so words in a fallback face are not cut apart
            // at each space.
            face = pieces.empty() || pieces.back().label ? &primary : pieces.back().face;
        } else {
            face = faceOf(cp);
        }
        if (!face || !face->font) {
            FontFallback::Covered(cp);
            const std::u32string label = FontFallback::MissingLabel(cp);
            // The label's characters are shaped as a run of their own.
            for (std::size_t k = 0; k < label.size(); ++k) {
                HbFace* labelFace = faceOf(label[k]);
                if (!labelFace || !labelFace->font) {
                    continue;
                }
                // Comparing `start` keeps the labels of two neighbouring missing characters in
                // separate pieces, each tied to its own character.
                if (pieces.empty() || !pieces.back().label || pieces.back().face != labelFace ||
                    pieces.back().start != i) {
                    pieces.push_back({labelFace, {}, i, true});
                }
                pieces.back().text.push_back(label[k]);
            }
            continue;
        }
        if (pieces.empty() || pieces.back().label || pieces.back().face != face) {
            pieces.push_back({face, {}, i, false});
        }
        pieces.back().text.push_back(cp);
    }
    return pieces;
}

// What the shaping depends on. The em height is left out because results are in ems.
struct RunKey {
    std::string face;
    int weight = 0;
    bool italic = false;
    bool rightToLeft = false;
    std::u32string text;
    bool operator==(const RunKey&) const = default;
};

struct RunKeyHash {
    std::size_t operator()(const RunKey& k) const
    {
        return std::hash<std::u32string>()(k.text) ^ (std::hash<std::string>()(k.face) << 1) ^
               static_cast<std::size_t>(k.weight * 31 + k.italic * 7 + k.rightToLeft);
    }
};

} // namespace

// Looks at the wanted face alone, without the fallback.
bool RunShaper::FaceHas(const FontSpec& wanted, char32_t cp)
{
    return FaceFor(wanted.face, wanted.weight, wanted.italic).Has(cp);
}

// The reference points into the thread's cache and dies when that is emptied, which a later call
// on the same thread may do; copy what must last longer.
const ShapedRun& RunShaper::Shape(const FontSpec& wanted, std::u32string_view run, bool rightToLeft)
{
    // Measuring shapes every word of a list once and drawing shapes each
    // line again on every page drawn: both find them here.
    constexpr std::size_t kKept = 50000;
    auto& kept = ThreadOwned<std::unordered_map<RunKey, ShapedRun, RunKeyHash>>();
    RunKey key{wanted.face, wanted.weight, wanted.italic, rightToLeft, std::u32string(run)};
    if (const auto it = kept.find(key); it != kept.end()) {
        return it->second;
    }
    // Drops everything at once, including runs handed out earlier.
    if (kept.size() >= kKept) {
        kept.clear();
    }
    ShapedRun shaped;
    std::vector<Piece> pieces = Itemise(wanted, run);
    std::map<HbFace*, int> faceIndex;
    auto indexOf = [&](HbFace* face) {
        auto [at, added] = faceIndex.try_emplace(face, static_cast<int>(shaped.faces.size()));
        if (added) {
            shaped.faces.push_back(face->face);
        }
        return at->second;
    };
    // Records the characters one by one, unshaped, with nominal glyphs and advances. This has to
    // precede the reversal below to keep them in logical order; a label contributes its own
    // characters.
    for (const Piece& piece : pieces) {
        const int face = indexOf(piece.face);
        for (char32_t cp : piece.text) {
            hb_codepoint_t glyph = 0;
            hb_font_get_nominal_glyph(piece.face->font, cp, &glyph);
            const double advance = hb_font_get_glyph_h_advance(piece.face->font, glyph) / piece.face->upem;
            const QChar::Direction direction = QChar::direction(static_cast<char32_t>(cp));
            shaped.chars.push_back({face, glyph, advance, cp == U' ' || cp == U'\t' || cp == 0xA0,
                                    direction == QChar::DirR || direction == QChar::DirAL});
        }
    }
    if (rightToLeft) {
        // The first piece of a right-to-left run is its rightmost.
        std::reverse(pieces.begin(), pieces.end());
    }
    struct Buffer {
        hb_buffer_t* buffer = hb_buffer_create();
        ~Buffer() { hb_buffer_destroy(buffer); }
    };
    // One buffer per thread, reused to save an allocation per piece; hence the clearing before
    // each use.
    thread_local Buffer shaping;
    hb_buffer_t* buffer = shaping.buffer;
    double x = 0;
    for (const Piece& piece : pieces) {
        const int face = indexOf(piece.face);
        hb_buffer_clear_contents(buffer);
        hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(piece.text.data()),
                            static_cast<int>(piece.text.size()), 0, static_cast<int>(piece.text.size()));
        hb_buffer_guess_segment_properties(buffer);
        // The caller decides the direction, as digits or punctuation alone would not reveal it.
        // Labels read left to right even inside a right-to-left run.
        hb_buffer_set_direction(buffer, rightToLeft && !piece.label ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_shape(piece.face->font, buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
        const double em = piece.face->upem;
        for (unsigned g = 0; g < count; ++g) {
            ShapedRun::Glyph glyph;
            glyph.face = face;
            glyph.index = infos[g].codepoint;
            // Offsets move only this glyph, not the pen. At x = 1.5, an offset of -512 in 2048
            // units puts a mark at 1.25, and with zero advance the next glyph still starts at 1.5.
            // HarfBuzz returns right-to-left glyphs in visual order too, so x simply grows.
            glyph.x = x + positions[g].x_offset / em;
            glyph.y = positions[g].y_offset / em;
            // HarfBuzz counts clusters from the piece's first character: cluster 2 in a piece
            // starting at 3 becomes 5. Glyphs of a label all point at the character it replaces.
            glyph.cluster = piece.label ? piece.start : piece.start + infos[g].cluster;
            shaped.glyphs.push_back(glyph);
            x += positions[g].x_advance / em;
        }
    }
    shaped.advance = x;
    return kept.emplace(std::move(key), std::move(shaped)).first->second;
}

} // namespace orvex
