/*
 * Applies a list of options to one libcurl handle.
 */
#include "platform/curl_options.h"

#include <fmt/format.h>

namespace vantrel {

std::expected<void, std::string> set_curl_options(CURL* curl, std::span<const CurlOption> options) {
    for (const CurlOption& option : options) {
        // curl_easy_setopt is variadic, so the visitor must pass a plain long or pointer, not the
        // variant.
        const CURLcode code = std::visit(
            [&](auto value) { return curl_easy_setopt(curl, option.option, value); }, option.value);
        if (code != CURLE_OK)
            return std::unexpected(fmt::format("libcurl refused {}: {}", option.name, curl_easy_strerror(code)));
    }
    return {};
}

}  // namespace vantrel
