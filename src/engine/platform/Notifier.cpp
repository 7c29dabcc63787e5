/*
 * Holds a pointer to the current notifier, initially a silent one; a ScopedNotifier replaces it
 * and its destructor restores the previous one.
 */
#include "platform/Notifier.h"

namespace orvex {

namespace {
SilentNotifier silentNotifier;
Notifier* currentNotifier = &silentNotifier;
} // namespace

Notifier& CurrentNotifier() { return *currentNotifier; }

ScopedNotifier::ScopedNotifier(Notifier& notifier) : previous_(currentNotifier)
{
    currentNotifier = &notifier;
}

ScopedNotifier::~ScopedNotifier() { currentNotifier = previous_; }

} // namespace orvex
