/*
 * Builds a second copy of a font face in memory, registers it with Qt under a changed family name
 * and hands it out as a raw font at the size asked for. The copy is put together table by table
 * from what the raw font returns, its name table edited on the way. Family names are shared by the
 * process under a mutex, while the raw fonts realised from them belong to the calling thread. A
 * failure at any step ends in an invalid raw font, which is kept like a result.
 */
#include "qt/device/GlyphOnlyFace.h"

#include "qt/device/ThreadOwned.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QList>
#include <QPair>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>

namespace orvex {

namespace {

// Numbers in an sfnt file are stored high byte first, whatever the machine's own order: 0x1234
// becomes 0x12, 0x34.
void Put16(QByteArray& bytes, qsizetype at, quint16 v)
{
    bytes[at] = static_cast<char>(v >> 8);
    bytes[at + 1] = static_cast<char>(v);
}

void Put32(QByteArray& bytes, qsizetype at, quint32 v)
{
    Put16(bytes, at, static_cast<quint16>(v >> 16));
    Put16(bytes, at + 2, static_cast<quint16>(v));
}

quint16 Get16(const QByteArray& bytes, qsizetype at)
{
    // The casts to uchar keep a byte of 0x80 or more from being sign-extended where char is
    // signed.
    return static_cast<quint16>((static_cast<uchar>(bytes[at]) << 8) | static_cast<uchar>(bytes[at + 1]));
}

// The family names of the copy begin with "~" in place of their first
// letter: the same length, so the name table keeps its offsets.
bool RenameFamily(QByteArray& name)
{
    if (name.size() < 6) {
        return false;
    }
    const quint16 count = Get16(name, 2);
    const quint16 storage = Get16(name, 4);
    bool renamed = false;
    for (quint16 i = 0; i < count; ++i) {
        const qsizetype record = 6 + 12 * static_cast<qsizetype>(i);
        if (record + 12 > name.size()) {
            return false;
        }
        const quint16 platform = Get16(name, record);
        const quint16 id = Get16(name, record + 6);
        const quint16 length = Get16(name, record + 8);
        const qsizetype at = storage + Get16(name, record + 10);
        if (length < 2 || at + length > name.size() || !(id == 1 || id == 4 || id == 6 || id == 16 || id == 21)) {
            continue;
        }
        // These platforms store two-byte characters, high byte first, so the new letter takes two
        // bytes; elsewhere it takes one.
        if (platform == 0 || platform == 3) {
            name[at] = 0;
            name[at + 1] = '~';
        } else {
            name[at] = '~';
        }
        renamed = true;
    }
    return renamed;
}

/// The face's tables without "cmap" and with a "post" table that names no
/// glyph, as an sfnt file.
QByteArray CopyWithoutCharacters(const QRawFont& face)
{
    static const char* const kTags[] = {"head", "hhea", "hmtx", "maxp", "name", "OS/2", "post", "glyf", "loca",
                                        "CFF ", "CFF2", "cvt ", "fpgm", "prep", "gasp", "GDEF", "GSUB", "GPOS",
                                        "vhea", "vmtx", "fvar", "gvar", "avar", "HVAR", "STAT"};
    QList<QPair<QByteArray, QByteArray>> tables;
    for (const char* tag : kTags) {
        QByteArray data = face.fontTable(tag);
        if (data.isEmpty()) {
            continue;
        }
        if (std::strcmp(tag, "name") == 0 && !RenameFamily(data)) {
            return {};
        }
        if (std::strcmp(tag, "post") == 0 && data.size() >= 32) {
            data.truncate(32);
            Put32(data, 0, 0x00030000);
        }
        tables.append({QByteArray(tag, 4), data});
    }
    // A missing name table skips the renaming above, so it has to be caught here.
    if (!face.fontTable("name").size() || !face.fontTable("head").size()) {
        return {};
    }
    const qsizetype count = tables.size();
    QByteArray file(12 + 16 * count, '\0');
    Put32(file, 0, face.fontTable("glyf").isEmpty() ? 0x4F54544F : 0x00010000);
    Put16(file, 4, static_cast<quint16>(count));
    for (qsizetype i = 0; i < count; ++i) {
        // Each table starts at a multiple of four, while its recorded length leaves the padding
        // out. With two tables the directory ends at 44; a first table of 54 bytes ends at 98 and
        // the second starts at 100.
        while (file.size() % 4) {
            file.append('\0');
        }
        const qsizetype record = 12 + 16 * i;
        std::memcpy(file.data() + record, tables[i].first.constData(), 4);
        Put32(file, record + 8, static_cast<quint32>(file.size()));
        Put32(file, record + 12, static_cast<quint32>(tables[i].second.size()));
        file.append(tables[i].second);
    }
    while (file.size() % 4) {
        file.append('\0');
    }
    return file;
}

using Key = std::tuple<QString, int, bool>;

} // namespace

QRawFont GlyphOnlyFace::For(const QFont& font, const QRawFont& face, qreal pixelSize)
{
    const Key key{font.family(), font.weight(), font.italic()};
    auto& realised = ThreadOwned<std::map<std::pair<Key, qreal>, QRawFont>>();
    if (const auto it = realised.find({key, pixelSize}); it != realised.end()) {
        return it->second;
    }
    QString family;
    {
        // Registered once per process: the font database is the process's.
        static std::mutex mutex;
        static auto* families = new std::map<Key, QString>;
        // Held while the copy is made and registered, so threads asking for the same face at once
        // register it only once. An empty name records a failure and stops further attempts.
        const std::lock_guard lock(mutex);
        auto [it, added] = families->try_emplace(key);
        if (added) {
            const QByteArray copy = CopyWithoutCharacters(face);
            const int id = copy.isEmpty() ? -1 : QFontDatabase::addApplicationFontFromData(copy);
            it->second = id < 0 ? QString() : QFontDatabase::applicationFontFamilies(id).value(0);
        }
        family = it->second;
    }
    // Emptied before the insertion below, so the new entry's iterator stays valid. The registered
    // families remain, and a dropped size is simply realised again.
    if (realised.size() >= 256) {
        realised.clear(); // sizes of earlier zooms
    }
    auto [it, added] = realised.try_emplace({key, pixelSize});
    if (added && !family.isEmpty()) {
        QFont copy(family);
        // QFont takes whole pixels only; the raw font is set to the exact size afterwards. For
        // 12.4 the font is made at 12 and then set to 12.4.
        copy.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
        copy.setWeight(font.weight());
        copy.setItalic(font.italic());
        copy.setHintingPreference(QFont::PreferNoHinting);
        copy.setStyleStrategy(QFont::NoFontMerging);
        it->second = QRawFont::fromFont(copy);
        it->second.setPixelSize(pixelSize);
        // Qt may answer with a different family, in which the caller's glyph indexes would mean
        // other glyphs. An invalid font makes DrawRun use the source face instead.
        if (it->second.familyName() != family) {
            it->second = QRawFont();
        }
    }
    return it->second;
}

} // namespace orvex
