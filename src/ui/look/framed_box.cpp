#include "ui/look/framed_box.h"

#include <algorithm>

namespace vantrel {

FramedBox::FramedBox(const BoxLook& look, float width)
    : look_(look), width_(width), top_left_(ImGui::GetCursorScreenPos()) {
    ImDrawList* draw_list = ImGui::GetWindowDrawList();
    draw_list->ChannelsSplit(2);
    draw_list->ChannelsSetCurrent(1);
    ImGui::SetCursorScreenPos(ImVec2(top_left_.x + look_.margin.x, top_left_.y + look_.margin.y));
    ImGui::BeginGroup();
}

FramedBox::~FramedBox() {
    ImGui::EndGroup();
    const ImVec2 contents = ImGui::GetItemRectSize();
    const ImVec2 size(std::max(width_, contents.x + 2.0f * look_.margin.x), contents.y + 2.0f * look_.margin.y);
    const ImVec2 bottom_right(top_left_.x + size.x, top_left_.y + size.y);
    ImDrawList* draw_list = ImGui::GetWindowDrawList();
    draw_list->ChannelsSetCurrent(0);
    draw_list->AddRectFilled(top_left_, bottom_right, look_.fill, look_.rounding);
    if (look_.stroke != 0) draw_list->AddRect(top_left_, bottom_right, look_.stroke, look_.rounding, 0, 1.0f);
    draw_list->ChannelsMerge();
    ImGui::SetCursorScreenPos(top_left_);
    ImGui::Dummy(size);
}

}  // namespace vantrel
