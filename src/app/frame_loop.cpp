#include "app/frame_loop.h"

#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_impl_glfw.h>
#include <imgui_impl_opengl3.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>

#include "app/app_shell.h"
#include "app/app_window.h"
#include "app/interface_scale.h"
#include "app/taskbar_progress.h"
#include "app_state/frame_update.h"
#include "ui/first_run_window.h"
#include "ui/look/fonts.h"
#include "ui/look/theme.h"
#include "ui/main_window.h"
#include "ui/settings_window.h"

namespace vantrel {

namespace {

// A click can take two more frames to show: a button reacts to the release,
// which the toolkit sees a frame after a press that came with it, and a
// pop-up the button opens is laid out unseen in its first frame.
constexpr int FRAMES_AFTER_INPUT = 2;

// Rebuilds the fonts at the new pixel size and replaces the font texture.
// The toolkit places text on whole points, which at a scale such as 1.5 fall
// between pixels; sampled unfiltered there, a glyph loses or gains a row or
// a column, so the texture is filtered (at whole pixels the same texels
// show). Only the texture is replaced: the renderer's other objects, made in
// its first frame, stay.
void rebuild_fonts(float pixels_per_point) {
    ImGuiIO& io = ImGui::GetIO();
    build_fonts(*io.Fonts, pixels_per_point);
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
    const auto texture = static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(io.Fonts->TexID));
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    io.FontGlobalScale = 1.0f / pixels_per_point;
    io.FontDefault = font(DEFAULT_FONT_SIZE);
}

// The toolkit works in points: its display is the window in points, its
// framebuffer scale the pixels per point, and the pointer is converted.
void apply_view_transform(const ViewTransform& transform) {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = transform.display_size;
    io.DisplayFramebufferScale = ImVec2(transform.pixels_per_point, transform.pixels_per_point);
    if (ImGui::IsMousePosValid(&io.MousePos)) {
        io.MousePos.x *= transform.points_per_screen_unit.x;
        io.MousePos.y *= transform.points_per_screen_unit.y;
    }
}

void wait_for_next_frame(bool frame_due, std::optional<std::chrono::milliseconds> timed_repaint) {
    if (frame_due)
        glfwPollEvents();
    else if (timed_repaint)
        glfwWaitEventsTimeout(std::chrono::duration<double>(*timed_repaint).count());
    else
        glfwWaitEvents();
}

void render(GLFWwindow* window) {
    ImGui::Render();
    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(window, &width, &height);
    glViewport(0, 0, width, height);
    const ImVec4 background = ImGui::ColorConvertU32ToFloat4(PAGE_BACKGROUND);
    glClearColor(background.x, background.y, background.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    glfwSwapBuffers(window);
}

}  // namespace

void run_frame_loop(AppWindow& window, AppShell& shell) {
    GLFWwindow* handle = window.handle();
    MainApp& app = shell.app;
    float fonts_pixels_per_point = 0.0f;
    // The toolkit sizes new windows in their first frame and shows them in
    // the next, so the first two frames come without waiting.
    int frames_due = 2;
    std::optional<std::chrono::milliseconds> timed_repaint;
    TaskbarProgress taskbar(handle);

    const auto closing = [&] { return glfwWindowShouldClose(handle) || window_close_requested(); };
    while (!closing()) {
        wait_for_next_frame(frames_due > 0, timed_repaint);
        if (closing()) break;
        WindowInput collected = take_window_input(window.input());

        const ViewTransform transform = window_view_transform(handle, app.interface_settings.ui_scale);
        ImGui_ImplOpenGL3_NewFrame();
        if (fonts_pixels_per_point == 0.0f || zoom_changed(fonts_pixels_per_point, transform.pixels_per_point)) {
            rebuild_fonts(transform.pixels_per_point);
            fonts_pixels_per_point = transform.pixels_per_point;
        }
        ImGui_ImplGlfw_NewFrame();
        apply_view_transform(transform);
        ImGui::NewFrame();

        FrameInput input{
            .dropped_paths = std::move(collected.dropped_paths),
            .chosen_paths = shell.file_dialog.take_choice().value_or(std::vector<std::filesystem::path>{}),
            .space_presses = collected.space_presses,
            .keyboard_focus_taken = ImGui::GetIO().WantCaptureKeyboard,
            .files_dragged_over = window.files_dragged_over(),
        };
        timed_repaint = update_app_state(app, std::move(input));
        (void)taskbar.show(taskbar_progress(app.job));
        ViewRequests requests = draw_main_window(app);
        draw_first_run_window(app, requests);
        draw_settings_window(app, requests);
        render(handle);
        carry_out(shell, requests, request_window_repaint);
        frames_due = collected.activity ? FRAMES_AFTER_INPUT : std::max(frames_due - 1, 0);
    }
    shut_down(app);
    // The player's OpenGL objects go while the window's context still exists.
    if (shell.player) shell.player->release_gl_objects();
}

}  // namespace vantrel
