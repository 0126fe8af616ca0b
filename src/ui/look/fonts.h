// The fonts of the interface: the text sizes the views use, in regular and
// bold, rasterised for the current pixels-per-point so that text stays crisp at
// every interface scale. DejaVu Sans carries the text; Symbola fills in the
// symbols it lacks and the pictographs above U+FFFF (see pictographs.h).
// Only the fonts the views have asked for are built: each costs its share of
// the atlas and lookup tables for every code point up to the pictographs, and
// the time to rasterise it, and a window shows only a few of them.
#pragma once

#include <array>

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

// Which fonts build_fonts makes; the default text size in regular is always one.
enum class FontSet {
    DefaultOnly,  // that one alone, forgetting what font() was asked for: a window's first fonts
    Asked,        // every one font() has been asked for
    Every,        // every size in both weights
};

// Replaces the atlas's fonts with `set`, rasterised at `pixels_per_point`
// pixels per point, and builds it. Afterwards font() hands out these fonts;
// their sizes are in pixels, so the toolkit's global font scale must be
// 1 / pixels_per_point. False when the atlas could not be built.
bool build_fonts(ImFontAtlas& atlas, float pixels_per_point, FontSet set = FontSet::Asked);

// The font of the FONT_SIZES entry nearest to `size` points in `weight`. One
// that is not built is noted for the next build_fonts, and until then the
// built font of that weight nearest in size stands in; null before build_fonts.
ImFont* font(float size, FontWeight weight = FontWeight::Regular);

// Whether font() handed out a stand-in since the last build_fonts: a frame
// drawn so is not shown; the fonts are built again and the frame drawn anew.
bool fonts_missing();

}  // namespace vantrel
