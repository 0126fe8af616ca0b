// Strict JSON reading shared by every file and document the program reads:
// a key repeated within one object and any text after the value are errors.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vantrel {

// Parses one JSON document. Whitespace (space, tab, line feed, carriage
// return) may surround the value; anything else after it is an error.
std::expected<nlohmann::json, std::string> parse_strict_json(std::string_view text);

}  // namespace vantrel
