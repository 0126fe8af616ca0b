/*
 * Maps a parsed JSON document onto a caller's list of keys, and joins bare file names to the
 * application data folder for the text file functions.
 */
#include "stored_json_file.h"

#include "app_folders.h"
#include "text_file.h"

namespace vantrel {

std::expected<std::vector<const nlohmann::json*>, StoredValuesRefusal> stored_values(
    const nlohmann::json& document, std::span<const std::string_view> keys) {
    // The pointers lead into `document`, so it must outlive the result; a stored JSON null still
    // gives a non-null pointer.
    std::vector<const nlohmann::json*> values(keys.size(), nullptr);
    if (document.is_object()) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (auto found = document.find(std::string(keys[i])); found != document.end()) values[i] = &*found;
        }
        return values;
    }
    if (!document.is_array()) return std::unexpected(StoredValuesRefusal{});
    // This length is at least 1, so it can't be confused with the 0 above.
    if (document.size() > keys.size()) return std::unexpected(StoredValuesRefusal{document.size()});
    for (std::size_t i = 0; i < document.size(); ++i) values[i] = &document[i];
    return values;
}

std::expected<void, std::string> save_stored_file(std::string_view file_name, std::string_view text) {
    return write_text_file(app_data_dir() / file_name, text);
}

std::expected<std::string, std::string> read_stored_file(std::string_view file_name) {
    return read_text_file(app_data_dir() / file_name);
}

}  // namespace vantrel
