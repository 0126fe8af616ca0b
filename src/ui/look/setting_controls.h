// The controls of the settings panels in the program's fonts: drop-down
// lists, text boxes, check boxes and radio buttons with the text size and
// colour the panels give, and the grid that sets pickers two to a row.
#pragma once

#include <cstdio>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include <imgui.h>

#include "settings/compression_enums.h"
#include "ui/look/styled_button.h"
#include "ui/look/styled_text.h"

namespace vantrel {

// A drop-down list `width` points wide at the cursor showing `shown`. While
// it returns true its pop-up is open: add the entries, then call
// end_choice_list().
bool begin_choice_list(const char* id, std::string_view shown, float width);
// An entry of the open pop-up, highlighted when `selected`; true when clicked.
bool choice_entry(std::string_view label, bool selected);
// A line between groups of entries, with 6 points of room.
void choice_separator();
void end_choice_list();

// A drop-down list of `choices` showing the label of `value`; a click on an
// entry sets `value`. True when it changed.
template <class E>
bool enum_choice_list(const char* id, E& value, std::span<const E> choices, float width) {
    bool changed = false;
    if (begin_choice_list(id, label(value), width)) {
        for (const E choice : choices)
            if (choice_entry(label(choice), choice == value) && choice != value) {
                value = choice;
                changed = true;
            }
        end_choice_list();
    }
    return changed;
}

// A single-line text box `width` points wide, with a faint `hint` while it
// is empty; true in the frame its text changes.
bool text_box(const char* id, std::string& text, float width, const char* hint = nullptr);

// A button of a two-way switch ("MB" or "%", "%" or "dB"): bold at 11,
// white on the accent while selected, grey without a fill otherwise.
ButtonLook switch_button_look(bool selected);

// The value text of the slider just drawn, written again in white with a
// dark edge: the toolkit centres it where the grab often sits, whose fill
// would hide it. Nothing while the slider is being typed into.
void slider_text_over_grab(const char* text);

// The same for `value` shown through the slider's own printf `format`.
template <class Value>
void slider_value_over_grab(const char* format, Value value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    slider_text_over_grab(text);
}

// A check box whose label has `style`; true when clicked.
bool styled_checkbox(const char* label, bool& value, const TextStyle& style);

// A radio button whose label has `style`; true when clicked.
bool styled_radio_button(const char* label, bool active, const TextStyle& style);

// Lays `count` cells out two to a row in two equal columns of the available
// width; a last cell left over takes the whole width. `gap_before(row)` is
// the room above each row; `draw_cell(index, width)` draws one cell at the
// cursor.
void two_column_rows(int count, const std::function<float(int)>& gap_before,
                     const std::function<void(int, float)>& draw_cell);

}  // namespace vantrel
