#pragma once

#include <string>

namespace orvex {

/// The German words for an errno value met while a medium is read, as the
/// messages about unreadable folders and files show them ("Zugriff
/// verweigert", "Lesefehler des Datenträgers", …; "Fehler N" for others).
std::string FileErrorText(int error);

} // namespace orvex
