#pragma once
// The document's worker threads: made on first use (at most the
// hardware's threads, and 8 in all with the caller), joined when the
// program exits. A call hands out its parts and returns only when every
// part is done, so no other code ever sees a second thread.
//
// A forked child has none of the workers, whatever they, another thread's
// call or a thread making them were doing at the fork: its calls run every
// part on its own thread, and it ends without waiting for them. A part
// never forks.

#include <cstdint>

namespace workers {

constexpr int32_t kMaxThreads = 8;

// Threads a call may use at most, the caller included.
int32_t Available();

// Runs work(context, part) for part 0 .. parts - 1, on the caller and up
// to parts - 1 workers. Parts beyond the threads wait for a free one; a
// worker that cannot be made (the system refuses it, or has no memory for
// it) leaves its parts to the others, the caller at least.
void RunParts(int32_t parts, void (*work)(void* context, int32_t part), void* context);

} // namespace workers
