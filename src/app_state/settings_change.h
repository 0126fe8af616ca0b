// Every change the panels and the timeline make to the compression settings
// arrives here, so that the preview follows the settings in one place: the
// views edit nothing themselves.
#pragma once

#include <functional>
#include <utility>

#include "settings/compression_settings.h"

namespace vantrel {

struct MainApp;

// Stores `changed` as the settings, then tells the preview what changed of
// them, in this order: the colour, the rotation and mirroring, the crop, the
// speed, the pitch, and the output's mute (which the preview's mute takes).
// The trim range reaches the preview through the timeline's actions.
void change_settings(MainApp& app, CompressionSettings changed);

// change_settings with a copy of the settings that `edit` changed.
void edit_settings(MainApp& app, const std::function<void(CompressionSettings&)>& edit);

// One field of the settings set to `value`.
template <class Field, class Value>
void set_setting(MainApp& app, Field CompressionSettings::*field, Value value) {
    edit_settings(app, [&](CompressionSettings& settings) { settings.*field = std::move(value); });
}

}  // namespace vantrel
