#pragma once

#include "platform/DirectoryLister.h"

namespace orvex {

/// Lists a folder of the local file system with readdir and statx. Symbolic
/// links are described by lstat semantics (never followed), so a walk built
/// on this lister cannot run into link loops. The creation time is the birth
/// time where the file system keeps one (a birth time of 0 counts as none),
/// else the modification time.
class PosixDirectoryLister : public DirectoryLister {
public:
    int List(const std::string& folder, std::vector<DirectoryItem>& items) override;

    /// The lister the rest of the program uses.
    static PosixDirectoryLister& Instance();
};

} // namespace orvex
