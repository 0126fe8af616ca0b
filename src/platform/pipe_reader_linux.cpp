/*
 * Implements the pipe reader on a file descriptor with poll and read. Both calls start again when
 * a signal interrupts them, so callers see only data, the end of the stream or a real error.
 */
#include "platform/pipe_reader.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <poll.h>
#include <unistd.h>

namespace vantrel {

bool PipeReader::is_open() const { return handle_ >= 0; }

void PipeReader::close() {
    // The handle is marked closed as it is handed over, so a second close, or the destructor after
    // it, does nothing.
    if (is_open()) ::close(std::exchange(handle_, closed_handle()));
}

std::expected<std::size_t, std::string> PipeReader::read_some(std::span<char> buffer) {
    if (!is_open()) return std::unexpected(std::string("pipe is not open"));
    while (true) {
        ssize_t count = ::read(handle_, buffer.data(), buffer.size());
        if (count >= 0) return static_cast<std::size_t>(count);
        if (errno != EINTR) return std::unexpected(std::string(std::strerror(errno)));
    }
}

bool PipeReader::wait_readable(std::chrono::milliseconds timeout) {
    // True makes the caller go on to read_some, which reports the closed pipe.
    if (!is_open()) return true;
    pollfd watched{handle_, POLLIN, 0};
    int ready = 0;
    do {
        ready = ::poll(&watched, 1, static_cast<int>(timeout.count()));
    } while (ready < 0 && errno == EINTR);
    // A failed poll lets the read report the error.
    return ready != 0;
}

}  // namespace vantrel
