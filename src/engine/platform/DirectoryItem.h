#pragma once

#include <cstdint>
#include <string>

namespace orvex {

/// File attribute bits of a listed item, numbered as the inventory has
/// always stored them.
namespace FileAttribute {
inline constexpr std::uint32_t ReadOnly = 0x01;     ///< the owner may not write it
inline constexpr std::uint32_t Hidden = 0x02;       ///< the name starts with a dot
inline constexpr std::uint32_t Directory = 0x10;    ///< a real folder (never a link to one)
inline constexpr std::uint32_t Normal = 0x80;       ///< none of the other bits
inline constexpr std::uint32_t ReparsePoint = 0x400; ///< a symbolic link
} // namespace FileAttribute

/// One item of a folder listing, with the data of the item itself: a
/// symbolic link is described as the link, never as what it points to.
struct DirectoryItem {
    std::string name;              ///< the name's bytes as the file system holds them
    std::uint32_t attributes = 0;  ///< FileAttribute bits
    std::uint64_t size = 0;        ///< bytes (a link: the length of its target text)
    std::int64_t created = 0;      ///< birth time, else modification time (Unix seconds)
    std::int64_t accessed = 0;     ///< last access (Unix seconds)
    std::int64_t written = 0;      ///< last modification (Unix seconds)
    /// Device and inode number as the listing saw the item; both 0 when the
    /// lister does not know them. A walk compares them with the folder it
    /// opens, so that a folder replaced after the listing is not read.
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    bool IsDirectory() const { return (attributes & FileAttribute::Directory) != 0; }
};

} // namespace orvex
