// The document's workers when threads cannot be had: a thread the system
// has no memory for leaves its parts to the threads there are, the
// caller's at least; every part runs once and no exception leaves the call.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <thread>

#include "paint/detail/Workers.h"
#include "testsupport/foundation/FailingNew.h"

namespace {

using Runs = std::array<std::atomic<int32_t>, workers::kMaxThreads>;

// operator new fails on every thread but the test's own after the allowed
// requests: the call comes from a thread of its own, whose requests for
// the workers (their state, the list's room) are refused in turn, so the
// pool grows by at most a thread or so each time.
TEST(Workers, ThreadsWithoutMemoryLeaveTheirPartsToTheOthers) {
    for (int32_t allowed = 0; allowed < 6; ++allowed) {
        SCOPED_TRACE(allowed);
        Runs runs{};
        bool threw = false;
        {
            CFailingNew failing(allowed);
            std::thread caller([&] {
                try {
                    workers::RunParts(
                        workers::kMaxThreads,
                        [](void* context, int32_t part) {
                            ++(*static_cast<Runs*>(context))[size_t(part)];
                        },
                        &runs);
                } catch (...) {
                    threw = true;
                }
            });
            caller.join();
        }
        EXPECT_FALSE(threw) << "no exception leaves the call";
        for (const auto& r : runs) {
            EXPECT_EQ(r.load(), 1);
        }
    }
}

} // namespace
