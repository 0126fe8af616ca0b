/*
 * Cuts the pipe's bytes into lines, keeping whatever follows a line break for later calls and
 * reading again only when no whole line is left.
 */
#include "platform/pipe_line_reader.h"

#include <array>
#include <utility>

namespace vantrel {
namespace {

std::string without_carriage_return(std::string line) {
    if (line.ends_with('\r')) line.pop_back();
    return line;
}

}  // namespace

std::optional<std::string> PipeLineReader::next_line() {
    std::array<char, 4096> buffer;
    while (true) {
        if (const auto end = pending_.find('\n'); end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            // With "a\r\nb" pending, this call returns "a" and "b" stays for the next.
            pending_.erase(0, end + 1);
            return without_carriage_return(std::move(line));
        }
        if (ended_) break;
        const auto count = pipe_.read_some(buffer);
        // A failed read is treated like the end, so text already received still comes out as the
        // last line.
        if (!count || *count == 0) {
            ended_ = true;
            break;
        }
        pending_.append(buffer.data(), *count);
    }
    if (pending_.empty()) return std::nullopt;
    return without_carriage_return(std::exchange(pending_, {}));
}

}  // namespace vantrel
