/*
 * Applies the theme to a style that starts out light, then compares it with the expected colours
 * and with a plain dark style. apply_theme must therefore bring in the dark defaults itself, since
 * a colour it left alone would keep its light value. Both styles belong to the fixture, so the
 * context's own style is not touched.
 */
#include "ui/look/theme.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// The style keeps colours as floats. Packing rounds each channel back to 8 bits, so 124 stored as
// 124/255 returns as 124 and the comparison can be exact.
ImU32 packed(const ImVec4& colour) { return ImGui::ColorConvertFloat4ToU32(colour); }

class ThemeTest : public ::testing::Test {
protected:
    ThemeTest() : context_(ImGui::CreateContext()) {
        ImGui::StyleColorsLight(&style_);  // anything but the dark start
        apply_theme(style_);
        ImGui::StyleColorsDark(&dark_);
    }
    ~ThemeTest() override { ImGui::DestroyContext(context_); }

    ImGuiContext* context_;
    ImGuiStyle style_;
    ImGuiStyle dark_;
};

TEST_F(ThemeTest, ThemeRowsReachTheirStyleColours) {
    const struct {
        ImGuiCol slot;
        ImU32 expected;
    } rows[] = {
        {ImGuiCol_WindowBg, rgb(0x101219)},
        {ImGuiCol_PopupBg, rgb(0x101219)},
        {ImGuiCol_Border, white(22)},
        {ImGuiCol_TableRowBgAlt, rgb(0x12141C)},
        {ImGuiCol_FrameBg, rgb(0x090A0E)},
        {ImGuiCol_ScrollbarBg, rgb(0x090A0E)},
        {ImGuiCol_Separator, white(20)},
        {ImGuiCol_Text, rgb(0x94A3B8)},
        {ImGuiCol_Button, rgb(0x161821)},
        {ImGuiCol_ButtonHovered, rgb(0x1F222E)},
        {ImGuiCol_ButtonActive, rgb(0x7C3AED)},
        {ImGuiCol_FrameBgHovered, rgb(0x1F222E)},
        {ImGuiCol_FrameBgActive, rgb(0x7C3AED)},
        {ImGuiCol_Header, rgb(0x1A1D28)},
        {ImGuiCol_HeaderHovered, rgb(0x1F222E)},
        {ImGuiCol_HeaderActive, rgb(0x7C3AED)},
        {ImGuiCol_TextSelectedBg, rgb(0x7C3AED, 160)},
    };
    for (const auto& row : rows)
        EXPECT_EQ(packed(style_.Colors[row.slot]), row.expected) << ImGui::GetStyleColorName(row.slot);
}

TEST_F(ThemeTest, OutlinesAndCorners) {
    EXPECT_FLOAT_EQ(style_.WindowBorderSize, 1.0f);
    EXPECT_FLOAT_EQ(style_.FrameBorderSize, 1.0f);
    EXPECT_FLOAT_EQ(style_.FrameRounding, 7.0f);
    EXPECT_FLOAT_EQ(style_.WindowRounding, 6.0f);
}

TEST_F(ThemeTest, EverythingElseKeepsTheDarkDefaults) {
    for (const ImGuiCol slot : {ImGuiCol_CheckMark, ImGuiCol_SliderGrab, ImGuiCol_TitleBgActive, ImGuiCol_Tab,
                                ImGuiCol_PlotHistogram, ImGuiCol_TextDisabled})
        EXPECT_EQ(packed(style_.Colors[slot]), packed(dark_.Colors[slot])) << ImGui::GetStyleColorName(slot);
    // StyleColorsDark fills in colours only, so the spacing is compared with a newly constructed
    // style instead.
    EXPECT_FLOAT_EQ(style_.ItemSpacing.x, ImGuiStyle().ItemSpacing.x);
}

TEST(Palette, HexCodesAndAlpha) {
    // 0x7C, 0x3A and 0xED are 124, 58 and 237. The hex code has red in its highest byte, while
    // IM_COL32 by default packs it lowest, so the channels must be reordered. Without a second
    // argument the colour is opaque.
    EXPECT_EQ(rgb(0x7C3AED), IM_COL32(124, 58, 237, 255));
    // Alpha runs from 0 to 255 and is not a percentage.
    EXPECT_EQ(white(22), IM_COL32(255, 255, 255, 22));
    EXPECT_EQ(rgb(0x0B0C10, 30), IM_COL32(11, 12, 16, 30));
}

}  // namespace
}  // namespace vantrel
