#pragma once

#include <memory>
#include <string>
#include <vector>

namespace orvex {

class Notifier;
class ScriptList;
class ScriptSaveObject;

/// MAT_DVInhalt.scl of a start directory, read once when the program starts
/// (main() puts it into its context, a command once it knows its start
/// directory): every inventory document loads its layout from the one
/// script tree read then, so a window opened later shows the layout the
/// file held at the start.
///
/// What the script library said while reading the file (trace lines of a
/// damaged script) is kept with it and told again, in the same order, to
/// the notifier of each document that loads it: the user hears of a
/// damaged layout where the layout is used, as when every window read the
/// file itself.
///
/// A list archive in the layout's place carries its row table in further
/// parts and is read anew by each document (ScriptList::LoadFile).
class LayoutFile {
public:
    /// Reads `startDirectory`/MAT_DVInhalt.scl (absolute, without a
    /// trailing "/"; "/" itself is allowed). Anything but a plain file there
    /// (missing, a folder, a FIFO that would block the reader) is no layout.
    /// `tempFolder` is where the script library keeps temporary files.
    static std::shared_ptr<const LayoutFile> Read(const std::string& startDirectory, const std::string& tempFolder);

    ~LayoutFile();
    LayoutFile(const LayoutFile&) = delete;
    LayoutFile& operator=(const LayoutFile&) = delete;

    /// The file's path.
    const std::string& Path() const { return path_; }
    /// False when no plain file was there at the start.
    bool Exists() const { return kind_ != Kind::Missing; }

    /// Loads the layout into `document` as ScriptList::LoadFile would load
    /// the file as it was when read, telling `notifier` what reading it
    /// said. Same results as LoadFile (-1 also for no file); on a nonzero
    /// result the document is unchanged.
    int LoadInto(ScriptList& document, Notifier& notifier) const;

private:
    enum class Kind { Missing, Script, Archive };
    struct Message {
        bool trace; ///< a trace line, else a hint (Inform)
        int line;
        std::string text;
    };

    LayoutFile() = default;

    std::string path_;
    std::string tempFolder_;
    Kind kind_ = Kind::Missing;
    /// The script library's result of reading a script.
    int result_ = -1;
    std::unique_ptr<const ScriptSaveObject> tree_;
    std::vector<Message> messages_;
};

} // namespace orvex
