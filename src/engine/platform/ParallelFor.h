#pragma once

#include <functional>

namespace orvex {

/// Runs `work(first, end)` over the range [0, count), cut into one
/// contiguous part per thread, and returns when every part is done. The
/// calling thread takes the first part itself. `threads` 0 means one thread
/// per processor core; a range shorter than `minimumPart` per thread uses
/// fewer threads. The parts must not depend on each other; whatever they
/// compute comes out the same for any number of threads when each part
/// only writes its own rows and combines results in an order-free way (a
/// maximum, a sum).
///
/// An exception thrown by a part is rethrown here after every part ended.
void ParallelFor(int count, unsigned threads, const std::function<void(int first, int end)>& work,
                 int minimumPart = 1024);

/// The number of threads ParallelFor uses for `threads` 0.
unsigned HardwareThreads();

} // namespace orvex
