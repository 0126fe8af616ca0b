// The changes the command line makes to each opened input's settings: --set,
// --cut and --hide, applied in the order given.
#pragma once

#include <expected>
#include <span>
#include <string>
#include <variant>

#include "cli/option_values.h"
#include "cli/settings_assignment.h"
#include "settings/compression_settings.h"
#include "settings/ui_settings.h"

namespace vantrel {

// --hide KEY: a control group by its VisibleSettings key ("fps", "trimTimeline").
struct HiddenGroup {
    std::string key;

    bool operator==(const HiddenGroup&) const = default;
};

// --set NAME=VALUE, --cut START-END (a new cut with the next id), --hide KEY.
using SettingsEdit = std::variant<SettingAssignment, TimeRange, HiddenGroup>;

// Applies the edits in order; stops at the first one that cannot apply (an
// unknown setting or group, a bad value) with its text.
std::expected<void, std::string> apply_settings_edits(CompressionSettings& settings, VisibleSettings& visible,
                                                      std::span<const SettingsEdit> edits);

}  // namespace vantrel
