#pragma once

#include <string>

namespace orvex {

class Notifier;

class ScriptList;

/// A list archive carries a whole list in one file: its layout file, its
/// row table (captions, rows, row colours) and the state of its columns.
///
/// The file, all integers 32-bit little-endian and texts without terminator:
/// the marker "[LISTARCHIVE]", a reserved integer, the visibility text and
/// the column order text (each a signed length, then that many characters;
/// a length of 0 or less is an empty text), the size H of the size block
/// (12 or more), the layout size S1 and the data size S2, H - 12 bytes of
/// extension, S1 bytes of layout file and S2 bytes of row table.
///
/// Archives are read, never written.

/// True when the file's first 13 bytes are exactly "[LISTARCHIVE]"; false
/// when it cannot be opened, is shorter or begins otherwise.
bool IsListArchive(const std::string& path);

/// Loads a list archive into `document`: the layout part through the
/// document's LoadFile (a layout part that is an archive again loads the
/// same way, one level deeper, up to kMaxArchiveNesting archives deep), the
/// row table through the list body's ImportRows, then the column order and
/// visibility texts (texts of the wrong length are ignored). Both parts pass
/// through temporary files with the prefix "LST" in `tempFolder`, which are
/// removed again on every way out. `depth` counts the archives this one
/// lies in.
///
/// Returns 0; -1 when the archive cannot be opened or read or a temporary
/// file cannot be written (the last two with a message); otherwise the code
/// of LoadFile or ImportRows, which have told the user why. An archive that
/// ends early gives its loaders what it holds. Its parts pass through
/// `tempFolder`; messages and traces go to `notifier`.
int LoadListArchive(ScriptList& document, const std::string& path, const std::string& tempFolder, Notifier& notifier,
                    int depth = 0);

/// Archives in the layout part of archives deeper than this are refused
/// with result 2: every level copies the rest of the file once more.
inline constexpr int kMaxArchiveNesting = 8;

} // namespace orvex
