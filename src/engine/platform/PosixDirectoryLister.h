#pragma once

#include "platform/DirectoryLister.h"

namespace orvex {

/// Lists a folder of the local file system with readdir and statx. Symbolic
/// links are described by lstat semantics (never followed), so a walk built
/// on this lister cannot run into link loops. The creation time is the birth
/// time where the file system keeps one (a birth time of 0 counts as none),
/// else the modification time.
///
/// A walk holds every folder open from its start down to the folder it
/// lists: a subfolder is opened by its name relative to its parent's handle,
/// never by its path, and items are statted relative to their folder's
/// handle, so paths of any length below the start folder can be walked. A
/// subfolder that is a symbolic link by the time it is opened is not
/// followed, and one whose device and inode are not those its listing saw
/// is not read (ESTALE): a folder replaced during the walk cannot lead it
/// off the medium.
class PosixDirectoryLister : public DirectoryLister {
public:
    int List(const std::string& folder, std::vector<DirectoryItem>& items) override;
    std::unique_ptr<Folder> OpenFolder(const std::string& path, int& error) override;
    std::unique_ptr<Folder> OpenSubfolder(Folder& parent, const DirectoryItem& item, int& error) override;
    int ListFolder(Folder& folder, std::vector<DirectoryItem>& items) override;
};

} // namespace orvex
