// The panels' controls bound to one field of the compression settings: each
// shows the field and hands a change to the state (settings_change.h), so no
// view writes the settings itself.
#pragma once

#include <span>
#include <string>

#include "app_state/main_app.h"
#include "app_state/settings_change.h"
#include "ui/look/setting_controls.h"

namespace vantrel {

// A text box over a text field.
void setting_text_box(MainApp& app, const char* id, std::string CompressionSettings::*field, float width,
                      const char* hint = nullptr);

// A check box over a flag.
void setting_checkbox(MainApp& app, const char* label, bool CompressionSettings::*field, const TextStyle& style);

// A drop-down list of `choices` over a choice.
template <class E>
void setting_choice_list(MainApp& app, const char* id, E CompressionSettings::*field, std::span<const E> choices,
                         float width) {
    E value = app.settings.*field;
    if (enum_choice_list(id, value, choices, width)) set_setting(app, field, value);
}

}  // namespace vantrel
