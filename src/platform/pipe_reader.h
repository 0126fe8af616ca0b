// The read end of a pipe from a child process, owned: closing happens when the
// reader goes away. Reading blocks until bytes arrive or the writer closes.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <expected>
#include <span>
#include <string>

namespace vantrel {

#ifdef _WIN32
using NativeHandle = void*;  // HANDLE
#else
using NativeHandle = int;    // file descriptor
#endif

class PipeReader {
public:
    PipeReader() = default;
    explicit PipeReader(NativeHandle handle) : handle_(handle) {}
    PipeReader(PipeReader&& other) noexcept;
    PipeReader& operator=(PipeReader&& other) noexcept;
    PipeReader(const PipeReader&) = delete;
    PipeReader& operator=(const PipeReader&) = delete;
    ~PipeReader();

    bool is_open() const;
    NativeHandle native_handle() const { return handle_; }

    // Reads what is available, at most buffer.size() bytes; 0 means end of
    // stream. Interrupted reads are retried.
    std::expected<std::size_t, std::string> read_some(std::span<char> buffer);

    // Whether a read_some would return at once (bytes or the end of the
    // stream) within `timeout`.
    bool wait_readable(std::chrono::milliseconds timeout);

    void close();

private:
    static constexpr NativeHandle closed_handle() {
#ifdef _WIN32
        return nullptr;
#else
        return -1;
#endif
    }

    NativeHandle handle_ = closed_handle();
};

// Reads the pipe until the writer closes it.
std::expected<std::string, std::string> read_to_end(PipeReader& pipe);

// Reads the pipe until the writer closes it, or, once `writer_gone` is set,
// until nothing more is waiting in it: another process that was handed the
// write end (a grandchild) can keep it open long after the writer has ended.
std::expected<std::string, std::string> read_to_end_of_writer(PipeReader& pipe, const std::atomic<bool>& writer_gone);

}  // namespace vantrel
