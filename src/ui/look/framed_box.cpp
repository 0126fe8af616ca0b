/*
 * Paints a box behind contents whose height is known only after they are laid out. The constructor
 * splits the draw list, pulls in the window's right edge and opens a group; the destructor closes
 * the group, restores the edge and paints the box on the lower layer. Both must run in the same
 * window, with the contents in between.
 */
#include "ui/look/framed_box.h"

#include <algorithm>

#include <imgui_internal.h>

namespace vantrel {

FramedBox::FramedBox(const BoxLook& look, std::optional<float> width) : look_(look) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    top_left_ = ImGui::GetCursorScreenPos();
    width_ = width.value_or(ImGui::GetContentRegionAvail().x);
    // The box goes under the contents, which are laid out first to know its height.
    window->DrawList->ChannelsSplit(2);
    window->DrawList->ChannelsSetCurrent(1);
    // The right margin: controls that fill the available width stop short of it.
    saved_region_max_x_ = window->ContentRegionRect.Max.x;
    saved_work_max_x_ = window->WorkRect.Max.x;
    // With the left at 100, a width of 200 and a margin of 12, the edge moves to 288; contents
    // start at 112 and have 176 points.
    window->ContentRegionRect.Max.x = window->WorkRect.Max.x = top_left_.x + width_ - look_.margin.x;
    ImGui::SetCursorScreenPos(ImVec2(top_left_.x + look_.margin.x, top_left_.y + look_.margin.y));
    ImGui::BeginGroup();
}

FramedBox::~FramedBox() {
    ImGui::EndGroup();
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    window->ContentRegionRect.Max.x = saved_region_max_x_;
    window->WorkRect.Max.x = saved_work_max_x_;
    // Reads the group's rectangle, so no other item may come between EndGroup() and this.
    const float height = ImGui::GetItemRectMax().y - top_left_.y + look_.margin.y;
    const ImVec2 bottom_right(top_left_.x + width_, top_left_.y + height);
    ImDrawList* draw_list = window->DrawList;
    draw_list->ChannelsSetCurrent(0);
    draw_list->AddRectFilled(top_left_, bottom_right, look_.fill, look_.rounding);
    if (look_.stroke) draw_list->AddRect(top_left_, bottom_right, look_.stroke, look_.rounding, 0, 1.0f);
    draw_list->ChannelsMerge();
    // One item covering the whole box makes the layout continue below the bottom margin.
    ImGui::SetCursorScreenPos(top_left_);
    ImGui::Dummy(ImVec2(width_, height));
}

void framed_box(const BoxLook& look, float width, const std::function<void(float inner_width)>& contents) {
    const FramedBox box(look, width);
    // A width of 20 with margins of 12 would give -4; the floor keeps it at 1.
    contents(std::max(width - 2.0f * look.margin.x, 1.0f));
}

}  // namespace vantrel
