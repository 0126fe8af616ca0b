#include "platform/pipe_reader.h"

#include <array>

namespace vantrel {

std::expected<std::string, std::string> read_to_end(PipeReader& pipe) {
    std::string bytes;
    std::array<char, 64 * 1024> buffer;
    while (true) {
        auto count = pipe.read_some(buffer);
        if (!count) return std::unexpected(count.error());
        if (*count == 0) return bytes;
        bytes.append(buffer.data(), *count);
    }
}

}  // namespace vantrel
