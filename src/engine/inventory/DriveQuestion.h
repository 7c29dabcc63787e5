#pragma once

#include "platform/VolumeQuery.h"

#include <string>

namespace orvex {

/// The question "Laufwerk öffnen" asks before it reads a folder that is not
/// on a removable or optical medium: "Das von Ihnen ausgewählte Laufwerk
/// '<mount point>' ist kein Wechseldatenträger oder CD/DVD-Laufwerk.
/// Trotzdem weiter?". Empty when the folder's medium is removable or optical
/// and no question is asked. `folder` is an absolute path; symbolic links in
/// it are resolved before the volume is asked for. A folder that no mount
/// holds is named by "/".
std::string DriveQuestionFor(const std::string& folder, VolumeQuery& volumes);

} // namespace orvex
