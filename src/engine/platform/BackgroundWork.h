#pragma once

#include <chrono>
#include <functional>

namespace orvex {

/// The beat of RunBeside when the caller names none.
inline constexpr std::chrono::milliseconds kBackgroundBeat{30};

/// Runs `work` on a thread of its own and keeps the calling thread going
/// meanwhile: `beat` runs on the calling thread once at once and then every
/// `interval` until the work has ended, so a window can repaint, show
/// progress and take a cancel while it waits. Returns when the work has
/// ended; an exception thrown by the work is rethrown here.
///
/// What the work tells the user through the notifier reaches the notifier
/// in force on the calling thread after the work has ended, in its order: a
/// message box must not be opened from another thread. A question asked
/// from the work is answered No. Messages of the beat itself go the same
/// way while the work runs.
void RunBeside(const std::function<void()>& work, const std::function<void()>& beat,
               std::chrono::milliseconds interval = kBackgroundBeat);

} // namespace orvex
