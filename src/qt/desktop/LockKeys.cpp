#include "qt/desktop/LockKeys.h"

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

std::optional<LockKeyState> ReadLockKeys(KeyboardIndicators& indicators)
{
    const std::optional<unsigned> states = indicators.States();
    if (!states)
        return std::nullopt;
    // The indices are looked up by name on every read: a keyboard map
    // loaded meanwhile may have moved them, and not every server puts the
    // lock keys on the first three indicators.
    const auto lit = [&](const char* name) {
        const std::optional<int> index = indicators.IndexOf(name);
        return index && *index >= 0 && *index < 32 && (*states >> *index & 1u) != 0;
    };
    return LockKeyState{lit(kCapsLockIndicator), lit(kNumLockIndicator), lit(kScrollLockIndicator)};
}

LockKeyState ReadLockKeys(const std::string& ledFolder)
{
    // The X server and the console both drive these LEDs where the kernel
    // has them; virtual machines and remote displays often have none.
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

std::function<LockKeyState()> MakeLockKeyReader(std::unique_ptr<KeyboardIndicators> indicators, std::string ledFolder)
{
    std::shared_ptr<KeyboardIndicators> shared(std::move(indicators));
    return [shared, ledFolder = std::move(ledFolder)] {
        if (shared) {
            if (const std::optional<LockKeyState> state = ReadLockKeys(*shared))
                return *state;
        }
        return ReadLockKeys(ledFolder);
    };
}

} // namespace orvex::app
