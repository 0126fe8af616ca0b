// The SHA-512 digest as update manifests write it: standard Base64 of the 64
// bytes. The hasher itself is the system's (platform/sha512_hasher.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/sha512_hasher.h"

namespace vantrel {

// The bytes of standard Base64 text (alphabet A-Z a-z 0-9 + /), with "="
// padding required and unused bits zero; none for anything else, including
// white space and the URL-safe alphabet.
std::optional<std::string> decode_base64(std::string_view text);

// The digest written as Base64 text; none unless it decodes to exactly 64 bytes.
std::optional<Sha512Digest> sha512_from_base64(std::string_view text);

}  // namespace vantrel
