/*
 * Maps the three sections of a data source to child objects of a script node and back. Save and
 * Load each spell out the same three keywords, so one changed on one side only would make Load
 * skip that section.
 */
#include "list/elements/Database.h"

#include "script/ScriptSaveObject.h"

#include <memory>

namespace orvex {

void Database::Save(ScriptSaveObject& databaseNode) const
{
    const std::pair<const char*, const DatabaseSection*> sections[] = {
        {"HeaderDatabase", &headerSource_},
        {"FooterDatabase", &footerSource_},
        {"ListDatabase", &listSource_},
    };
    for (const auto& [keyword, section] : sections) {
        auto child = std::make_unique<ScriptSaveObject>(keyword, "1.0");
        section->Save(*child);
        databaseNode.AddObject(std::move(child));
    }
}

int Database::Load(const ScriptSaveObject& databaseNode, Notifier& notifier)
{
    for (int i = 0; i < databaseNode.GetObjectCount(); ++i) {
        const ScriptSaveObject& child = databaseNode.GetObject(i);
        DatabaseSection* section = nullptr;
        if (child.IsKeyword("HeaderDatabase"))
            section = &headerSource_;
        else if (child.IsKeyword("FooterDatabase"))
            section = &footerSource_;
        else if (child.IsKeyword("ListDatabase"))
            section = &listSource_;
        if (!section)
            continue;
        // Sections read before a failure keep their new contents. A repeated keyword loads into
        // the same section again, on top of the first.
        if (int r = section->Load(child, notifier))
            return r;
    }
    return 0;
}

} // namespace orvex
