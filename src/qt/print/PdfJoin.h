#pragma once

#include "platform/Failure.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvex {

class SafeFileWriter;

/// One PDF file read for joining: mapped into memory and parsed by qpdf,
/// every object resolved. Reading takes the larger part of a join, and
/// several parts may be read at once, each on a thread of its own; the
/// join itself then only copies and writes.
class PdfPart {
public:
    PdfPart();
    ~PdfPart();
    PdfPart(PdfPart&&) noexcept;
    PdfPart& operator=(PdfPart&&) noexcept;

    /// Reads the PDF file at `path`, which must stay unchanged until the
    /// part is destroyed. Fails, with the reason, when qpdf cannot read it.
    Failure Read(const std::string& path);
    /// Whether Read succeeded.
    bool IsRead() const;

private:
    friend Failure JoinPdfParts(std::vector<PdfPart>& parts, SafeFileWriter& writer,
                                const std::function<bool()>& stopped);
    struct Data;
    std::unique_ptr<Data> data_;
};

/// Joins the parts, each read, in their order into one document written
/// through `writer` (open; the caller commits it): their pages one after
/// the other, and the document information (title, creator, producer,
/// dates) and the XMP metadata of the first part. The streams are copied as
/// they are, neither decoded nor compressed again. Fails, with the German
/// reason, when there is no part, one was not read, or the writer fails.
/// `stopped`, when given, is asked before every write to the file: true
/// ends the join there, as a failure.
Failure JoinPdfParts(std::vector<PdfPart>& parts, SafeFileWriter& writer, const std::function<bool()>& stopped = {});

} // namespace orvex
