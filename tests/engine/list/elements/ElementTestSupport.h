#pragma once

#include "platform/DeviceContext.h"
#include "script/ScriptSaveObject.h"
#include "support/GeometryPrinting.h"
#include "support/ScriptTextSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace orvex {

namespace test {

/// A node `keyword[version]` holding the given attribute lines.
inline std::unique_ptr<ScriptSaveObject> ElementNode(const std::string& keyword, const std::string& version,
                                                     const std::string& attributes)
{
    return ParseNode(keyword + "[" + version + "]\n{\n" + attributes + "}\n");
}

/// Names and values of a node's attributes, in order.
inline std::vector<std::pair<std::string, std::vector<std::string>>> AttributesOf(const ScriptSaveObject& node)
{
    std::vector<std::pair<std::string, std::vector<std::string>>> out;
    for (int i = 0; i < node.GetAttributeCount(); ++i)
        out.emplace_back(node.GetAttribute(i).GetName(), node.GetAttribute(i).Values());
    return out;
}

} // namespace test
} // namespace orvex
