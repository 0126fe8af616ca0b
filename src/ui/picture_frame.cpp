#include "ui/picture_frame.h"

#include <algorithm>
#include <cmath>

#include "app_state/main_app.h"
#include "ui/look/theme.h"

namespace vantrel {

namespace {

// Runs inside the renderer's pass over the draw lists, with the window's
// OpenGL context current: the player blits its frame into the picture.
void paint_video(const ImDrawList*, const ImDrawCmd* command) {
    auto& app = *static_cast<MainApp*>(command->UserCallbackData);
    const ImDrawData* draw_data = ImGui::GetDrawData();
    if (!app.preview.player || !draw_data) return;
    const float pixels_per_point = draw_data->FramebufferScale.x;
    const int framebuffer_height =
        static_cast<int>(std::lround(draw_data->DisplaySize.y * draw_data->FramebufferScale.y));
    const ImVec2 origin = draw_data->DisplayPos;
    const Rect& picture = app.view.video_picture;
    const ImVec4& clip = command->ClipRect;
    app.preview.player->paint_preview({
        .viewport = framebuffer_pixel_rect(picture.min_x - origin.x, picture.min_y - origin.y,
                                           picture.max_x - origin.x, picture.max_y - origin.y, pixels_per_point,
                                           framebuffer_height),
        .clip = framebuffer_pixel_rect(clip.x - origin.x, clip.y - origin.y, clip.z - origin.x, clip.w - origin.y,
                                       pixels_per_point, framebuffer_height),
    });
}

}  // namespace

bool draw_picture_frame(MainApp& app, const char* id, const ImRect& picture, float backing_rounding) {
    // The picture lies inside room the caller has laid out already.
    const ImVec2 cursor = ImGui::GetCursorScreenPos();
    ImGui::SetCursorScreenPos(picture.Min);
    // Controls drawn over the picture later in the frame take the pointer first.
    const bool clicked = ImGui::InvisibleButton(id, ImVec2(std::max(picture.GetWidth(), 1.0f),
                                                           std::max(picture.GetHeight(), 1.0f)),
                                                ImGuiButtonFlags_AllowItemOverlap);
    ImGui::SetItemAllowOverlap();
    ImGui::SetCursorScreenPos(cursor);
    ImDrawList* draw_list = ImGui::GetWindowDrawList();
    draw_list->AddRectFilled(ImVec2(picture.Min.x - 1.0f, picture.Min.y - 1.0f),
                             ImVec2(picture.Max.x + 1.0f, picture.Max.y + 1.0f), IM_COL32_BLACK, backing_rounding);
    if (app.preview.player) {
        app.view.video_picture = {picture.Min.x, picture.Min.y, picture.Max.x, picture.Max.y};
        draw_list->AddCallback(paint_video, &app);
        draw_list->AddCallback(ImDrawCallback_ResetRenderState, nullptr);
    }
    draw_list->AddRect(picture.Min, picture.Max, HAIRLINE, 14.0f, 0, 1.0f);
    return clicked;
}

}  // namespace vantrel
