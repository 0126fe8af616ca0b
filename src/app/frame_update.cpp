/*
 * Applies one frame's collected input to MainApp, then lays out the window. In update_app_state
 * the steps build on each other: worker messages may change the job state that the drop and Space
 * checks read, and the player's status is copied before it is used to complete the input's
 * description. The repaint delay is worked out last, from the state those steps leave.
 */
#include "app/frame_update.h"

#include <imgui.h>

#include "app/main_app.h"
#include "app/player_pump.h"
#include "app/repaint_schedule.h"
#include "app/theme.h"
#include "app/worker_events.h"
#include "ui/file_intake.h"
#include "ui/main_window.h"

namespace vantrel {

namespace {

// A drop during a compression is discarded rather than kept for later, since the paths belong to
// this frame's input only.
void take_dropped_files(MainApp& app, const std::vector<std::filesystem::path>& paths) {
    if (paths.empty() || app.job.compressing) return;
    open_files(app, paths);
}

void handle_space_key(MainApp& app, const FrameInput& input) {
    if (!app.media || app.job.compressing || input.keyboard_focus_taken) return;
    // The toggle reaches app.playback with the next pump_player, so this frame's repaint inputs
    // still carry the paused value copied before it.
    if (input.space_presses > 0 && app.player) app.player->toggle_pause();
}

RepaintInputs repaint_inputs(const MainApp& app) {
    return {
        .job_running = app.job.compressing,
        .probe_running = app.probe_rx.has_value(),
        .file_loaded = app.media.has_value(),
        .result_shown = app.job.result.has_value(),
        .player_exists = app.player != nullptr,
        .player_paused = app.playback.paused,
    };
}

}  // namespace

std::optional<std::chrono::milliseconds> update_app_state(MainApp& app, const FrameInput& input) {
    receive_worker_events(app);
    take_dropped_files(app, input.dropped_paths);
    pump_player(app);
    // Reads app.playback, so it has to follow pump_player, which refreshes it.
    fill_in_from_player(app);
    handle_space_key(app, input);
    return timed_repaint(repaint_inputs(app));
}

void draw_central_frame(MainApp& app) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    // Position and size apply to the next Begin only; setting them every frame makes the window
    // follow a resize.
    ImGui::SetNextWindowPos(viewport->Pos);
    ImGui::SetNextWindowSize(viewport->Size);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, PAGE_BACKGROUND);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(24.0f, 24.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                       ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus;
    ImGui::Begin("vt_central", nullptr, flags);
    // Begin has already taken these values. Popping them before the content is drawn keeps the
    // wide padding and zero rounding out of windows opened inside; the count must match the pushes
    // above.
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor();
    draw_main_window(app);
    ImGui::End();
}

}  // namespace vantrel
