#pragma once

#include <string>

namespace orvex::app {

/// Which lock keys are on, for the status bar's indicators.
struct LockKeyState {
    bool capsLock = false;
    bool numLock = false;
    bool scrollLock = false;
    bool operator==(const LockKeyState&) const = default;
};

/// Reads the lock keys from the keyboard LEDs the kernel shows below
/// `ledFolder` (entries such as "input3::capslock" with a "brightness"
/// file); a key is on when any keyboard's LED for it is lit. Without such
/// entries every key reads as off.
LockKeyState ReadLockKeys(const std::string& ledFolder = "/sys/class/leds");

} // namespace orvex::app
