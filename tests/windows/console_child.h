// A program started the way a console user starts it, in the test's own
// console, with its standard output and error collected as it runs.
#pragma once

#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vantrel::test {

// An open process handle, closed with the object.
class ProcessHandle {
public:
    explicit ProcessHandle(void* handle) : handle_(handle) {}
    ProcessHandle(ProcessHandle&& other) noexcept;
    ProcessHandle(const ProcessHandle&) = delete;
    ProcessHandle& operator=(const ProcessHandle&) = delete;
    ~ProcessHandle();
    void* get() const { return handle_; }

private:
    void* handle_;
};

// Whether the process ends within `timeout`.
bool process_ended(const ProcessHandle& process, std::chrono::milliseconds timeout);

class ConsoleChild {
public:
    ConsoleChild(const std::filesystem::path& program, const std::vector<std::string>& args);
    ~ConsoleChild();  // kills the program if it still runs
    ConsoleChild(const ConsoleChild&) = delete;
    ConsoleChild& operator=(const ConsoleChild&) = delete;

    // Whether what it wrote contains `text` within `timeout`.
    bool wait_for_output(const std::string& text, std::chrono::milliseconds timeout);
    std::string output();

    // A running child of the program with this executable name.
    std::optional<ProcessHandle> child_named(const std::wstring& executable) const;

    // Ends it at once, without its clean-up.
    void terminate() const;
    // Its exit code, when it ends within `timeout`.
    std::optional<int> wait(std::chrono::milliseconds timeout);

private:
    void* process_ = nullptr;
    unsigned long id_ = 0;
    void* output_read_ = nullptr;
    std::mutex mutex_;
    std::string output_;
    std::thread reader_;
};

}  // namespace vantrel::test
