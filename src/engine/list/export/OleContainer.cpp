// libgsf (and glib under it) lives only in this translation unit: glib uses
// identifiers that Qt's keyword macros would break.
#include "list/export/OleContainer.h"

#include "platform/FileError.h"
#include "platform/SafeFileWriter.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-output.h>
#include <gsf/gsf-utils.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <string>

// A GsfOutput that writes through a SafeFileWriter, so that the compound
// document goes straight into the temporary file of a safe save, with its
// limit and its messages. libgsf writes the document from front to back and
// at the end goes back to fill in the counts of its header, hence the seek.
extern "C" {
struct OrvexSafeFileOutput {
    GsfOutput output;
    orvex::SafeFileWriter* file;
};
struct OrvexSafeFileOutputClass {
    GsfOutputClass output_class;
};
}

G_DEFINE_TYPE(OrvexSafeFileOutput, orvex_safe_file_output, GSF_OUTPUT_TYPE)

namespace {

gboolean SafeFileOutputWrite(GsfOutput* output, std::size_t size, const guint8* data)
{
    orvex::SafeFileWriter& file = *reinterpret_cast<OrvexSafeFileOutput*>(output)->file;
    if (file.Write(data, size))
        return TRUE;
    return gsf_output_set_error(output, 0, "%s", file.Failure()->message.c_str());
}

gboolean SafeFileOutputSeek(GsfOutput* output, gsf_off_t offset, GSeekType whence)
{
    gsf_off_t position = offset;
    if (whence == G_SEEK_CUR)
        position += output->cur_offset;
    else if (whence == G_SEEK_END)
        position += output->cur_size;
    std::FILE* stream = reinterpret_cast<OrvexSafeFileOutput*>(output)->file->Stream();
    if (!stream)
        return gsf_output_set_error(output, 0, "die Datei ist nicht geöffnet");
    if (fseeko(stream, position, SEEK_SET) != 0)
        return gsf_output_set_error(output, errno, "%s", orvex::FileErrorReason(errno).c_str());
    return TRUE;
}

// The safe save commits the file itself, once everything was written.
gboolean SafeFileOutputClose(GsfOutput*) { return TRUE; }

} // namespace

static void orvex_safe_file_output_init(OrvexSafeFileOutput* self) { self->file = nullptr; }

static void orvex_safe_file_output_class_init(OrvexSafeFileOutputClass* type)
{
    type->output_class.Write = SafeFileOutputWrite;
    type->output_class.Seek = SafeFileOutputSeek;
    type->output_class.Close = SafeFileOutputClose;
}

namespace orvex {

namespace {

std::string ErrorText(GsfOutput* output)
{
    const GError* err = gsf_output_error(output);
    return err && err->message ? std::string(err->message) : std::string("unbekannter Fehler");
}

void InitialiseGsf()
{
    static std::once_flag initialised;
    std::call_once(initialised, [] { gsf_init(); });
}

// Writes the document into `sink` and closes the sink. `sinkError` tells
// whether the sink failed and why: libgsf does not pass the failures of the
// sink on to the stream being written.
Failure WriteDocument(GsfOutput* sink, std::string_view streamName, const OleStreamWriter& writeStream,
                      const std::function<const std::string*()>& sinkError)
{
    GsfOutfile* ole = gsf_outfile_msole_new(sink);
    const std::string name(streamName);
    GsfOutput* child = gsf_outfile_new_child(ole, name.c_str(), FALSE);
    std::string error;
    bool ok = child != nullptr;
    if (!ok)
        error = "Der Datenstrom " + name + " kann nicht angelegt werden.";
    if (ok && !writeStream([&](const std::uint8_t* data, std::size_t size) {
            return gsf_output_write(child, size, data) && !sinkError();
        })) {
        error = "Fehler beim Zusammenstellen der Arbeitsmappe: " + ErrorText(child);
        ok = false;
    }
    if (child) {
        if (!gsf_output_close(child) && ok) {
            error = "Fehler beim Zusammenstellen der Arbeitsmappe: " + ErrorText(child);
            ok = false;
        }
        g_object_unref(child);
    }
    if (!gsf_output_close(GSF_OUTPUT(ole)) && ok) {
        error = "Fehler beim Zusammenstellen der Arbeitsmappe: " + ErrorText(GSF_OUTPUT(ole));
        ok = false;
    }
    g_object_unref(ole);
    if (!gsf_output_is_closed(sink))
        gsf_output_close(sink);
    if (const std::string* why = sinkError())
        return *why;
    if (!ok)
        return error;
    return std::nullopt;
}

} // namespace

void WriteOleContainer(SafeFileWriter& file, std::string_view streamName, const OleStreamWriter& writeStream)
{
    InitialiseGsf();
    auto* sink = static_cast<OrvexSafeFileOutput*>(g_object_new(orvex_safe_file_output_get_type(), nullptr));
    sink->file = &file;
    const Failure error = WriteDocument(GSF_OUTPUT(sink), streamName, writeStream, [&file]() {
        return file.Ok() ? nullptr : &file.Failure()->message;
    });
    g_object_unref(sink);
    // A fault of the file is the writer's own already; one of the document
    // becomes its failure too, so that the save does not commit.
    if (error && file.Ok())
        file.Fail(*error);
}

Failure BuildOleContainer(std::string_view streamName, const std::vector<std::uint8_t>& stream,
                          std::vector<std::uint8_t>& document)
{
    document.clear();
    InitialiseGsf();
    GsfOutput* memory = gsf_output_memory_new();
    // A closed memory output still holds its bytes.
    Failure error = WriteDocument(
        memory, streamName,
        [&stream](const ByteSink::Output& output) { return stream.empty() || output(stream.data(), stream.size()); },
        [] { return static_cast<const std::string*>(nullptr); });
    if (!error) {
        const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory));
        const gsf_off_t size = gsf_output_size(memory);
        if (bytes && size > 0)
            document.assign(bytes, bytes + size);
        else
            error = "Fehler beim Zusammenstellen der Arbeitsmappe.";
    }
    g_object_unref(memory);
    return error;
}

} // namespace orvex
