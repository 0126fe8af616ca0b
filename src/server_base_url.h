// The base addresses of the program's servers: HTTPS constants of the build,
// which an environment variable may replace (a mirror, a test server).
#pragma once

#include <string>
#include <string_view>

namespace vantrel {

// The value of `variable` when it is set and not empty, else `built_in`;
// trailing slashes removed, so that "/name" can be appended. Whatever it
// says, requests speak HTTPS only (see https_client.h).
std::string server_base_url(const char* variable, std::string_view built_in);

}  // namespace vantrel
