// The program's dark look: the colours the views paint with and the toolkit
// style installed at start-up.
#pragma once

#include <cstdint>

#include <imgui.h>

namespace vantrel {

// An opaque colour from its hex code (0x7C3AED), or with an unmultiplied alpha.
constexpr ImU32 rgb(std::uint32_t hex, std::uint8_t alpha = 255) {
    return IM_COL32((hex >> 16) & 0xFF, (hex >> 8) & 0xFF, hex & 0xFF, alpha);
}

// White at an unmultiplied alpha: hairlines, grids, faint fills.
constexpr ImU32 white(std::uint8_t alpha) { return IM_COL32(255, 255, 255, alpha); }

// The interface palette.
inline constexpr ImU32 ACCENT_VIOLET = rgb(0x7C3AED);
inline constexpr ImU32 PAGE_BACKGROUND = rgb(0x0B0C10);
inline constexpr ImU32 CARD_FILL = rgb(0x101117);
inline constexpr ImU32 SECTION_CARD_FILL = rgb(0x0D0E14);
inline constexpr ImU32 TEXT_PRIMARY = rgb(0xF8FAFC);
inline constexpr ImU32 TEXT_SECONDARY = rgb(0x94A3B8);
inline constexpr ImU32 SKY_BLUE = rgb(0x38BDF8);
inline constexpr ImU32 BLUE = rgb(0x3B82F6);
inline constexpr ImU32 GREEN = rgb(0x34D399);
inline constexpr ImU32 RED = rgb(0xF87171);
inline constexpr ImU32 HAIRLINE = white(22);
// Buttons at rest, and buttons that cannot be pressed.
inline constexpr ImU32 INACTIVE_FILL = rgb(0x161821);
// Warnings and the batch line.
inline constexpr ImU32 AMBER = rgb(0xFBBF24);

// Starts from the toolkit's dark colours and replaces those of the theme
// table: window, widget states, faint and extreme backgrounds, text
// selection, outlines and widget corner radius.
void apply_theme(ImGuiStyle& style);

}  // namespace vantrel
