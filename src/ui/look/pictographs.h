// Pictographs above U+FFFF. This build of Dear ImGui stores characters in 16
// bits, so it cannot look such code points up; each one the views show gets a
// stand-in in the Private Use Area, under which the font atlas holds the real
// glyph (see fonts.h). Texts reach the toolkit through to_imgui_text().
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace vantrel {

struct Pictograph {
    char32_t code_point;  // what the text says, e.g. U+1F4C2
    char32_t stand_in;    // what the toolkit is given, in U+E000..U+F8FF
};

inline constexpr std::array<Pictograph, 7> PICTOGRAPHS = {{
    {U'\U0001F50A', U'\uE000'},  // 🔊 speaker
    {U'\U0001F507', U'\uE001'},  // 🔇 muted speaker
    {U'\U0001F3AC', U'\uE002'},  // 🎬 clapper board
    {U'\U0001F3A8', U'\uE003'},  // 🎨 palette
    {U'\U0001F4C2', U'\uE004'},  // 📂 open folder
    {U'\U0001F4DA', U'\uE005'},  // 📚 books
    {U'\U0001F512', U'\uE006'},  // 🔒 lock
}};

// `text` (UTF-8) with every pictograph above replaced by its stand-in; all
// other bytes, including malformed ones, are kept as they are.
std::string to_imgui_text(std::string_view text);

}  // namespace vantrel
