#pragma once

#include "platform/Notifier.h"
#include "script/ScriptSaveObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace orvex::test {

/// Joins `lines` with CR LF after each, as the script text form ends them.
inline std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    return text;
}

/// The node a script text describes (its root), as a layout file holds it;
/// a text that does not load fails the test.
inline std::unique_ptr<ScriptSaveObject> ParseNode(const std::string& text)
{
    auto node = std::make_unique<ScriptSaveObject>();
    SilentNotifier silent;
    EXPECT_EQ(node->LoadText(text, silent), 0) << text;
    return node;
}

} // namespace orvex::test
