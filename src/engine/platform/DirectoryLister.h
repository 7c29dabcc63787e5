#pragma once

#include "platform/DirectoryItem.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orvex {

/// Lists one folder. The folder walk reads the file system only through this
/// interface, so that a test can list a tree of its own or make a folder
/// unreadable.
///
/// A walk opens its start folder with OpenFolder and every folder below it
/// through the open folder above it (OpenSubfolder), and lists the open
/// folders with ListFolder. A lister that holds the folders open thereby
/// reaches folders below any path length and cannot be led elsewhere by a
/// folder that is replaced during the walk. The implementations here only
/// carry the path and list it with List; a lister of a tree of its own need
/// not replace them.
class DirectoryLister {
public:
    /// A folder opened for a walk; it stays open while the folders below it
    /// are walked.
    class Folder {
    public:
        explicit Folder(std::string path) : path_(std::move(path)) {}
        virtual ~Folder() = default;
        Folder(const Folder&) = delete;
        Folder& operator=(const Folder&) = delete;
        /// The folder's path as the walk built it, ending with "/".
        const std::string& Path() const { return path_; }

    private:
        std::string path_;
    };

    virtual ~DirectoryLister() = default;

    /// Appends the items of `folder` (a path with or without a trailing "/")
    /// to `items`, in the file system's order, without "." and "..". Returns
    /// 0 when the whole folder was read, otherwise an errno value; the items
    /// that could be read before or despite the fault are still appended.
    virtual int List(const std::string& folder, std::vector<DirectoryItem>& items) = 0;

    /// Opens the folder `path` (ending with "/") where a walk starts. Null,
    /// with the errno value in `error`, when it cannot be opened.
    virtual std::unique_ptr<Folder> OpenFolder(const std::string& path, int& error);

    /// Opens `item`, a folder of the listing of `parent` (a Folder of this
    /// lister), as the folder parent.Path() + item.name + "/". Null, with the
    /// errno value in `error`, when it cannot be opened; ESTALE when it is no
    /// longer the folder that was listed (replaced by a link, a file or
    /// another folder).
    virtual std::unique_ptr<Folder> OpenSubfolder(Folder& parent, const DirectoryItem& item, int& error);

    /// Lists an open folder as List does.
    virtual int ListFolder(Folder& folder, std::vector<DirectoryItem>& items);
};

} // namespace orvex
