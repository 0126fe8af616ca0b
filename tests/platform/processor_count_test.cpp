// The processors the program hands its encoders follow the process's
// affinity, as taskset or a container sets it, not the machine's count.
#include "platform/processor_count.h"

#include <sched.h>

#include <vector>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(UsableProcessorCount, FollowsTheAffinityMask) {
    cpu_set_t original;
    CPU_ZERO(&original);
    ASSERT_EQ(sched_getaffinity(0, sizeof original, &original), 0);
    std::vector<int> allowed;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &original)) allowed.push_back(cpu);
    EXPECT_EQ(usable_processor_count(), allowed.size());

    for (const std::size_t count : {1u, 2u}) {
        if (count > allowed.size()) break;
        cpu_set_t fewer;
        CPU_ZERO(&fewer);
        for (std::size_t i = 0; i < count; ++i) CPU_SET(allowed[i], &fewer);
        ASSERT_EQ(sched_setaffinity(0, sizeof fewer, &fewer), 0);
        EXPECT_EQ(usable_processor_count(), count);
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof original, &original), 0);
}

}  // namespace
}  // namespace vantrel
