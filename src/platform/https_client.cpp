/*
 * Gathers a streamed GET into one string and enforces the size limit piece by piece.
 */
#include "platform/https_client.h"

#include <fmt/format.h>

namespace vantrel {

std::expected<std::string, HttpsFailure> https_get(const std::string& url, std::chrono::milliseconds time_limit,
                                                   std::size_t max_body_bytes) {
    std::string body;
    HttpsBodyHandlers handlers;
    handlers.on_body = [&](std::span<const char> bytes) -> std::expected<void, std::string> {
        // `body` never exceeds the limit, so the subtraction cannot wrap. With a limit of 10 and 8
        // bytes held, 2 more fit and 3 are refused.
        if (bytes.size() > max_body_bytes - body.size()) {
            return std::unexpected(fmt::format("the response is larger than {} bytes", max_body_bytes));
        }
        body.append(bytes.data(), bytes.size());
        return {};
    };
    auto done = https_get_streamed(url, time_limit, handlers);
    if (!done) return std::unexpected(done.error());
    return body;
}

}  // namespace vantrel
