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
#include "app/gl_texture.h"
#include "app/interface_scale.h"
#include "app/taskbar_progress.h"
#include "app_state/frame_update.h"
#include "app_state/start_up.h"
#include "ui/first_run_window.h"
#include "ui/look/fonts.h"
#include "ui/look/theme.h"
#include "ui/main_window.h"
#include "ui/settings_window.h"

namespace vantrel {

namespace {

// The longest the hardware detection waits for the start to settle after the
// first frame, for a file whose picture never comes.
constexpr std::chrono::seconds SETTLING_LIMIT{3};

// A click can take two more frames to show: a button reacts to the release,
// which the toolkit sees a frame after a press that came with it, and a
// pop-up the button opens is laid out unseen in its first frame.
constexpr int FRAMES_AFTER_INPUT = 2;

// Builds `set` of the fonts at the pixel size and replaces the font texture
// with one of the atlas's coverage, whose copies in memory then go. The
// toolkit places text on whole points, which at a scale such as 1.5 fall
// between pixels; sampled unfiltered there, a glyph loses or gains a row or
// a column, so the texture is filtered (at whole pixels the same texels
// show). Only the texture is replaced: the renderer's other objects, made in
// its first frame with the texture of the toolkit's own font, stay.
void rebuild_fonts(std::optional<GlTexture>& texture, float pixels_per_point, FontSet set) {
    ImGuiIO& io = ImGui::GetIO();
    build_fonts(*io.Fonts, pixels_per_point, set);
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    unsigned char* coverage = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsAlpha8(&coverage, &width, &height);
    texture = GlTexture::upload_coverage(coverage, width, height);
    io.Fonts->SetTexID(texture ? reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture->name())) : nullptr);
    io.Fonts->ClearTexData();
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
    std::optional<GlTexture> font_texture;
    std::optional<std::chrono::steady_clock::time_point> first_frame_shown;
    bool settled = false;
    // The toolkit sizes new windows in their first frame and shows them in
    // the next, so the first two frames come without waiting.
    int frames_due = 2;
    std::optional<std::chrono::milliseconds> timed_repaint;
    TaskbarProgress taskbar(handle);
    LeftButtonPlaces button_places;

    const auto closing = [&] { return glfwWindowShouldClose(handle) || window_close_requested(); };
    while (!closing()) {
        wait_for_next_frame(frames_due > 0, timed_repaint);
        if (closing()) break;
        WindowInput collected = take_window_input(window.input());

        const ViewTransform transform = window_view_transform(handle, app.interface_settings.ui_scale);
        ImGui_ImplOpenGL3_NewFrame();
        if (fonts_pixels_per_point == 0.0f || zoom_changed(fonts_pixels_per_point, transform.pixels_per_point) ||
            fonts_missing()) {
            rebuild_fonts(font_texture, transform.pixels_per_point,
                          fonts_pixels_per_point == 0.0f ? FontSet::DefaultOnly : FontSet::Asked);
            fonts_pixels_per_point = transform.pixels_per_point;
        }
        ImGui_ImplGlfw_NewFrame();
        button_places.add(collected.left_button_events);
        if (const auto place = button_places.place_for(ImGui::GetIO().MouseDown[0]))
            ImGui::GetIO().MousePos = ImVec2(static_cast<float>(place->x), static_cast<float>(place->y));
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
        // A frame drawn with a stand-in for a font not built yet is not shown:
        // the next one, with the fonts built, comes at once.
        const bool fonts_stood_in = fonts_missing();
        if (fonts_stood_in) {
            ImGui::EndFrame();
        } else {
            render(handle);
            if (!first_frame_shown) first_frame_shown = std::chrono::steady_clock::now();
        }
        if (first_frame_shown && !settled &&
            (start_up_settled(app) || std::chrono::steady_clock::now() - *first_frame_shown > SETTLING_LIMIT)) {
            start_after_settling(app);
            settled = true;
        }
        if (first_frame_shown && !settled) {
            // Awake by the limit at the latest, whatever else the window waits for.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                *first_frame_shown + SETTLING_LIMIT - std::chrono::steady_clock::now());
            timed_repaint = std::min(timed_repaint.value_or(left), std::max(left, std::chrono::milliseconds(1)));
        }
        carry_out(shell, requests, request_window_repaint);
        frames_due = collected.activity || fonts_stood_in ? FRAMES_AFTER_INPUT : std::max(frames_due - 1, 0);
    }
    shut_down(app);
    font_texture.reset();
    // The player's OpenGL objects go while the window's context still exists.
    if (shell.player) shell.player->release_gl_objects();
}

}  // namespace vantrel
