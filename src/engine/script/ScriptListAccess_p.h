#pragma once

// Small helpers shared by the node and attachment classes.

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvex::detail {

/// Item `index` of an owned list; an index outside the list throws
/// std::out_of_range naming the operation.
template <class T>
T& At(const std::vector<std::unique_ptr<T>>& list, int index, const char* what)
{
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        throw std::out_of_range(std::string(what) + ": index " + std::to_string(index) + " of "
                                + std::to_string(list.size()));
    return *list[static_cast<std::size_t>(index)];
}

/// Appends an owned item to a list and returns it; a null item throws
/// std::invalid_argument naming the operation.
template <class T>
T& Append(std::vector<std::unique_ptr<T>>& list, std::unique_ptr<T> item, const char* what)
{
    if (!item)
        throw std::invalid_argument(std::string(what) + ": null");
    list.push_back(std::move(item));
    return *list.back();
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

} // namespace orvex::detail
