#pragma once

#include "platform/VolumeQuery.h"

#include <string>

namespace orvex {

/// The question "Laufwerk öffnen" asks before it reads a folder that is not
/// on a removable or optical medium: "Der ausgewählte Ordner '<folder>'
/// liegt auf keinem Wechseldatenträger und keinem CD/DVD-Laufwerk
/// (Laufwerk '<mount point>'). Trotzdem weiter?", without the drive for a
/// folder that no mount holds. Empty when the folder's medium is removable
/// or optical and no question is asked. `folder` is an absolute path;
/// symbolic links in it are resolved before the volume is asked for.
std::string DriveQuestionFor(const std::string& folder, VolumeQuery& volumes);

} // namespace orvex
