#include "inventory/DriveQuestion.h"

#include <cstdlib>

namespace orvex {

std::string DriveQuestionFor(const std::string& folder, VolumeQuery& volumes)
{
    // The volume query wants the path as the mount table has it.
    char* resolved = realpath(folder.c_str(), nullptr);
    const std::string real = resolved ? resolved : folder;
    std::free(resolved);
    VolumeInfo volume;
    const bool found = volumes.Describe(real, volume);
    if (found && (volume.kind == DriveKind::Removable || volume.kind == DriveKind::Optical))
        return {};
    // The question names the folder the user chose, and the drive it lies
    // on where the mount table knows it.
    const std::string drive = found ? " (Laufwerk '" + volume.mountPoint + "')" : std::string();
    return "Der ausgewählte Ordner '" + folder + "' liegt auf keinem Wechseldatenträger und keinem CD/DVD-Laufwerk"
           + drive + ". Trotzdem weiter?";
}

} // namespace orvex
