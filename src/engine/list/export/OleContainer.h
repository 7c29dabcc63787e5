#pragma once

#include "list/export/ByteSink.h"
#include "platform/Failure.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace orvex {

class SafeFileWriter;

/// Makes the bytes of one stream: called once with the output that takes
/// them, in pieces of any size, as they are made. False when it stopped
/// early because the output refused a piece.
using OleStreamWriter = std::function<bool(const ByteSink::Output& output)>;

/// Writes an OLE2 compound document that holds one stream, the container of
/// .xls files, into `file`, which is open and is not committed here. The
/// stream goes into the file as `writeStream` makes it; only the
/// container's own tables are held in memory. A fault, of the file or of
/// the document, is the file's failure (SafeFileWriter::Failure) and keeps
/// it from committing.
void WriteOleContainer(SafeFileWriter& file, std::string_view streamName, const OleStreamWriter& writeStream);

/// The same document in memory: the bytes of a compound document that holds
/// `stream`, in `document` (empty when it fails).
Failure BuildOleContainer(std::string_view streamName, const std::vector<std::uint8_t>& stream,
                          std::vector<std::uint8_t>& document);

} // namespace orvex
