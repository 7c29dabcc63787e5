// libgsf (and glib under it) lives only in this translation unit: glib uses
// identifiers that Qt's keyword macros would break.
#include "list/export/OleContainer.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-output.h>
#include <gsf/gsf-utils.h>

#include <mutex>

namespace orvex {

namespace {

std::string ErrorText(GsfOutput* output)
{
    const GError* err = gsf_output_error(output);
    return err && err->message ? std::string(err->message) : std::string("unbekannter Fehler");
}

} // namespace

Failure BuildOleContainer(std::string_view streamName, const std::vector<std::uint8_t>& stream,
                          std::vector<std::uint8_t>& document)
{
    document.clear();
    static std::once_flag initialised;
    std::call_once(initialised, [] { gsf_init(); });

    // The document is assembled in memory; the caller writes it to disk in
    // one safe step, so a failure never leaves half a file.
    GsfOutput* memory = gsf_output_memory_new();
    GsfOutfile* ole = gsf_outfile_msole_new(memory);
    const std::string name(streamName);
    GsfOutput* child = gsf_outfile_new_child(ole, name.c_str(), FALSE);
    std::string error;
    bool ok = child != nullptr;
    if (!ok)
        error = "Der Datenstrom " + name + " kann nicht angelegt werden.";
    if (ok && !stream.empty() && !gsf_output_write(child, stream.size(), stream.data())) {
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
    if (ok) {
        const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory));
        const gsf_off_t size = gsf_output_size(memory);
        if (bytes && size > 0) {
            document.assign(bytes, bytes + size);
        } else {
            error = "Fehler beim Zusammenstellen der Arbeitsmappe.";
            ok = false;
        }
    }
    if (!gsf_output_is_closed(memory))
        gsf_output_close(memory);
    g_object_unref(memory);
    if (!ok)
        return error;
    return std::nullopt;
}

} // namespace orvex
