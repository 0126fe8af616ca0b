/*
 * Each control edits a local copy of its field and calls set_setting only when the control reports
 * a change, so an untouched control leaves the settings alone.
 */
#include "ui/setting_fields.h"

#include <utility>

namespace vantrel {

void setting_text_box(MainApp& app, const char* id, std::string CompressionSettings::*field, float width,
                      const char* hint) {
    std::string text = app.settings.*field;
    if (text_box(id, text, width, hint)) set_setting(app, field, std::move(text));
}

void setting_checkbox(MainApp& app, const char* label, bool CompressionSettings::*field, const TextStyle& style) {
    bool value = app.settings.*field;
    if (styled_checkbox(label, value, style)) set_setting(app, field, value);
}

}  // namespace vantrel
