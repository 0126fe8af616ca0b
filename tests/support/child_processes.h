// Processes as /proc shows them: the test program's children, for tests
// that must show no child outlives what started it, one process's state and
// processor time, and this program's own threads.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::test {

// What /proc/PID/stat says of a process.
struct ProcessStat {
    char state = 0;  // 'Z' for an ended child not yet reaped
    pid_t parent = 0;
    long user_ticks = 0;  // processor time so far, in clock ticks
    long system_ticks = 0;
};

// None when the process does not exist (any more).
std::optional<ProcessStat> read_process_stat(pid_t pid);

// Processes whose parent is this program, including zombies not yet reaped.
std::vector<pid_t> child_pids();

// Running processes whose command line mentions `text` (an ended process
// shows none).
std::vector<pid_t> processes_mentioning(const std::string& text);

// How many threads this program runs now.
std::size_t thread_count();

// Waits up to `timeout` for this program to run no more than `count` threads:
// for a thread the code under test starts and never joins.
bool wait_for_thread_count(std::size_t count, std::chrono::milliseconds timeout);

}  // namespace vantrel::test
