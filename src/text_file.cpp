/*
 * Reads and writes whole files in binary mode, so that bytes pass unchanged, and words a stream
 * failure from errno.
 */
#include "text_file.h"

#include <cerrno>
#include <fstream>
#include <system_error>

#include <fmt/format.h>

#include "utf8_text.h"

namespace vantrel {
namespace {

std::string failure(std::string_view action, const std::filesystem::path& file) {
    return fmt::format("cannot {} {}: {}", action, path_to_utf8(file), std::generic_category().message(errno));
}

}  // namespace

std::expected<std::string, std::string> read_text_file(const std::filesystem::path& file) {
    // Cleared so that an error left by an earlier call doesn't reach the message.
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::unexpected(failure("open", file));
    // istream::read turns a failing buffer (e.g. a folder opened as a file)
    // into badbit instead of an exception.
    std::string content;
    // The last piece is usually short: read fails, yet gcount is above 0. 5000 bytes come as 4096,
    // then 904, then 0 ends the loop.
    char chunk[4096];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) content.append(chunk, static_cast<size_t>(in.gcount()));
    if (in.bad()) return std::unexpected(failure("read", file));
    return content;
}

std::expected<void, std::string> write_text_file(const std::filesystem::path& file, std::string_view content) {
    errno = 0;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return std::unexpected(failure("open", file));
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    // Closing flushes the buffer, so a write that fails only then is still caught below.
    out.close();
    if (!out) return std::unexpected(failure("write", file));
    return {};
}

}  // namespace vantrel
