#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace orvex::app {

/// Which lock keys are on, for the status bar's indicators.
struct LockKeyState {
    bool capsLock = false;
    bool numLock = false;
    bool scrollLock = false;
    bool operator==(const LockKeyState&) const = default;
};

/// The keyboard indicators of an X server as its keyboard extension (XKB)
/// reports them: a state word with one bit per indicator, and the index of
/// an indicator by its name.
class KeyboardIndicators {
public:
    virtual ~KeyboardIndicators() = default;
    /// Bit i set: indicator i is lit. None when the server does not answer.
    virtual std::optional<unsigned> States() = 0;
    /// The index (0 to 31) of the indicator called `name`; none when the
    /// server's keyboard has no indicator of that name.
    virtual std::optional<int> IndexOf(const char* name) = 0;
};

/// The names XKB gives the indicators of the three lock keys.
constexpr const char* kCapsLockIndicator = "Caps Lock";
constexpr const char* kNumLockIndicator = "Num Lock";
constexpr const char* kScrollLockIndicator = "Scroll Lock";

/// The lock keys from an X server's indicators; a key whose indicator the
/// server does not name reads as off. None when the server does not answer.
std::optional<LockKeyState> ReadLockKeys(KeyboardIndicators& indicators);

/// Reads the lock keys from the keyboard LEDs the kernel shows below
/// `ledFolder` (entries such as "input3::capslock" with a "brightness"
/// file); a key is on when any keyboard's LED for it is lit. Without such
/// entries every key reads as off.
LockKeyState ReadLockKeys(const std::string& ledFolder = "/sys/class/leds");

/// The indicators of the X server the application shows its windows on;
/// null when Qt runs on another platform (Wayland, offscreen) or the server
/// has no keyboard extension.
std::unique_ptr<KeyboardIndicators> XServerIndicators();

/// The reader of the status bar's indicators: from `indicators` (the X
/// server) while they answer, otherwise from the LEDs below `ledFolder`;
/// where neither knows, every key reads as off and the panes stay empty.
std::function<LockKeyState()> MakeLockKeyReader(std::unique_ptr<KeyboardIndicators> indicators,
                                                std::string ledFolder = "/sys/class/leds");

} // namespace orvex::app
