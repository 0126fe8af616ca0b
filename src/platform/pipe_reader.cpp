#include "platform/pipe_reader.h"

#include <array>
#include <utility>

namespace vantrel {

PipeReader::PipeReader(PipeReader&& other) noexcept : handle_(std::exchange(other.handle_, closed_handle())) {}

PipeReader& PipeReader::operator=(PipeReader&& other) noexcept {
    if (this != &other) {
        // The handle held so far would leak if it were overwritten unclosed.
        close();
        handle_ = std::exchange(other.handle_, closed_handle());
    }
    return *this;
}

PipeReader::~PipeReader() { close(); }

std::expected<std::string, std::string> read_to_end(PipeReader& pipe) {
    static const std::atomic<bool> writer_waited_for{false};
    return read_to_end_of_writer(pipe, writer_waited_for);
}

std::expected<std::string, std::string> read_to_end_of_writer(PipeReader& pipe, const std::atomic<bool>& writer_gone) {
    // How long a read may block before the writer's end is looked at again.
    constexpr std::chrono::milliseconds writer_check{50};
    std::string bytes;
    std::array<char, 64 * 1024> buffer;
    while (true) {
        // Read before looking at the flag: what the writer wrote before it
        // ended is already in the pipe.
        if (!pipe.wait_readable(writer_check)) {
            if (writer_gone && !pipe.wait_readable(std::chrono::milliseconds{0})) return bytes;
            continue;
        }
        auto count = pipe.read_some(buffer);
        if (!count) return std::unexpected(count.error());
        if (*count == 0) return bytes;
        bytes.append(buffer.data(), *count);
    }
}

}  // namespace vantrel
