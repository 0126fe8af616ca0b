/*
 * Reads process and thread facts from /proc afresh on each call and keeps nothing in between. One
 * parser turns a process's stat line into its state, parent and processor ticks; the child listing
 * runs it over the numeric entries and keeps those whose parent is this process. The command-line
 * search and the thread count read other entries of /proc, and the waiting function polls that
 * count until it is low enough.
 */
#include "support/child_processes.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace vantrel::test {

std::optional<ProcessStat> read_process_stat(pid_t pid) {
    std::ifstream stat_file(std::filesystem::path("/proc") / std::to_string(pid) / "stat");
    const std::string stat((std::istreambuf_iterator<char>(stat_file)), std::istreambuf_iterator<char>());
    // "pid (name) state ppid ...": the name may hold spaces and parentheses.
    const auto name_end = stat.rfind(')');
    // A process that is gone leaves the stream unopened and the string empty, so no parenthesis is
    // found and the caller gets nullopt.
    if (name_end == std::string::npos) return std::nullopt;
    ProcessStat read;
    // After the name: state, ppid, then eight fields to skip before utime and stime.
    const int fields = std::sscanf(stat.c_str() + name_end + 1, " %c %d %*d %*d %*d %*d %*u %*u %*u %*u %*u %ld %ld",
                                   &read.state, &read.parent, &read.user_ticks, &read.system_ticks);
    if (fields != 4) return std::nullopt;
    return read;
}

std::vector<pid_t> child_pids() {
    std::vector<pid_t> pids;
    DIR* proc = opendir("/proc");
    if (proc == nullptr) return pids;
    while (dirent* entry = readdir(proc)) {
        const pid_t pid = std::atoi(entry->d_name);
        // atoi gives 0 for names that do not start with a digit, such as "self" or "meminfo", so
        // this passes over what is not a process folder.
        if (pid <= 0) continue;
        if (const auto stat = read_process_stat(pid); stat && stat->parent == getpid()) pids.push_back(pid);
    }
    closedir(proc);
    return pids;
}

std::vector<pid_t> processes_mentioning(const std::string& text) {
    std::vector<pid_t> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const pid_t pid = std::atoi(entry.path().filename().c_str());
        if (pid <= 0) continue;
        std::ifstream cmdline(entry.path() / "cmdline", std::ios::binary);
        const std::string args{std::istreambuf_iterator<char>(cmdline), std::istreambuf_iterator<char>()};
        // The arguments in cmdline are separated by zero bytes, not spaces, so a text covering two
        // arguments with a space between them is not found.
        if (args.find(text) != std::string::npos) found.push_back(pid);
    }
    return found;
}

std::size_t thread_count() {
    std::error_code error;
    const std::filesystem::directory_iterator tasks("/proc/self/task", error);
    return error ? 0 : static_cast<std::size_t>(std::distance(tasks, std::filesystem::directory_iterator()));
}

bool wait_for_thread_count(std::size_t count, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (thread_count() > count) {
        // Looked at only after the count, so a count that is already low enough succeeds even with
        // a timeout of zero.
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace vantrel::test
