#include "ui/look/fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <imgui_freetype.h>

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

#include "ui/look/embedded_fonts.h"
#include "ui/look/pictographs.h"

namespace vantrel {

namespace {

constexpr std::size_t SIZE_COUNT = FONT_SIZES.size();
constexpr std::size_t FONT_COUNT = 2 * SIZE_COUNT;

// A font's place among FONT_SIZES in both weights.
std::size_t font_index(std::size_t size_index, FontWeight weight) {
    return (weight == FontWeight::Bold ? SIZE_COUNT : 0) + size_index;
}

std::size_t nearest_size_index(float size) {
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < SIZE_COUNT; ++i)
        if (std::abs(FONT_SIZES[i] - size) < std::abs(FONT_SIZES[nearest] - size)) nearest = i;
    return nearest;
}

const std::size_t DEFAULT_FONT_INDEX = font_index(nearest_size_index(DEFAULT_FONT_SIZE), FontWeight::Regular);

struct Fonts {
    std::array<ImFont*, FONT_COUNT> built{};  // null where not built
    std::bitset<FONT_COUNT> asked;
    bool stand_in_given = false;
};

Fonts& fonts() {
    static Fonts state;
    return state;
}

// Symbols the views show besides plain text.
constexpr char32_t INTERFACE_SYMBOLS[] = {
    U'\u00B0', U'\u00B7', U'\u00D7', U'\u00F7',  // ° · × ÷
    U'\u2192', U'\u2197', U'\u21BA', U'\u21BB', U'\u21C4', U'\u21C5',  // → ↗ ↺ ↻ ⇄ ⇅
    U'\u2212', U'\u2264', U'\u2265',  // − ≤ ≥
    U'\u23F8', U'\u25B6', U'\u25CB', U'\u25CF',  // ⏸ ▶ ○ ●
    U'\u2699', U'\u26A0', U'\u2702', U'\u2713', U'\u2715', U'\u27F3', U'\u2B06',  // ⚙ ⚠ ✂ ✓ ✕ ⟳ ⬆
    U'\uFFFD',  // shown for bytes of file names that are not UTF-8
};

// Blank texels around a pictograph's place in the atlas.
constexpr int PICTOGRAPH_BORDER = 1;

// A pictograph rasterised from Symbola, waiting for its place in the atlas.
struct PendingPictograph {
    int rect_index = 0;
    ImFont* font = nullptr;
    ImWchar stand_in = 0;
    int width = 0;
    int height = 0;
    std::vector<unsigned char> coverage;
};

struct FreeTypeLibrary {
    FT_Library library = nullptr;
    FreeTypeLibrary() { FT_Init_FreeType(&library); }
    FreeTypeLibrary(const FreeTypeLibrary&) = delete;
    FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;
    ~FreeTypeLibrary() {
        if (library) FT_Done_FreeType(library);
    }
};

struct FreeTypeFace {
    FT_Face face = nullptr;
    FreeTypeFace(FT_Library library, std::span<const unsigned char> bytes) {
        if (library)
            FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face);
    }
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;
    ~FreeTypeFace() {
        if (face) FT_Done_Face(face);
    }
};

// Sized as the atlas's FreeType builder sizes a face: the whole height from
// ascender to descender is the font's pixel size.
bool set_pixel_height(FT_Face face, float pixel_height) {
    FT_Size_RequestRec request{};
    request.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
    request.height = static_cast<FT_Long>(pixel_height) * 64;
    return FT_Request_Size(face, &request) == 0;
}

// Rasterises each pictograph for `font` and reserves its place in the atlas.
void add_pictographs(ImFontAtlas& atlas, ImFont* font, FT_Face symbols, float pixel_height,
                     std::vector<PendingPictograph>& pending) {
    if (!symbols || !set_pixel_height(symbols, pixel_height)) return;
    for (const auto& pictograph : PICTOGRAPHS) {
        const FT_UInt index = FT_Get_Char_Index(symbols, pictograph.code_point);
        if (index == 0 || FT_Load_Glyph(symbols, index, FT_LOAD_DEFAULT) != 0 ||
            FT_Render_Glyph(symbols->glyph, FT_RENDER_MODE_NORMAL) != 0)
            continue;
        const FT_GlyphSlot slot = symbols->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        PendingPictograph glyph;
        glyph.font = font;
        glyph.stand_in = static_cast<ImWchar>(pictograph.stand_in);
        glyph.width = static_cast<int>(bitmap.width);
        glyph.height = static_cast<int>(bitmap.rows);
        glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.height);
        for (int row = 0; row < glyph.height; ++row)
            for (int column = 0; column < glyph.width; ++column)
                glyph.coverage[static_cast<std::size_t>(row) * glyph.width + column] =
                    bitmap.buffer[row * bitmap.pitch + column];
        // The vertical offset is from the baseline here; it becomes relative
        // to the line's top once the atlas knows the font's ascent. The atlas
        // packs such places edge to edge, so each has a blank texel around
        // it: text between pixels samples a texel beyond the glyph's edge,
        // which must not belong to its neighbour.
        const ImVec2 offset(static_cast<float>(slot->bitmap_left - PICTOGRAPH_BORDER),
                            static_cast<float>(-slot->bitmap_top - PICTOGRAPH_BORDER));
        const float advance = static_cast<float>(slot->advance.x) / 64.0f;
        glyph.rect_index = atlas.AddCustomRectFontGlyph(font, glyph.stand_in, glyph.width + 2 * PICTOGRAPH_BORDER,
                                                        glyph.height + 2 * PICTOGRAPH_BORDER, advance, offset);
        pending.push_back(std::move(glyph));
    }
}

// Copies the rasterised pictographs into their reserved places and moves
// them from the baseline to the line's top.
void place_pictographs(ImFontAtlas& atlas, const std::vector<PendingPictograph>& pending) {
    unsigned char* pixels = nullptr;
    int atlas_width = 0;
    int atlas_height = 0;
    atlas.GetTexDataAsAlpha8(&pixels, &atlas_width, &atlas_height);
    if (!pixels) return;
    for (const auto& glyph : pending) {
        const ImFontAtlasCustomRect* rect = atlas.GetCustomRectByIndex(glyph.rect_index);
        if (!rect->IsPacked()) continue;
        for (int row = 0; row < glyph.height; ++row)
            for (int column = 0; column < glyph.width; ++column)
                pixels[(rect->Y + PICTOGRAPH_BORDER + row) * atlas_width + rect->X + PICTOGRAPH_BORDER + column] =
                    glyph.coverage[static_cast<std::size_t>(row) * glyph.width + column];
        if (auto* placed = const_cast<ImFontGlyph*>(glyph.font->FindGlyphNoFallback(glyph.stand_in))) {
            const float ascent = std::round(glyph.font->Ascent);
            placed->Y0 += ascent;
            placed->Y1 += ascent;
        }
    }
}

ImFontConfig font_config(std::span<const unsigned char> bytes, float pixel_height, bool merge) {
    ImFontConfig config;
    config.FontData = const_cast<unsigned char*>(bytes.data());
    config.FontDataSize = static_cast<int>(bytes.size());
    // Marked as the atlas's own so that it reads them in place: for bytes it
    // does not own it would take a copy per font, some 130 MB for all of them.
    // disown_font_data() takes them back before the atlas could free them.
    config.FontDataOwnedByAtlas = true;
    config.SizePixels = pixel_height;
    config.MergeMode = merge;
    config.PixelSnapH = true;
    config.OversampleH = 1;
    config.OversampleV = 1;
    config.GlyphRanges = interface_glyph_ranges();
    return config;
}

// The font bytes are part of the program: the atlas must never free them.
// Its input is dropped too; a new scale rebuilds from scratch.
void disown_font_data(ImFontAtlas& atlas) {
    for (ImFontConfig& config : atlas.ConfigData) {
        config.FontData = nullptr;
        config.FontDataOwnedByAtlas = false;
    }
    atlas.ClearInputData();
}

}  // namespace

const ImWchar* interface_glyph_ranges() {
    static const ImVector<ImWchar> ranges = [] {
        ImFontGlyphRangesBuilder builder;
        static const ImWchar text_ranges[] = {
            0x0020, 0x017F,  // Basic Latin, Latin-1 Supplement, Latin Extended-A
            0x2010, 0x205E,  // General Punctuation
            0,
        };
        builder.AddRanges(text_ranges);
        for (const char32_t symbol : INTERFACE_SYMBOLS) builder.AddChar(static_cast<ImWchar>(symbol));
        for (const auto& pictograph : PICTOGRAPHS) builder.AddChar(static_cast<ImWchar>(pictograph.stand_in));
        ImVector<ImWchar> built;
        builder.BuildRanges(&built);
        return built;
    }();
    return ranges.Data;
}

bool build_fonts(ImFontAtlas& atlas, float pixels_per_point, FontSet set) {
    Fonts& state = fonts();
    if (set == FontSet::DefaultOnly) state.asked.reset();
    if (set == FontSet::Every) state.asked.set();
    state.asked.set(DEFAULT_FONT_INDEX);
    state.built.fill(nullptr);
    state.stand_in_given = false;
    atlas.Clear();
    atlas.FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
    atlas.FontBuilderFlags = 0;
    // Text is rasterised one texel per pixel; lines are drawn as polygons
    // rather than from baked textures, which depend on the atlas's filtering.
    atlas.Flags |= ImFontAtlasFlags_NoBakedLines | ImFontAtlasFlags_NoMouseCursors;

    FreeTypeLibrary freetype;
    FreeTypeFace symbols(freetype.library, embedded_symbol_font());
    std::vector<PendingPictograph> pending;

    for (const FontWeight weight : {FontWeight::Regular, FontWeight::Bold}) {
        const auto text_bytes = weight == FontWeight::Bold ? embedded_bold_text_font() : embedded_text_font();
        for (std::size_t size_index = 0; size_index < SIZE_COUNT; ++size_index) {
            const std::size_t index = font_index(size_index, weight);
            if (!state.asked.test(index)) continue;
            const float pixel_height = FONT_SIZES[size_index] * pixels_per_point;
            ImFontConfig text = font_config(text_bytes, pixel_height, false);
            ImFont* added = atlas.AddFont(&text);
            ImFontConfig symbol_fill = font_config(embedded_symbol_font(), pixel_height, true);
            atlas.AddFont(&symbol_fill);
            if (!added) {
                disown_font_data(atlas);
                state.built.fill(nullptr);
                return false;
            }
            add_pictographs(atlas, added, symbols.face, pixel_height, pending);
            state.built[index] = added;
        }
    }
    const bool built = atlas.Build();
    if (built) place_pictographs(atlas, pending);
    disown_font_data(atlas);
    if (!built) state.built.fill(nullptr);
    return built;
}

ImFont* font(float size, FontWeight weight) {
    Fonts& state = fonts();
    const std::size_t size_index = nearest_size_index(size);
    if (ImFont* built = state.built[font_index(size_index, weight)]) return built;
    if (std::none_of(state.built.begin(), state.built.end(), [](const ImFont* f) { return f != nullptr; }))
        return nullptr;
    state.asked.set(font_index(size_index, weight));
    state.stand_in_given = true;
    // The built size nearest to the one asked for, in its weight if there is one.
    ImFont* stand_in = nullptr;
    float nearest_distance = 0.0f;
    const FontWeight other_weight = weight == FontWeight::Bold ? FontWeight::Regular : FontWeight::Bold;
    for (const FontWeight candidate_weight : {weight, other_weight}) {
        for (std::size_t i = 0; i < SIZE_COUNT; ++i) {
            ImFont* candidate = state.built[font_index(i, candidate_weight)];
            const float distance = std::abs(FONT_SIZES[i] - size);
            if (candidate && (!stand_in || distance < nearest_distance)) {
                stand_in = candidate;
                nearest_distance = distance;
            }
        }
        if (stand_in) break;
    }
    return stand_in;
}

bool fonts_missing() { return fonts().stand_in_given; }

}  // namespace vantrel
