/*
 * Maps finished PDF files into memory, has qpdf parse them, and copies their pages into one new
 * document that is streamed to a SafeFileWriter. Each part must have been read successfully before
 * the join. The parts must outlive the final write, because their stream data is fetched from the
 * mappings only then. Helpers and qpdf report errors by throwing, and the two public operations
 * turn those exceptions into a Failure.
 */
#include "qt/print/PdfJoin.h"

// qpdf 11 warns unless told that this code uses no PointerHolder.
#define POINTERHOLDER_TRANSITION 4

#include "platform/SafeFileWriter.h"

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <stdexcept>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvex {

namespace {

/// The end of qpdf's output: the safe writer's temporary file, so the
/// joined document takes its target's place only when it is whole.
class SafeFilePipeline : public Pipeline {
public:
    SafeFilePipeline(SafeFileWriter& writer, const std::function<bool()>& stopped)
        : Pipeline("orvex safe file", nullptr), writer_(writer), stopped_(stopped)
    {
    }
    void write(unsigned char const* data, size_t length) override
    {
        // The function returns nothing, so an exception is the way to break off qpdf in the middle
        // of its output; JoinPdfParts catches it.
        if (stopped_ && stopped_())
            throw std::runtime_error("angehalten");
        if (length > 0 && !writer_.Write(data, length))
            throw std::runtime_error("nicht geschrieben");
    }
    void finish() override {}

private:
    SafeFileWriter& writer_;
    const std::function<bool()>& stopped_;
};

/// A file mapped into memory for qpdf to read: qpdf reads object by
/// object, and through a file each object costs a seek and a read.
class MappedFile {
public:
    explicit MappedFile(const std::string& path)
    {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            throw std::runtime_error("nicht zu öffnen");
        struct stat status {};
        // A mapping of length zero is an error, so an empty file is not mapped; data_ then stays
        // null and the constructor throws below.
        if (fstat(fd, &status) == 0 && status.st_size > 0) {
            size_ = static_cast<std::size_t>(status.st_size);
            void* data = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
            data_ = data == MAP_FAILED ? nullptr : data;
        }
        // The mapping stays valid without the descriptor, and closing before the check covers the
        // failure path too.
        close(fd);
        if (!data_)
            throw std::runtime_error("leer oder nicht zu lesen");
    }
    // Runs only for an object whose constructor finished, so data_ is a real mapping here.
    ~MappedFile() { munmap(data_, size_); }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const char* Data() const { return static_cast<const char*>(data_); }
    std::size_t Size() const { return size_; }

private:
    void* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace

struct PdfPart::Data {
    explicit Data(const std::string& path) : file(path) {}
    // The file goes after the document, which reads from it to the end:
    // stream data is copied only when the joined file is written.
    MappedFile file;
    // Members are destroyed in reverse order of declaration, so this must stay below file.
    QPDF pdf;
};

// Defaulted here, not in the header, because unique_ptr needs the complete Data to destroy it.
PdfPart::PdfPart() = default;
PdfPart::~PdfPart() = default;
PdfPart::PdfPart(PdfPart&&) noexcept = default;
PdfPart& PdfPart::operator=(PdfPart&&) noexcept = default;

bool PdfPart::IsRead() const { return data_ != nullptr; }

Failure PdfPart::Read(const std::string& path)
{
    // Dropping the old data first means that a failed second read leaves the part unread, not
    // holding the previous file.
    data_.reset();
    try {
        auto data = std::make_unique<Data>(path);
        data->pdf.setSuppressWarnings(true);
        // A damaged file raises an error instead of being rebuilt by guesswork.
        data->pdf.setAttemptRecovery(false);
        data->pdf.processMemoryFile(path.c_str(), data->file.Data(), data->file.Size());
        data->pdf.getAllObjects();
        // Pages may inherit resources or a media box from their parent nodes; set on the page
        // itself, these go along when it is copied.
        data->pdf.pushInheritedAttributesToPage();
        data_ = std::move(data);
    } catch (const std::exception& error) {
        return "Der Teil " + path + " ist keine lesbare PDF-Datei (" + error.what() + ").";
    }
    return std::nullopt;
}

Failure JoinPdfParts(std::vector<PdfPart>& parts, SafeFileWriter& writer, const std::function<bool()>& stopped)
{
    const auto cannotJoin = [&](const std::string& why) {
        return "Die Teile der PDF-Datei " + writer.Target() + " konnten nicht zusammengefügt werden: " + why;
    };
    if (parts.empty())
        return cannotJoin("es gibt keine Teile.");
    for (const PdfPart& part : parts)
        if (!part.IsRead())
            return cannotJoin("ein Teil wurde nicht gelesen.");
    try {
        QPDF joined;
        joined.emptyPDF();
        QPDFPageDocumentHelper pages(joined);
        // Appends each page at the end: with parts of 8 and 9 pages, the second part's first page
        // becomes page 9.
        for (PdfPart& part : parts)
            for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(part.data_->pdf).getAllPages())
                pages.addPage(page, false);
        QPDF& first = parts.front().data_->pdf;
        // copyForeignObject accepts only indirect objects, hence the extra test; a stream, as
        // below, is always indirect.
        if (QPDFObjectHandle info = first.getTrailer().getKey("/Info"); info.isDictionary() && info.isIndirect())
            joined.getTrailer().replaceKey("/Info", joined.copyForeignObject(info));
        if (QPDFObjectHandle metadata = first.getRoot().getKey("/Metadata"); metadata.isStream())
            joined.getRoot().replaceKey("/Metadata", joined.copyForeignObject(metadata));

        SafeFilePipeline output(writer, stopped);
        QPDFWriter out(joined);
        out.setOutputPipeline(&output);
        out.setMinimumPDFVersion(first.getPDFVersion());
        out.setCompressStreams(false);
        out.setDecodeLevel(qpdf_dl_none);
        out.setObjectStreamMode(qpdf_o_disable);
        out.write();
    } catch (const std::exception& error) {
        // When the writer failed, its own message names the cause better than the exception that
        // stopped qpdf.
        if (!writer.Ok())
            return writer.Failure()->message;
        return cannotJoin(error.what());
    }
    if (!writer.Ok())
        return writer.Failure()->message;
    return std::nullopt;
}

} // namespace orvex
