/*
 * Holds the platform-independent half of the reader: passing on ownership of the handle and
 * collecting a whole stream. A moved-from reader keeps the closed value, so its destructor closes
 * nothing.
 */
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
    std::string bytes;
    std::array<char, 64 * 1024> buffer;
    while (true) {
        auto count = pipe.read_some(buffer);
        // An error discards the bytes collected so far.
        if (!count) return std::unexpected(count.error());
        if (*count == 0) return bytes;
        bytes.append(buffer.data(), *count);
    }
}

}  // namespace vantrel
