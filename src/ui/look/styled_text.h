// Text at the sizes, weights and colours the views give, in the interface's
// fonts (fonts.h). Texts may carry pictographs; they are handed to the
// toolkit through to_imgui_text().
#pragma once

#include <string_view>

#include <imgui.h>

#include "ui/look/fonts.h"

namespace vantrel {

// The font of `size` points in `weight` for as long as this lives.
class ScopedFont {
public:
    explicit ScopedFont(float size, FontWeight weight = FontWeight::Regular);
    ~ScopedFont();
    ScopedFont(const ScopedFont&) = delete;
    ScopedFont& operator=(const ScopedFont&) = delete;
};

struct TextStyle {
    float size = DEFAULT_FONT_SIZE;
    ImU32 colour = IM_COL32_WHITE;
    FontWeight weight = FontWeight::Regular;
};

// The size the text takes, in points, on one line.
ImVec2 text_size(const TextStyle& style, std::string_view text);

// Draws the text centred on `centre` without taking layout room.
void draw_text_centred(ImDrawList* draw_list, const TextStyle& style, ImVec2 centre, std::string_view text);

// One line of text as a layout item at the cursor.
void text_line(const TextStyle& style, std::string_view text);

// One line of text centred in the available width.
void centred_text_line(const TextStyle& style, std::string_view text);

// Text as a layout item, wrapped at `wrap_width` points.
void wrapped_text(const TextStyle& style, std::string_view text, float wrap_width);

// Moves the cursor right so that an item `width` points wide is centred in
// the available width (not when it is wider).
void centre_next_item(float width);

// Moves the cursor down by `points`, as a gap between items.
void vertical_gap(float points);

}  // namespace vantrel
