// Setting the libcurl options a request's safety rests on. A libcurl that
// does not know an option, or rejects its value, answers with an error and
// leaves its default in force (for the protocol lists: plain HTTP allowed),
// so every refusal must stop the request.
#pragma once

#include <curl/curl.h>

#include <expected>
#include <span>
#include <string>
#include <variant>

namespace vantrel {

struct CurlOption {
    CURLoption option;
    const char* name;  // for the error text
    std::variant<long, const char*> value;
};

// Sets each option in order; the first refusal ends it with
// "libcurl refused {name}: {libcurl's reason}".
std::expected<void, std::string> set_curl_options(CURL* curl, std::span<const CurlOption> options);

}  // namespace vantrel
