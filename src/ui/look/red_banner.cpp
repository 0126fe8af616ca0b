#include "ui/look/red_banner.h"

#include <algorithm>

#include <imgui.h>

#include "ui/look/styled_text.h"
#include "ui/look/theme.h"

namespace vantrel {

namespace {

constexpr ImU32 BANNER_FILL = IM_COL32(239, 68, 68, 30);
const ImVec2 BANNER_MARGIN(12.0f, 8.0f);
constexpr TextStyle BANNER_TEXT{.size = 12.0f, .colour = RED};

}  // namespace

void red_banner(std::string_view text, float width) {
    const ImVec2 top_left = ImGui::GetCursorScreenPos();
    const float text_width = std::max(width - 2.0f * BANNER_MARGIN.x, 1.0f);
    ImDrawList* draw_list = ImGui::GetWindowDrawList();
    // The box goes under the text, which is laid out first to know its height.
    draw_list->ChannelsSplit(2);
    draw_list->ChannelsSetCurrent(1);
    ImGui::SetCursorScreenPos(ImVec2(top_left.x + BANNER_MARGIN.x, top_left.y + BANNER_MARGIN.y));
    ImGui::BeginGroup();
    wrapped_text(BANNER_TEXT, text, text_width);
    ImGui::EndGroup();
    const float height = ImGui::GetItemRectSize().y + 2.0f * BANNER_MARGIN.y;
    draw_list->ChannelsSetCurrent(0);
    const ImVec2 bottom_right(top_left.x + width, top_left.y + height);
    draw_list->AddRectFilled(top_left, bottom_right, BANNER_FILL, 10.0f);
    draw_list->AddRect(top_left, bottom_right, RED, 10.0f, 0, 1.0f);
    draw_list->ChannelsMerge();
    ImGui::SetCursorScreenPos(top_left);
    ImGui::Dummy(ImVec2(width, height));
}

}  // namespace vantrel
