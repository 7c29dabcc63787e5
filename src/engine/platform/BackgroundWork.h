#pragma once

#include <chrono>
#include <functional>

namespace orvex {

class Notifier;

/// The beat of RunBeside when the caller names none.
inline constexpr std::chrono::milliseconds kBackgroundBeat{30};

/// Runs `work` on a thread of its own and keeps the calling thread going
/// meanwhile: `beat` runs on the calling thread once at once and then every
/// `interval` until the work has ended, so a window can repaint, show
/// progress and take a cancel while it waits. Returns when the work has
/// ended; an exception thrown by the work is rethrown here.
///
/// The work gets a notifier of its own to tell the user things: what it
/// tells reaches `caller` on the calling thread after the work has ended,
/// in its order, since a message box must not be opened from another
/// thread. A question asked from the work is answered No. Several threads
/// of the work may use it at once.
void RunBeside(Notifier& caller, const std::function<void(Notifier& notifier)>& work,
               const std::function<void()>& beat, std::chrono::milliseconds interval = kBackgroundBeat);

/// The same for work that tells the user nothing (it has no notifier to
/// tell it with): a scan or a computation whose result says it all.
void RunBeside(const std::function<void()>& work, const std::function<void()>& beat,
               std::chrono::milliseconds interval = kBackgroundBeat);

} // namespace orvex
