// Setting any CompressionSettings field from text, by the field's own name, as
// "--set NAME=VALUE" does on the command line.
#pragma once

#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "cli/option_values.h"
#include "settings/compression_settings.h"

namespace vantrel {

// One "NAME=VALUE" as given.
struct SettingAssignment {
    std::string name;
    std::string value;

    bool operator==(const SettingAssignment&) const = default;
};

// Splits at the first "="; the name must not be empty (the value may be).
std::expected<SettingAssignment, std::string> split_assignment(std::string_view text);

// Sets the field called `name` from `value`. Numbers, texts (as given), bools
// (true/false/1/0), enumerations by member name, position or label, "none"
// for audio_bitrate_kbps and target_size, crop as X,Y,W,H, cuts as "none" or
// START-END,START-END,... (ids from next_cut_id). On failure the settings are
// unchanged and the text names the field and lists what it accepts, or lists
// every field for an unknown name.
std::expected<void, std::string> assign_setting(CompressionSettings& settings, std::string_view name,
                                                std::string_view value);

// Appends the range as a cut with the next id, as the timeline does.
void append_cut(CompressionSettings& settings, const TimeRange& range);

// Every field's name, in record order.
std::span<const std::string_view> setting_names();

// What the field called `name` accepts, e.g. "true, false, 1 or 0"; empty for
// an unknown name.
std::string accepted_values(std::string_view name);

}  // namespace vantrel
