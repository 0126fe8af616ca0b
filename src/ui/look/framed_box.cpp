#include "ui/look/framed_box.h"

#include <algorithm>

namespace vantrel {

void framed_box(const BoxLook& look, float width, const std::function<void(float inner_width)>& contents) {
    const ImVec2 top_left = ImGui::GetCursorScreenPos();
    ImDrawList* draw_list = ImGui::GetWindowDrawList();
    // The box goes under the contents, which are laid out first to know their height.
    draw_list->ChannelsSplit(2);
    draw_list->ChannelsSetCurrent(1);
    ImGui::SetCursorScreenPos(ImVec2(top_left.x + look.margin.x, top_left.y + look.margin.y));
    ImGui::BeginGroup();
    contents(std::max(width - 2.0f * look.margin.x, 1.0f));
    ImGui::EndGroup();
    const float height = ImGui::GetItemRectMax().y - top_left.y + look.margin.y;
    draw_list->ChannelsSetCurrent(0);
    const ImVec2 bottom_right(top_left.x + width, top_left.y + height);
    draw_list->AddRectFilled(top_left, bottom_right, look.fill, look.rounding);
    if (look.stroke) draw_list->AddRect(top_left, bottom_right, look.stroke, look.rounding, 0, 1.0f);
    draw_list->ChannelsMerge();
    ImGui::SetCursorScreenPos(top_left);
    ImGui::Dummy(ImVec2(width, height));
}

}  // namespace vantrel
