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
    return "Das von Ihnen ausgewählte Laufwerk '" + (found ? volume.mountPoint : std::string("/"))
           + "' ist kein Wechseldatenträger oder CD/DVD-Laufwerk. Trotzdem weiter?";
}

} // namespace orvex
