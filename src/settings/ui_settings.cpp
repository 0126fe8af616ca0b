/*
 * Turns the window's settings into JSON text and back. Writing formats the text directly, while
 * reading parses it strictly and passes each part to a small reader that returns either a value or
 * an error text; the first error ends the parse. The VISIBLE_FLAGS table drives both directions,
 * so the flags are written and read under the same keys. A top-level part may be absent and then
 * keeps its default, but a flag missing inside "visible" is an error.
 */
#include "settings/ui_settings.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "stored_json_file.h"
#include "strict_json.h"

namespace vantrel {
namespace {

using nlohmann::json;

constexpr std::string_view FILE_NAME = "ui_settings.json";

// Top-level keys, in file order; also the order of the positional form.
constexpr std::array<std::string_view, 3> TOP_LEVEL_KEYS = {"visible", "exportMode", "uiScale"};

std::string format_scale(float scale) {
    // JSON has no notation for NaN or infinity, so null is written to keep the file parseable.
    if (!std::isfinite(scale)) return "null";
    // fmt gives the shortest text that reads back as the same float, but
    // leaves integral values bare ("1", "2"); the file writes them as "1.0".
    std::string text = fmt::format("{}", scale);
    // Looking for "e" as well leaves exponent forms alone: "1" becomes "1.0", while "1.25" and
    // "1e-05" stay as they are.
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

// How a value that has the wrong type is named in error texts.
std::string describe(const json& value) {
    switch (value.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return fmt::format("boolean `{}`", value.get<bool>());
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return fmt::format("integer `{}`", value.dump());
        case json::value_t::number_float:
            return fmt::format("floating point `{}`", value.dump());
        case json::value_t::string:
            // dump() supplies the quotes and escapes, so a string appears in the message as it
            // would in JSON.
            return fmt::format("string {}", value.dump());
        case json::value_t::array:
            return "sequence";
        default:
            return "map";
    }
}

std::string invalid_type(const json& value, std::string_view expected) {
    return fmt::format("invalid type: {}, expected {}", describe(value), expected);
}

std::expected<bool, std::string> read_flag(const json& value) {
    if (!value.is_boolean()) return std::unexpected(invalid_type(value, "a boolean"));
    return value.get<bool>();
}

std::expected<VisibleSettings, std::string> read_visible(const json& value) {
    if (!value.is_object() && !value.is_array()) return std::unexpected(invalid_type(value, "struct VisibleSettings"));
    // The positional form has no keys to tell what is missing, so its length must match the table
    // exactly.
    if (value.is_array() && value.size() != VISIBLE_FLAGS.size()) {
        return std::unexpected(fmt::format("invalid length {}, expected struct VisibleSettings with {} elements",
                                           value.size(), VISIBLE_FLAGS.size()));
    }
    VisibleSettings visible;
    for (size_t i = 0; i < VISIBLE_FLAGS.size(); ++i) {
        const VisibleFlag& flag = VISIBLE_FLAGS[i];
        const json* stored = nullptr;
        if (value.is_array()) {
            // In an array, the flag's place in VISIBLE_FLAGS decides its meaning, so reordering
            // that table changes how such files are read. In an object, order does not matter, and
            // keys outside the table are never looked at.
            stored = &value[i];
        } else if (auto found = value.find(std::string(flag.key)); found != value.end()) {
            stored = &*found;
        } else {
            return std::unexpected(fmt::format("missing field `{}`", flag.key));
        }
        auto flag_value = read_flag(*stored);
        if (!flag_value) return std::unexpected(flag_value.error());
        // The table holds pointers to members, which lets one loop fill every flag.
        visible.*flag.member = *flag_value;
    }
    return visible;
}

std::string expected_export_modes() {
    std::string list = "one of ";
    for (ExportMode mode : ALL_EXPORT_MODES) {
        if (mode != ALL_EXPORT_MODES.front()) list += ", ";
        list += fmt::format("`{}`", export_mode_name(mode));
    }
    return list;
}

std::expected<ExportMode, std::string> read_export_mode(const json& value) {
    if (!value.is_string()) return std::unexpected(invalid_type(value, "enum ExportMode"));
    const auto& name = value.get_ref<const std::string&>();
    // The match is exact, including case: "Both" is rejected with the list of accepted names.
    if (auto mode = export_mode_from_name(name)) return *mode;
    return std::unexpected(fmt::format("unknown variant `{}`, expected {}", name, expected_export_modes()));
}

std::expected<float, std::string> read_scale(const json& value) {
    // Whole numbers count too, so a scale stored as 1 is accepted. The value is not limited to the
    // allowed range here; clamp_ui_scale does that separately.
    if (!value.is_number()) return std::unexpected(invalid_type(value, "f32"));
    return static_cast<float>(value.get<double>());
}

}  // namespace

// The pointer leads into `visible` itself, so writing through it changes the caller's settings,
// and it lives no longer than they do. An unknown key gives null.
bool* visible_flag_by_key(VisibleSettings& visible, std::string_view key) {
    for (const VisibleFlag& flag : VISIBLE_FLAGS) {
        if (flag.key == key) return &(visible.*flag.member);
    }
    return nullptr;
}

// These names are what the file stores, so changing one makes files with the old name fail in
// read_export_mode.
std::string_view export_mode_name(ExportMode mode) {
    switch (mode) {
        case ExportMode::Together:
            return "together";
        case ExportMode::Separated:
            return "separated";
        case ExportMode::Both:
            return "both";
        case ExportMode::AudioOnly:
            return "audio_only";
    }
    return "together";
}

std::optional<ExportMode> export_mode_from_name(std::string_view name) {
    // Searching by export_mode_name keeps both directions in step, but a mode absent from
    // ALL_EXPORT_MODES could be written and not read back.
    for (ExportMode mode : ALL_EXPORT_MODES) {
        if (export_mode_name(mode) == name) return mode;
    }
    return std::nullopt;
}

float clamp_ui_scale(float scale) {
    // std::clamp would hand NaN back, since its comparisons are all false. Infinities need no such
    // test and end at the limits.
    if (std::isnan(scale)) return 1.0f;
    return std::clamp(scale, MIN_UI_SCALE, MAX_UI_SCALE);
}

std::string ui_settings_to_json(float scale, const VisibleSettings& visible, ExportMode mode) {
    std::string text = "{\n  \"visible\": {\n";
    for (const VisibleFlag& flag : VISIBLE_FLAGS) {
        // Comparing addresses finds the last flag, which must have no comma after it. This works
        // only while the loop takes its elements by reference.
        const bool last = &flag == &VISIBLE_FLAGS.back();
        text += fmt::format("    \"{}\": {}{}\n", flag.key, visible.*flag.member, last ? "" : ",");
    }
    text += fmt::format("  }},\n  \"exportMode\": \"{}\",\n  \"uiScale\": {}\n}}", export_mode_name(mode),
                        format_scale(scale));
    return text;
}

std::expected<UiSettings, std::string> parse_ui_settings(std::string_view text) {
    auto document = parse_strict_json(text);
    if (!document) return std::unexpected(document.error());
    const auto values = stored_values(*document, TOP_LEVEL_KEYS);
    if (!values) {
        // An array_length of 0 is reported as a wrong type, and other lengths as an array with too
        // many elements.
        if (values.error().array_length == 0) return std::unexpected(invalid_type(*document, "struct UiSettings"));
        return std::unexpected(fmt::format("invalid length {}, expected at most {} elements",
                                           values.error().array_length, TOP_LEVEL_KEYS.size()));
    }
    // The indices follow TOP_LEVEL_KEYS, so the two must change together. A null pointer means
    // that the part is absent.
    const json* visible = (*values)[0];
    const json* export_mode = (*values)[1];
    const json* ui_scale = (*values)[2];

    UiSettings settings;
    if (visible) {
        auto read = read_visible(*visible);
        if (!read) return std::unexpected(read.error());
        settings.visible = *read;
    }
    if (export_mode) {
        auto read = read_export_mode(*export_mode);
        if (!read) return std::unexpected(read.error());
        settings.export_mode = *read;
    }
    if (ui_scale) {
        auto read = read_scale(*ui_scale);
        if (!read) return std::unexpected(read.error());
        settings.ui_scale = *read;
    }
    return settings;
}

std::expected<void, std::string> save_ui_settings(float scale, const VisibleSettings& visible, ExportMode mode) {
    return save_stored_file(FILE_NAME, ui_settings_to_json(scale, visible, mode));
}

UiSettings load_ui_settings() { return load_stored_file<UiSettings>(FILE_NAME, parse_ui_settings); }

}  // namespace vantrel
