#pragma once

#include "platform/FileError.h"
#include "platform/WriteFaults.h"

#include <functional>
#include <string>

namespace orvex::test {

/// Fails a save at every write operation in turn, the way SQLite's fault
/// simulation does: runs `save` with a full disk from its 1st operation on,
/// then from its 2nd, and so on until a run completes. After every failed
/// run `target` must hold what it held before (or still not exist), no
/// temporary file may be left in its folder, and the failure must name the
/// target and the full disk. The completed run must have written the file.
/// Returns how many operations the completed save took (0 when the loop
/// broke off at a fault, which gtest has been told of).
std::size_t FailEveryWrite(const std::string& target, const std::function<SaveResult(WriteFaults&)>& save);

} // namespace orvex::test
