#include "ui/look/fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "ui/look/embedded_fonts.h"
#include "ui/look/pictographs.h"

#include <imgui_freetype.h>

namespace vantrel {
namespace {

// Every symbol the views show, besides letters.
constexpr char32_t SHOWN_SYMBOLS[] = {
    U'⬆', U'⚙', U'✂', U'✓', U'✕', U'⟳', U'○', U'↻', U'⇄', U'⇅', U'⚠', U'↗', U'▶', U'⏸', U'·', U'×', U'→', U'—',
    U'●', U'°', U'–', U'↺', U'−', U'≤', U'≥', U'÷', U'…', U'\uFFFD',
};

class FontsTest : public ::testing::Test {
protected:
    FontsTest() : context_(ImGui::CreateContext()) {}
    ~FontsTest() override { ImGui::DestroyContext(context_); }

    ImFontAtlas& atlas() { return *ImGui::GetIO().Fonts; }

    // The texels of `glyph` in the built `fonts`: its rectangle in the atlas.
    struct GlyphTexels {
        const unsigned char* pixels = nullptr;
        int atlas_width = 0;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1 and y1 just past the glyph

        unsigned char at(int x, int y) const { return pixels[y * atlas_width + x]; }
        bool on_edge(int x, int y) const { return x == x0 || x == x1 - 1 || y == y0 || y == y1 - 1; }
    };
    static GlyphTexels texels_of(ImFontAtlas& fonts, const ImFontGlyph& glyph) {
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        fonts.GetTexDataAsAlpha8(&pixels, &width, &height);
        return {pixels,
                width,
                static_cast<int>(glyph.U0 * width + 0.5f),
                static_cast<int>(glyph.V0 * height + 0.5f),
                static_cast<int>(glyph.U1 * width + 0.5f),
                static_cast<int>(glyph.V1 * height + 0.5f)};
    }

    // The texels of `glyph` in the built `fonts`, row by row.
    static std::vector<unsigned char> coverage(ImFontAtlas& fonts, const ImFontGlyph& glyph) {
        const GlyphTexels texels = texels_of(fonts, glyph);
        std::vector<unsigned char> values;
        for (int y = texels.y0; y < texels.y1; ++y)
            for (int x = texels.x0; x < texels.x1; ++x) values.push_back(texels.at(x, y));
        return values;
    }

    // Whether any texel of `glyph` in the built atlas is covered.
    bool has_ink(const ImFontGlyph& glyph) {
        const auto values = coverage(atlas(), glyph);
        return std::any_of(values.begin(), values.end(), [](unsigned char value) { return value > 0; });
    }

    // Whether the outermost texels of `glyph` are blank, so that sampling
    // between texels at its edge reads nothing of a neighbour in the atlas.
    bool blank_border(const ImFontGlyph& glyph) {
        const GlyphTexels texels = texels_of(atlas(), glyph);
        for (int y = texels.y0; y < texels.y1; ++y)
            for (int x = texels.x0; x < texels.x1; ++x)
                if (texels.on_edge(x, y) && texels.at(x, y) != 0) return false;
        return true;
    }

    // Every symbol and pictograph the views show has a glyph with ink in `found`.
    void expect_every_symbol_drawn(const ImFont* found, float size) {
        ASSERT_NE(found, nullptr) << size;
        for (const char32_t symbol : SHOWN_SYMBOLS) {
            const ImFontGlyph* glyph = found->FindGlyphNoFallback(static_cast<ImWchar>(symbol));
            ASSERT_NE(glyph, nullptr) << "U+" << std::hex << static_cast<unsigned>(symbol) << " at " << size;
            EXPECT_TRUE(has_ink(*glyph)) << "U+" << std::hex << static_cast<unsigned>(symbol);
        }
        for (const auto& pictograph : PICTOGRAPHS) {
            const ImFontGlyph* glyph = found->FindGlyphNoFallback(static_cast<ImWchar>(pictograph.stand_in));
            ASSERT_NE(glyph, nullptr) << "U+" << std::hex << static_cast<unsigned>(pictograph.code_point);
            EXPECT_TRUE(has_ink(*glyph)) << "U+" << std::hex << static_cast<unsigned>(pictograph.code_point);
            EXPECT_GT(glyph->AdvanceX, 0.0f);
            EXPECT_TRUE(blank_border(*glyph)) << "U+" << std::hex << static_cast<unsigned>(pictograph.code_point);
            // Within the line: below its top, not far under its bottom.
            EXPECT_GE(glyph->Y0, 0.0f);
            EXPECT_LE(glyph->Y1, found->FontSize * 1.25f);
        }
    }

private:
    ImGuiContext* context_;
};

TEST_F(FontsTest, EverySizeInBothWeightsAtThePixelSize) {
    ASSERT_TRUE(build_fonts(atlas(), 1.5f, FontSet::Every));
    for (const FontWeight weight : {FontWeight::Regular, FontWeight::Bold}) {
        for (const float size : FONT_SIZES) {
            const ImFont* found = font(size, weight);
            ASSERT_NE(found, nullptr) << size;
            EXPECT_FLOAT_EQ(found->FontSize, size * 1.5f) << size;
        }
    }
    EXPECT_NE(font(13.0f, FontWeight::Regular), font(13.0f, FontWeight::Bold));
    EXPECT_NE(font(13.0f), font(13.5f));
}

TEST_F(FontsTest, AnUnlistedSizeGetsTheNearest) {
    ASSERT_TRUE(build_fonts(atlas(), 1.0f, FontSet::Every));
    EXPECT_EQ(font(13.4f), font(13.5f));
    EXPECT_EQ(font(100.0f, FontWeight::Bold), font(34.0f, FontWeight::Bold));
    EXPECT_EQ(font(1.0f), font(9.0f));
}

TEST_F(FontsTest, RebuildingReplacesTheFonts) {
    ASSERT_TRUE(build_fonts(atlas(), 1.0f, FontSet::Every));
    ASSERT_TRUE(build_fonts(atlas(), 1.25f, FontSet::Every));
    EXPECT_EQ(atlas().Fonts.Size, static_cast<int>(2 * FONT_SIZES.size()));
    EXPECT_FLOAT_EQ(font(20.0f)->FontSize, 25.0f);
}

TEST_F(FontsTest, EverySymbolAndPictographHasAVisibleGlyphInEveryFont) {
    ASSERT_TRUE(build_fonts(atlas(), 1.0f, FontSet::Every));
    for (const FontWeight weight : {FontWeight::Regular, FontWeight::Bold})
        for (const float size : FONT_SIZES) expect_every_symbol_drawn(font(size, weight), size);
}

// A window builds the default text font first and each other one when a view
// asks for it: until the next build the nearest built font stands in, and
// the frame that used it is known. Built then, it is the whole font, and it
// stays through a change of scale.
TEST_F(FontsTest, AFontIsBuiltOnceAskedForAndKeptAtAnotherScale) {
    for (const float scale : {1.0f, 1.25f, 1.5f}) {
        ASSERT_TRUE(build_fonts(atlas(), scale, FontSet::DefaultOnly));
        EXPECT_EQ(atlas().Fonts.Size, 1);
        EXPECT_FALSE(fonts_missing());
        EXPECT_FLOAT_EQ(font(DEFAULT_FONT_SIZE)->FontSize, DEFAULT_FONT_SIZE * scale);
        EXPECT_FALSE(fonts_missing()) << "the default font is built";

        EXPECT_EQ(font(20.0f, FontWeight::Bold), font(DEFAULT_FONT_SIZE));
        EXPECT_TRUE(fonts_missing());
        EXPECT_EQ(font(9.0f), font(DEFAULT_FONT_SIZE));

        ASSERT_TRUE(build_fonts(atlas(), scale));
        EXPECT_FALSE(fonts_missing());
        EXPECT_EQ(atlas().Fonts.Size, 3);
        for (const auto& [size, weight] : {std::pair{20.0f, FontWeight::Bold}, std::pair{9.0f, FontWeight::Regular}}) {
            const ImFont* built = font(size, weight);
            ASSERT_NE(built, font(DEFAULT_FONT_SIZE));
            EXPECT_FLOAT_EQ(built->FontSize, size * scale);
            expect_every_symbol_drawn(built, size);
        }
        EXPECT_NE(font(20.0f, FontWeight::Bold), font(20.0f, FontWeight::Regular));
        EXPECT_TRUE(fonts_missing()) << "regular 20 was not asked for before";

        ASSERT_TRUE(build_fonts(atlas(), scale * 1.2f));
        EXPECT_EQ(atlas().Fonts.Size, 4);
        EXPECT_FLOAT_EQ(font(20.0f, FontWeight::Bold)->FontSize, 20.0f * scale * 1.2f);
        EXPECT_FLOAT_EQ(font(20.0f)->FontSize, 20.0f * scale * 1.2f);
        EXPECT_FALSE(fonts_missing());
    }
}

// Letters, digits and punctuation come from the text face at every interface
// scale, drawn: compared with an atlas of the text face alone at the same size.
TEST_F(FontsTest, PlainTextComesFromTheTextFaceAtEveryScale) {
    const std::string plain = "-+0123456789x:.%ABCabc";
    for (const float scale : {1.0f, 1.25f, 1.45f, 1.5f}) {
        ASSERT_TRUE(build_fonts(atlas(), scale, FontSet::Every));
        for (const FontWeight weight : {FontWeight::Regular, FontWeight::Bold}) {
            const auto bytes = weight == FontWeight::Bold ? embedded_bold_text_font() : embedded_text_font();
            for (const float size : FONT_SIZES) {
                ImFontAtlas alone;
                alone.FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
                ImFontConfig config;
                config.FontData = const_cast<unsigned char*>(bytes.data());
                config.FontDataSize = static_cast<int>(bytes.size());
                config.FontDataOwnedByAtlas = false;
                config.SizePixels = size * scale;
                config.PixelSnapH = true;
                const ImFont* reference = alone.AddFont(&config);
                ASSERT_TRUE(alone.Build());
                const ImFont* built = font(size, weight);
                for (const char c : plain) {
                    const std::string where = fmt::format("'{}' at {} x {} {}", c, size, scale,
                                                          weight == FontWeight::Bold ? "bold" : "regular");
                    const ImFontGlyph* glyph = built->FindGlyphNoFallback(static_cast<ImWchar>(c));
                    const ImFontGlyph* expected = reference->FindGlyphNoFallback(static_cast<ImWchar>(c));
                    ASSERT_TRUE(glyph && expected) << where;
                    EXPECT_TRUE(glyph->Visible && has_ink(*glyph)) << where;
                    EXPECT_FLOAT_EQ(glyph->AdvanceX, expected->AdvanceX) << where;
                    EXPECT_EQ(coverage(atlas(), *glyph), coverage(alone, *expected)) << where;
                }
            }
        }
    }
}

TEST_F(FontsTest, PictographTextMeasuresLikeItsGlyphs) {
    ASSERT_TRUE(build_fonts(atlas(), 1.0f, FontSet::Every));
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(800, 600);
    io.FontDefault = font(DEFAULT_FONT_SIZE);
    ImGui::NewFrame();
    const std::string folder = to_imgui_text("📂");
    const float width = ImGui::CalcTextSize(folder.c_str()).x;
    const ImFontGlyph* glyph = font(DEFAULT_FONT_SIZE)->FindGlyphNoFallback(0xE004);
    ASSERT_NE(glyph, nullptr);
    EXPECT_FLOAT_EQ(width, glyph->AdvanceX);
    // The glyph is not the replacement character the toolkit shows for code
    // points it cannot hold.
    EXPECT_NE(glyph, font(DEFAULT_FONT_SIZE)->FindGlyphNoFallback(0xFFFD));
    ImGui::EndFrame();
}

}  // namespace
}  // namespace vantrel
