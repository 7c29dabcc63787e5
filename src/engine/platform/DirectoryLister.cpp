#include "platform/DirectoryLister.h"

namespace orvex {

std::unique_ptr<DirectoryLister::Folder> DirectoryLister::OpenFolder(const std::string& path, int& error)
{
    // Nothing is held open: List reports a folder that cannot be read.
    error = 0;
    return std::make_unique<Folder>(path);
}

std::unique_ptr<DirectoryLister::Folder> DirectoryLister::OpenSubfolder(Folder& parent, const DirectoryItem& item,
                                                                        int& error)
{
    error = 0;
    return std::make_unique<Folder>(parent.Path() + item.name + "/");
}

int DirectoryLister::ListFolder(Folder& folder, std::vector<DirectoryItem>& items)
{
    return List(folder.Path(), items);
}

} // namespace orvex
