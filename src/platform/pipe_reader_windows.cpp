#include "platform/pipe_reader.h"

#include <utility>

#include <windows.h>

#include "platform/windows_text.h"

namespace vantrel {

bool PipeReader::is_open() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }

void PipeReader::close() {
    if (is_open()) CloseHandle(std::exchange(handle_, closed_handle()));
}

std::expected<std::size_t, std::string> PipeReader::read_some(std::span<char> buffer) {
    if (!is_open()) return std::unexpected(std::string("pipe is not open"));
    DWORD count = 0;
    DWORD wanted = buffer.size() > MAXDWORD ? MAXDWORD : static_cast<DWORD>(buffer.size());
    if (ReadFile(handle_, buffer.data(), wanted, &count, nullptr)) return count;
    DWORD error = GetLastError();
    // The writer closing its end shows up as a broken pipe, not as a zero read.
    if (error == ERROR_BROKEN_PIPE) return 0;
    return std::unexpected(windows_error_text(error));
}

bool PipeReader::wait_readable(std::chrono::milliseconds timeout) {
    // Anonymous pipes cannot be waited on: look at what is waiting in them.
    constexpr DWORD look_every_ms = 10;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        DWORD available = 0;
        // Failing, as after the writer closed its end, lets the read report it.
        if (!is_open() || !PeekNamedPipe(handle_, nullptr, 0, nullptr, &available, nullptr) || available > 0)
            return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        Sleep(look_every_ms);
    }
}

}  // namespace vantrel
