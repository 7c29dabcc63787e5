#include "inventory/InventoryOpener.h"

#include "inventory/DriveQuestion.h"
#include "platform/BackgroundWork.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace orvex {

bool InventoryOpener::OpenDrive()
{
    const FolderChoice choice = host_.ChooseFolder();
    const std::string& folder = choice.folder;
    if (folder.empty())
        return false;
    // Only a local folder can be read; anything else (a network place, a
    // typed address) opens nothing and says nothing.
    std::error_code error;
    const std::filesystem::path path(folder);
    if (!path.is_absolute() || !std::filesystem::is_directory(path, error))
        return false;
    const std::string question = DriveQuestionFor(folder, volumes_);
    if (!question.empty() && !host_.Ask(question))
        return false;
    return host_.ShowMedium(folder, choice.checksums);
}

bool InventoryOpener::OpenRecord()
{
    const std::string file = host_.ChooseRecord();
    if (file.empty())
        return false;
    // The file is read before a window opens: one that is no material
    // export is told (after the read, on this thread) and leaves nothing.
    SavedInventory saved;
    int result = -1;
    {
        const std::unique_ptr<WorkWait> wait = host_.Wait(kRecordTitle, kRecordText, /*cancellable=*/false);
        RunBeside(
            notifier_, [&](Notifier& notifier) { result = MaterialImport::ImportMaterial(file, saved, notifier); },
            [&] { wait->Beat(); });
    }
    if (result != 0)
        return false;
    return host_.ShowRecord(file, std::move(saved));
}

} // namespace orvex
