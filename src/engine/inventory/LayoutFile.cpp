/*
 * Reads the layout file once so that it can be loaded into several documents afterwards. Read
 * tells a missing file, an archive and a script apart; a script is parsed there and its tree,
 * result and messages are kept, while an archive is only recognised and is loaded from its path at
 * each LoadInto. For a script, LoadInto replays the kept messages to the caller's notifier and
 * then fills the document from the tree.
 */
#include "inventory/LayoutFile.h"

#include "list/model/ListArchive.h"
#include "list/model/ScriptList.h"
#include "platform/FileReading.h"
#include "platform/Notifier.h"
#include "script/ScriptSaveObject.h"

#include <utility>

namespace orvex {

namespace {

constexpr const char* kLayoutFileName = "MAT_DVInhalt.scl";

/// Keeps what the script library says while it reads, for the documents
/// that load the tree later. Reading a script asks nothing; a question
/// would be answered No, as by a silent notifier.
template <typename Message>
class KeepingNotifier : public Notifier {
public:
    // Keeps a reference, so the vector must outlive this object.
    explicit KeepingNotifier(std::vector<Message>& messages) : messages_(messages) {}
    void Inform(const std::string& text) override { messages_.push_back({false, 0, text}); }
    bool Ask(const std::string&) override { return false; }
    void Trace(int line, const std::string& text) override { messages_.push_back({true, line, text}); }

private:
    std::vector<Message>& messages_;
};

} // namespace

LayoutFile::~LayoutFile() = default;

std::shared_ptr<const LayoutFile> LayoutFile::Read(const std::string& startDirectory, const std::string& tempFolder)
{
    std::shared_ptr<LayoutFile> file(new LayoutFile);
    std::string folder = startDirectory;
    // "/data//" becomes "/data"; a lone "/" stays, and the join below then adds no second slash.
    while (folder.size() > 1 && folder.ends_with('/'))
        folder.pop_back();
    file->path_ = folder == "/" ? std::string("/") + kLayoutFileName : folder + "/" + kLayoutFileName;
    file->tempFolder_ = tempFolder;
    if (!IsRegularFile(file->path_))
        return file;
    if (IsListArchive(file->path_)) {
        file->kind_ = Kind::Archive;
        return file;
    }
    file->kind_ = Kind::Script;
    auto tree = std::make_unique<ScriptSaveObject>();
    tree->SetTempFolder(tempFolder);
    KeepingNotifier<Message> keeping(file->messages_);
    file->result_ = tree->Load(file->path_, keeping);
    file->tree_ = std::move(tree);
    return file;
}

int LayoutFile::LoadInto(ScriptList& document, Notifier& notifier) const
{
    switch (kind_) {
    case Kind::Missing:
        return -1;
    case Kind::Archive:
        return document.LoadFile(path_, tempFolder_, notifier);
    case Kind::Script:
        break;
    }
    // The replay comes before the check of the result, so that a document whose script failed to
    // load still passes on what was said about it.
    for (const Message& message : messages_) {
        if (message.trace)
            notifier.Trace(message.line, message.text);
        else
            notifier.Inform(message.text);
    }
    if (result_ != 0)
        return result_;
    return document.LoadTree(*tree_, path_, notifier);
}

} // namespace orvex
