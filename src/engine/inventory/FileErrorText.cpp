/*
 * Turns an errno value into a short German phrase without a full stop, so that callers can place
 * it inside a longer message.
 */
#include "inventory/FileErrorText.h"

#include <cerrno>

namespace orvex {

std::string FileErrorText(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return "Zugriff verweigert";
    case ENOENT:
        return "nicht vorhanden";
    case ENOTDIR:
        return "kein Ordner";
    case EIO:
        return "Lesefehler des Datenträgers";
    case ENAMETOOLONG:
        return "Pfad zu lang";
    case ELOOP:
        return "zu viele symbolische Verknüpfungen";
    case ENOMEM:
        return "nicht genug Speicher";
    case EMFILE:
    case ENFILE:
        return "zu viele offene Dateien";
    case ESTALE:
        // The walk's word for a folder replaced while the medium was read.
        return "während des Lesens ersetzt";
    // Any value not listed keeps its number, so the fault stays identifiable: 0, for example,
    // gives "Fehler 0".
    default:
        return "Fehler " + std::to_string(error);
    }
}

} // namespace orvex
