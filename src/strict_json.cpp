#include "strict_json.h"

#include <set>
#include <vector>

#include <fmt/format.h>

namespace vantrel {

std::expected<nlohmann::json, std::string> parse_strict_json(std::string_view text) {
    // The JSON library would skip a byte order mark; only whitespace may surround the value.
    if (text.starts_with("\xEF\xBB\xBF")) return std::unexpected(std::string("byte order mark before the value"));
    // One set of seen keys per open object; the first repeated key is kept
    // for the error text.
    std::vector<std::set<std::string>> open_objects;
    std::string duplicate_key;
    bool has_duplicate = false;

    auto track_keys = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        switch (event) {
            case Event::object_start:
                open_objects.emplace_back();
                break;
            case Event::object_end:
                if (!open_objects.empty()) open_objects.pop_back();
                break;
            case Event::key:
                if (!open_objects.empty() && !open_objects.back().insert(parsed.get<std::string>()).second &&
                    !has_duplicate) {
                    has_duplicate = true;
                    duplicate_key = parsed.get<std::string>();
                }
                break;
            default:
                break;
        }
        return true;
    };

    nlohmann::json value;
    try {
        value = nlohmann::json::parse(text.begin(), text.end(), track_keys);
    } catch (const nlohmann::json::exception& error) {
        return std::unexpected(std::string(error.what()));
    }
    if (has_duplicate) return std::unexpected(fmt::format("duplicate field `{}`", duplicate_key));
    return value;
}

}  // namespace vantrel
