// The child processes of the test program, read from /proc, for tests that
// must show no child outlives what started it.
#pragma once

#include <sys/types.h>

#include <vector>

namespace vantrel::test {

// Processes whose parent is this program, including zombies not yet reaped.
std::vector<pid_t> child_pids();

}  // namespace vantrel::test
