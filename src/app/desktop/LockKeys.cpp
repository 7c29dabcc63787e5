#include "app/desktop/LockKeys.h"

#include <filesystem>
#include <fstream>

namespace orvex::app {

namespace {

bool Lit(const std::filesystem::path& led)
{
    std::ifstream in(led / "brightness");
    int brightness = 0;
    return in >> brightness && brightness > 0;
}

} // namespace

LockKeyState ReadLockKeys(const std::string& ledFolder)
{
    // The X server and the console both drive these LEDs, so they tell the
    // state without asking a window system that may not say it.
    LockKeyState state;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(ledFolder, error)) {
        const std::string name = entry.path().filename().string();
        const auto has = [&](const char* suffix) { return name.ends_with(suffix); };
        if (has("::capslock"))
            state.capsLock = state.capsLock || Lit(entry.path());
        else if (has("::numlock"))
            state.numLock = state.numLock || Lit(entry.path());
        else if (has("::scrolllock"))
            state.scrollLock = state.scrollLock || Lit(entry.path());
    }
    return state;
}

} // namespace orvex::app
