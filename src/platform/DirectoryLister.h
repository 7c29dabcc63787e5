#pragma once

#include "platform/DirectoryItem.h"

#include <string>
#include <vector>

namespace orvex {

/// Lists one folder. The folder walk reads the file system only through this
/// interface, so that a test can list a tree of its own or make a folder
/// unreadable.
class DirectoryLister {
public:
    virtual ~DirectoryLister() = default;

    /// Appends the items of `folder` (a path with or without a trailing "/")
    /// to `items`, in the file system's order, without "." and "..". Returns
    /// 0 when the whole folder was read, otherwise an errno value; the items
    /// that could be read before or despite the fault are still appended.
    virtual int List(const std::string& folder, std::vector<DirectoryItem>& items) = 0;
};

} // namespace orvex
