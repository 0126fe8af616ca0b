/*
 * Starts a program on the test's console with its output going into a pipe, and lets the test
 * watch, kill or wait for it. A reader thread gathers the output under a mutex, while the waiting
 * methods look at that text and at the process handle. ProcessHandle owns a handle to a child
 * found by name, so the test can see whether it outlives its parent.
 */
#include "windows/console_child.h"

#include <stdexcept>
#include <utility>

#include <windows.h>

#include <tlhelp32.h>

#include "platform/windows_text.h"
#include "utf8_text.h"

namespace vantrel::test {

// The source is left null, so the handle is closed just once.
ProcessHandle::ProcessHandle(ProcessHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

ProcessHandle::~ProcessHandle() {
    if (handle_ != nullptr) CloseHandle(handle_);
}

bool process_ended(const ProcessHandle& process, std::chrono::milliseconds timeout) {
    // A process handle becomes signalled when the process exits; a timeout or a failed wait gives
    // false.
    return WaitForSingleObject(process.get(), static_cast<DWORD>(timeout.count())) == WAIT_OBJECT_0;
}

ConsoleChild::ConsoleChild(const std::filesystem::path& program, const std::vector<std::string>& args) {
    // A console to share: the test may run without one (its output a pipe).
    // With one already there this fails and changes nothing.
    AllocConsole();
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    HANDLE write_end = nullptr;
    if (!CreatePipe(&output_read_, &write_end, &inherit, 0)) throw std::runtime_error("CreatePipe failed");
    // Both ends were created inheritable; the child should get only the write end.
    SetHandleInformation(output_read_, HANDLE_FLAG_INHERIT, 0);

    // CreateProcessW may write into the command line, so it needs a mutable buffer.
    std::wstring line = windows_command_line(program, args);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = write_end;
    startup.hStdError = write_end;
    PROCESS_INFORMATION info{};
    const BOOL started = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE,
                                        CREATE_UNICODE_ENVIRONMENT, nullptr, nullptr,
                                        &startup, &info);
    // The parent's copy must go, or ReadFile would never see the end of the pipe and the reader
    // could not be joined.
    CloseHandle(write_end);
    if (!started) throw std::runtime_error("cannot start " + path_to_utf8(program));
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    id_ = info.dwProcessId;
    // Reading all the time keeps the child from blocking on a full pipe.
    reader_ = std::thread([this] {
        char buffer[4096];
        DWORD count = 0;
        while (ReadFile(output_read_, buffer, sizeof(buffer), &count, nullptr) && count > 0) {
            std::lock_guard lock(mutex_);
            output_.append(buffer, count);
        }
    });
}

// The order matters: the process has to end before the reader can run out of input, and the reader
// must be joined before its handle is closed.
ConsoleChild::~ConsoleChild() {
    TerminateProcess(process_, 1);
    WaitForSingleObject(process_, INFINITE);
    reader_.join();
    CloseHandle(output_read_);
    CloseHandle(process_);
}

bool ConsoleChild::wait_for_output(const std::string& text, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        // Searches all the text so far, so a match split over two reads is still found.
        if (output().find(text) != std::string::npos) return true;
        if (WaitForSingleObject(process_, 50) == WAIT_OBJECT_0) return output().find(text) != std::string::npos;
    }
    return false;
}

std::string ConsoleChild::output() {
    std::lock_guard lock(mutex_);
    return output_;
}

std::optional<ProcessHandle> ConsoleChild::child_named(const std::wstring& executable) const {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return std::nullopt;
    std::optional<ProcessHandle> found;
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless the size is set.
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !found; more = Process32NextW(snapshot, &entry)) {
        // Only direct children count, and case is ignored in the name.
        if (entry.th32ParentProcessID != id_ || lstrcmpiW(entry.szExeFile, executable.c_str()) != 0) continue;
        // process_ended needs the SYNCHRONIZE right to wait on this handle.
        if (HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, entry.th32ProcessID))
            found.emplace(process);
    }
    CloseHandle(snapshot);
    return found;
}

// Returns without waiting for the end, and the child gets no chance to clean up.
void ConsoleChild::terminate() const { TerminateProcess(process_, 1); }

std::optional<int> ConsoleChild::wait(std::chrono::milliseconds timeout) {
    if (WaitForSingleObject(process_, static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    // Asked only after the exit, since a running process would report STILL_ACTIVE.
    GetExitCodeProcess(process_, &code);
    return static_cast<int>(code);
}

}  // namespace vantrel::test
