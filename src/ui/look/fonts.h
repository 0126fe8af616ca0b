// The fonts of the interface: every text size the views use, in regular and
// bold, rasterised for the current pixels-per-point so that text stays crisp at
// every interface scale. DejaVu Sans carries the text; Symbola fills in the
// symbols it lacks and the pictographs above U+FFFF (see pictographs.h).
#pragma once

#include <array>
#include <vector>

#include <imgui.h>

namespace vantrel {

enum class FontWeight { Regular, Bold };

// Every text size, in points, that the views use.
inline constexpr std::array<float, 17> FONT_SIZES = {9.0f,  10.0f, 10.5f, 11.0f, 11.5f, 12.0f, 12.5f, 13.0f, 13.5f,
                                                     14.0f, 14.5f, 15.0f, 16.5f, 20.0f, 24.0f, 32.0f, 34.0f};

// Text whose size the views do not set.
inline constexpr float DEFAULT_FONT_SIZE = 14.0f;

// The code points every font covers, as the toolkit's zero-terminated list of
// inclusive ranges: Latin, general punctuation, the symbols the views show,
// U+FFFD, and the stand-ins of the pictographs.
const ImWchar* interface_glyph_ranges();

// Replaces the atlas's fonts with FONT_SIZES in both weights, rasterised at
// `pixels_per_point` pixels per point, and builds it. Afterwards font() hands
// out these fonts; their sizes are in pixels, so the toolkit's global font
// scale must be 1 / pixels_per_point. False when the atlas could not be built.
bool build_fonts(ImFontAtlas& atlas, float pixels_per_point);

// The built font nearest to `size` points in `weight`; null before build_fonts.
ImFont* font(float size, FontWeight weight = FontWeight::Regular);

}  // namespace vantrel
