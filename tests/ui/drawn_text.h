// The text of the toolkit's last frame, read back from its draw lists: each
// line's glyphs with their code points, place and colour; and the pixels the
// program's renderer makes of them (the font texture sampled filtered, the
// glyphs blended over one another), to hold against a screenshot of the
// program. A glyph that loses a row or a column on the screen, or comes from
// another face, shows as a mismatch; nothing is compared with a stored image.
#pragma once

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <imgui.h>
#include <imgui_internal.h>

#include "support/x11_session.h"
#include "ui/look/pictographs.h"
#include "utf8_text.h"

namespace vantrel::test {

struct DrawnGlyph {
    char32_t code_point = 0;
    ImRect rect;     // in points
    ImVec2 uv_min;   // in the font texture
    ImVec2 uv_max;
    ImVec4 clip;     // the scissor, in points
    ImU32 colour = 0;
};

// One line of one text drawn: its glyphs left to right (spaces draw none).
struct DrawnLine {
    std::u32string text;
    std::vector<DrawnGlyph> glyphs;

    ImRect rect() const {
        ImRect bounds = glyphs.front().rect;
        for (const DrawnGlyph& glyph : glyphs) bounds.Add(glyph.rect);
        return bounds;
    }
};

namespace drawn_text_detail {

using TexturePlace = std::pair<float, float>;

// Every glyph of the built fonts by the corner of its place in the texture.
inline std::map<TexturePlace, char32_t> glyphs_by_place() {
    std::map<TexturePlace, char32_t> places;
    for (const ImFont* font : ImGui::GetIO().Fonts->Fonts)
        for (const ImFontGlyph& glyph : font->Glyphs)
            if (glyph.Visible) places.emplace(TexturePlace{glyph.U0, glyph.V0}, glyph.Codepoint);
    return places;
}

// The code points the fonts draw for `utf8`, spaces left out.
inline std::u32string without_spaces(std::string_view utf8) {
    std::u32string text;
    for (const char32_t c : utf8_to_code_points(to_imgui_text(utf8)))
        if (c != U' ') text.push_back(c);
    return text;
}

}  // namespace drawn_text_detail

// The lines of text in the last frame's draw data, in drawing order: glyphs
// drawn one after the other in one colour, left to right, form a line; a
// glyph left of the one before starts the next (a wrapped text's next row).
inline std::vector<DrawnLine> drawn_lines() {
    const ImDrawData* data = ImGui::GetDrawData();
    const ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    const auto places = drawn_text_detail::glyphs_by_place();
    std::vector<DrawnLine> lines;
    if (data == nullptr) return lines;
    for (int list_index = 0; list_index < data->CmdListsCount; ++list_index) {
        const ImDrawList& list = *data->CmdLists[list_index];
        for (const ImDrawCmd& command : list.CmdBuffer) {
            if (command.UserCallback != nullptr || command.TextureId != atlas.TexID) continue;
            const ImDrawIdx* indices = list.IdxBuffer.Data + command.IdxOffset;
            int last_vertex = -8;
            // A glyph is a quad of four vertices in a row, drawn as two
            // triangles (0 1 2, 0 2 3), that samples the texture away from
            // its white pixel; shapes sample only that pixel.
            for (unsigned int i = 0; i + 6 <= command.ElemCount; i += 3) {
                const int a = indices[i] + static_cast<int>(command.VtxOffset);
                const bool quad = indices[i + 1] == indices[i] + 1 && indices[i + 2] == indices[i] + 2 &&
                                  indices[i + 3] == indices[i] && indices[i + 4] == indices[i] + 2 &&
                                  indices[i + 5] == indices[i] + 3;
                if (!quad) continue;
                const ImDrawVert& top_left = list.VtxBuffer[a];
                const ImDrawVert& bottom_right = list.VtxBuffer[a + 2];
                const auto found = places.find({top_left.uv.x, top_left.uv.y});
                if (found == places.end()) continue;
                const DrawnGlyph glyph{found->second, ImRect(top_left.pos, bottom_right.pos), top_left.uv,
                                       bottom_right.uv, command.ClipRect, top_left.col};
                // The next glyph of the same text follows at once; a glyph left of
                // the last one starts the text's next row.
                const bool same_text = a == last_vertex + 4 && !lines.empty() &&
                                       lines.back().glyphs.back().colour == glyph.colour &&
                                       glyph.rect.Min.x >= lines.back().glyphs.back().rect.Min.x;
                if (!same_text) lines.emplace_back();
                lines.back().text.push_back(glyph.code_point);
                lines.back().glyphs.push_back(glyph);
                last_vertex = a;
                i += 3;
            }
        }
    }
    return lines;
}

// The one line of the last frame that ends with `text` (spaces aside).
inline std::optional<DrawnLine> drawn_line_ending_with(std::string_view text) {
    const std::u32string wanted = drawn_text_detail::without_spaces(text);
    std::optional<DrawnLine> found;
    for (DrawnLine& line : drawn_lines()) {
        if (!line.text.ends_with(wanted)) continue;
        if (found) return std::nullopt;  // ambiguous
        found = std::move(line);
    }
    return found;
}

// What the renderer puts in each pixel of `box` for a line: the share of
// the text's colour, 0 to 1.
struct TextPixels {
    int min_x = 0;
    int min_y = 0;
    int width = 0;
    int height = 0;
    std::vector<float> coverage;  // rows top to bottom
    Rgb colour;

    // Nothing outside the box.
    float at(int x, int y) const {
        if (x < min_x || y < min_y || x >= min_x + width || y >= min_y + height) return 0.0f;
        return coverage[static_cast<std::size_t>((y - min_y) * width + (x - min_x))];
    }
};

// The line as `pixels_per_point` pixels per point draw it: each pixel whose
// centre a glyph's quad holds, within the scissor, samples the font texture
// filtered where the quad's texture corners put that centre. A centre on
// the quad's left or lower edge is inside, on its right or upper edge not,
// as Mesa's software renderer decides for the window's upside-down rows.
inline TextPixels render_line(const DrawnLine& line, float pixels_per_point) {
    int tex_width = 0;
    int tex_height = 0;
    unsigned char* alpha = nullptr;
    ImGui::GetIO().Fonts->GetTexDataAsAlpha8(&alpha, &tex_width, &tex_height);
    const auto texel = [&](int x, int y) {
        x = std::clamp(x, 0, tex_width - 1);
        y = std::clamp(y, 0, tex_height - 1);
        return alpha[y * tex_width + x] / 255.0f;
    };
    const auto sample = [&](float u, float v) {
        const float x = u * static_cast<float>(tex_width) - 0.5f;
        const float y = v * static_cast<float>(tex_height) - 0.5f;
        const int x0 = static_cast<int>(std::floor(x));
        const int y0 = static_cast<int>(std::floor(y));
        const float fx = x - static_cast<float>(x0);
        const float fy = y - static_cast<float>(y0);
        return (texel(x0, y0) * (1 - fx) + texel(x0 + 1, y0) * fx) * (1 - fy) +
               (texel(x0, y0 + 1) * (1 - fx) + texel(x0 + 1, y0 + 1) * fx) * fy;
    };

    const ImRect bounds = line.rect();
    TextPixels pixels;
    pixels.min_x = static_cast<int>(std::floor(bounds.Min.x * pixels_per_point)) - 1;
    pixels.min_y = static_cast<int>(std::floor(bounds.Min.y * pixels_per_point)) - 1;
    pixels.width = static_cast<int>(std::ceil(bounds.Max.x * pixels_per_point)) + 1 - pixels.min_x;
    pixels.height = static_cast<int>(std::ceil(bounds.Max.y * pixels_per_point)) + 1 - pixels.min_y;
    pixels.coverage.assign(static_cast<std::size_t>(pixels.width * pixels.height), 0.0f);
    const ImU32 colour = line.glyphs.front().colour;
    pixels.colour = {static_cast<int>((colour >> IM_COL32_R_SHIFT) & 0xFF),
                     static_cast<int>((colour >> IM_COL32_G_SHIFT) & 0xFF),
                     static_cast<int>((colour >> IM_COL32_B_SHIFT) & 0xFF)};
    const float opacity = static_cast<float>((colour >> IM_COL32_A_SHIFT) & 0xFF) / 255.0f;

    for (const DrawnGlyph& glyph : line.glyphs) {
        const float x0 = glyph.rect.Min.x * pixels_per_point;
        const float x1 = glyph.rect.Max.x * pixels_per_point;
        const float y0 = glyph.rect.Min.y * pixels_per_point;
        const float y1 = glyph.rect.Max.y * pixels_per_point;
        // The scissor is set in whole pixels, from the clip rectangle truncated.
        const int clip_x0 = static_cast<int>(glyph.clip.x * pixels_per_point);
        const int clip_y0 = static_cast<int>(glyph.clip.y * pixels_per_point);
        const int clip_x1 = clip_x0 + static_cast<int>((glyph.clip.z - glyph.clip.x) * pixels_per_point);
        const int clip_y1 = clip_y0 + static_cast<int>((glyph.clip.w - glyph.clip.y) * pixels_per_point);
        const int first_x = std::max(static_cast<int>(std::ceil(x0 - 0.5f)), clip_x0);
        const int end_x = std::min(static_cast<int>(std::ceil(x1 - 0.5f)), clip_x1);
        const int first_y = std::max(static_cast<int>(std::floor(y0 - 0.5f)) + 1, clip_y0);
        const int end_y = std::min(static_cast<int>(std::floor(y1 - 0.5f)) + 1, clip_y1);
        for (int y = first_y; y < end_y; ++y) {
            const float v = glyph.uv_min.y + (y + 0.5f - y0) / (y1 - y0) * (glyph.uv_max.y - glyph.uv_min.y);
            for (int x = first_x; x < end_x; ++x) {
                const float u = glyph.uv_min.x + (x + 0.5f - x0) / (x1 - x0) * (glyph.uv_max.x - glyph.uv_min.x);
                float& covered = pixels.coverage[static_cast<std::size_t>((y - pixels.min_y) * pixels.width +
                                                                          (x - pixels.min_x))];
                covered += sample(u, v) * opacity * (1.0f - covered);
            }
        }
    }
    return pixels;
}

// A mismatch under which a text shows as its glyphs: well under what a glyph
// that lost a row or a column, or one of another face, gives (a sixth and
// more), well over what the renderer's rounding leaves of the right glyphs
// (a fortieth at most).
inline constexpr double TEXT_MISMATCH_TOLERANCE = 0.12;

// How far the screenshot is from `expected` in its box: each pixel's share
// of the text's colour over the background (the commonest colour of the
// pixels the text leaves untouched), against the expected share; the
// differences summed, over the text's whole coverage. 0 when the same; 1
// when none of the text shows.
inline double text_mismatch(const Screenshot& shot, const TextPixels& expected) {
    std::map<std::tuple<int, int, int>, int> untouched;
    for (int y = expected.min_y; y < expected.min_y + expected.height; ++y)
        for (int x = expected.min_x; x < expected.min_x + expected.width; ++x)
            if (expected.at(x, y) == 0.0f) {
                const Rgb c = shot.at(x, y);
                ++untouched[{c.r, c.g, c.b}];
            }
    if (untouched.empty()) return 1.0;
    const auto background = std::ranges::max_element(untouched, {}, [](const auto& entry) { return entry.second; });
    const auto [bg_r, bg_g, bg_b] = background->first;
    const double dr = expected.colour.r - bg_r;
    const double dg = expected.colour.g - bg_g;
    const double db = expected.colour.b - bg_b;
    const double contrast = dr * dr + dg * dg + db * db;
    if (contrast == 0.0) return 1.0;
    double difference = 0.0;
    double total = 0.0;
    for (int y = expected.min_y; y < expected.min_y + expected.height; ++y)
        for (int x = expected.min_x; x < expected.min_x + expected.width; ++x) {
            const Rgb c = shot.at(x, y);
            const double shown =
                std::clamp(((c.r - bg_r) * dr + (c.g - bg_g) * dg + (c.b - bg_b) * db) / contrast, 0.0, 1.0);
            difference += std::abs(shown - expected.at(x, y));
            total += expected.at(x, y);
        }
    return total > 0.0 ? difference / total : 1.0;
}

}  // namespace vantrel::test
