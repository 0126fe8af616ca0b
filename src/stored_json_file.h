// The program's small JSON files in the application data folder (interface
// settings, privacy choices): each is written whole, read strictly, and read
// as its defaults when it is missing, unreadable or invalid.
#pragma once

#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace vantrel {

// Why a document holds no stored values; each file words it its own way.
struct StoredValuesRefusal {
    std::size_t array_length = 0;  // of an array with more values than keys; 0: neither an object nor an array
};

// The values stored under `keys`: by key in an object (unknown keys skipped)
// or by position in an array of at most keys.size() values. Null where a
// value is absent.
std::expected<std::vector<const nlohmann::json*>, StoredValuesRefusal> stored_values(
    const nlohmann::json& document, std::span<const std::string_view> keys);

// Replaces `file_name` in the application data folder with `text`.
std::expected<void, std::string> save_stored_file(std::string_view file_name, std::string_view text);

// The text of `file_name` in the application data folder.
std::expected<std::string, std::string> read_stored_file(std::string_view file_name);

// Reads `file_name` with `parse`; the default value when the file is missing,
// unreadable or does not parse.
template <class Value, class Parse>
Value load_stored_file(std::string_view file_name, Parse parse) {
    auto text = read_stored_file(file_name);
    if (!text) return Value{};
    return parse(*text).value_or(Value{});
}

}  // namespace vantrel
