/*
 * Draws the timeline panel from top to bottom and turns pointer input into edits of the trim
 * range, the cuts and the view, or into a playback action for the caller. One optional action is
 * passed through the bars and the transport row, and a later control overwrites an earlier one.
 * The drag, the zoom and the view's start are kept in TimelineState between frames. The width
 * helpers repeat the transport row's layout, so a change to its buttons has to be made in both
 * places.
 */
#include "ui/timeline_panel.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include <imgui.h>
#include <imgui_internal.h>

#include "ui/look/framed_box.h"
#include "ui/look/setting_controls.h"
#include "ui/look/styled_button.h"
#include "ui/look/styled_text.h"
#include "ui/look/theme.h"

namespace vantrel {

namespace {

constexpr float MIN_BAR_WIDTH = 40.0f;
constexpr float BAR_HEIGHT = 30.0f;
constexpr float TRACK_HALF_HEIGHT = 6.0f;
constexpr float HANDLE_HALF_WIDTH = 3.5f;
constexpr float HANDLE_HALF_HEIGHT = 10.0f;
constexpr float OVERVIEW_HEIGHT = 10.0f;
// Keeps the window visible at high zoom: a hundredth of a 600-point track would be 6 points, and
// is drawn as 12.
constexpr float MIN_OVERVIEW_WINDOW = 12.0f;
constexpr double OVERVIEW_FROM_ZOOM = 1.05;
constexpr float ROW_GAP = 6.0f;
constexpr float CONTROL_GAP = 4.0f;
// Used both as the slider's floor and in the wrap test, so the two agree on the least room the
// slider needs.
constexpr float MIN_VOLUME_SLIDER = 60.0f;

constexpr ImU32 TRACK_FILL = rgb(0x161821);
constexpr ImU32 KEPT_FILL = rgb(0x7C3AED, 130);
constexpr ImU32 CUT_RED = rgb(0xEF4444);
constexpr ImU32 CUT_FILL = rgb(0xEF4444, 200);
constexpr ImU32 OVERVIEW_WINDOW_FILL = rgb(0x38BDF8, 160);

const ButtonLook CONTROL_LOOK{
    .fill = INACTIVE_FILL,
    .stroke = HAIRLINE,
    .rounding = 7.0f,
    .text = {.size = 11.5f, .colour = TEXT_PRIMARY},
};
const ButtonLook ADD_CUT_LOOK{
    .fill = INACTIVE_FILL,
    .stroke = HAIRLINE,
    .rounding = 7.0f,
    .text = {.size = 11.5f, .colour = CUT_RED},
};
const ButtonLook REMOVE_CUT_LOOK{
    .fill = 0,
    .rounding = 4.0f,
    .text = {.size = 10.5f, .colour = TEXT_PRIMARY},
};
const BoxLook CUT_ROW_BOX{
    .fill = rgb(0xEF4444, 30),
    .stroke = CUT_RED,
    .rounding = 6.0f,
    .margin = ImVec2(6.0f, 2.0f),
};
constexpr TextStyle CUT_ROW_TEXT{.size = 10.5f, .colour = TEXT_PRIMARY};

// Has to follow its item directly, since IsItemHovered asks about the last one submitted. The "%s"
// keeps a percent sign in the text from being read as a format.
void hover_text(const char* text) {
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", text);
}

// Controls placed left to right on one row, each centred on the row's height.
class ControlRow {
public:
    // The cursor must already stand at the row's corner, which is read here. x_ can start from
    // left_ because left_ is declared, and so initialised, first.
    explicit ControlRow(float height)
        : left_(ImGui::GetCursorScreenPos().x), top_(ImGui::GetCursorScreenPos().y), height_(height), x_(left_) {}
    // Goes back to the row's corner and submits an item of the row's height, so the next layout
    // starts under the row wherever its pieces left the cursor. The row must therefore be
    // destroyed before anything is laid out below it.
    ~ControlRow() {
        ImGui::SetCursorScreenPos(ImVec2(left_, top_));
        ImGui::Dummy(ImVec2(0.0f, height_));
    }
    // A copy's destructor would reserve the row's height a second time.
    ControlRow(const ControlRow&) = delete;
    ControlRow& operator=(const ControlRow&) = delete;

    float x() const { return x_; }
    void move_to(float x) { x_ = x; }
    void gap(float points) { x_ += points; }

    void text(const TextStyle& style, std::string_view text) {
        const ImVec2 size = text_size(style, text);
        ImGui::SetCursorScreenPos(ImVec2(x_, top_ + (height_ - size.y) * 0.5f));
        text_line(style, text);
        x_ += size.x;
    }

    // Only arithmetic follows styled_button, so hover_text called right after this still asks
    // about the button.
    bool button(std::string_view label, const ButtonLook& look) {
        const ImVec2 size = styled_button_size(label, look);
        ImGui::SetCursorScreenPos(ImVec2(x_, top_ + (height_ - size.y) * 0.5f));
        const bool clicked = styled_button(label, look);
        x_ += size.x;
        return clicked;
    }

    // An item of `height` at the current x, centred on the row.
    void place(float height) { ImGui::SetCursorScreenPos(ImVec2(x_, top_ + (height_ - height) * 0.5f)); }

private:
    float left_;
    float top_;
    float height_;
    float x_;
};

// Later shapes cover earlier ones: the track, the kept range, the played part, the cuts, the
// handles and last the playhead.
void paint_bar(const CompressionSettings& settings, const BarScale& scale, const ImRect& bar, double playhead) {
    ImDrawList* draw_list = ImGui::GetWindowDrawList();
    const float middle = (bar.Min.y + bar.Max.y) * 0.5f;
    const float track_top = middle - TRACK_HALF_HEIGHT;
    const float track_bottom = middle + TRACK_HALF_HEIGHT;
    // A range that starts or ends outside the view is drawn up to the bar's end; one wholly
    // outside collapses to no width and is dropped by the test in `span`.
    const auto on_track = [&](double seconds) { return std::clamp(scale.x_of(seconds), scale.left, scale.right); };
    const auto span = [&](double from, double to, ImU32 colour, float rounding, float min_width) {
        const float x0 = on_track(from);
        const float x1 = on_track(to);
        // The comparison is strict, so with a minimum of 0 an empty or reversed range paints
        // nothing. That covers a playhead standing before the in point.
        if (x1 - x0 > min_width)
            draw_list->AddRectFilled(ImVec2(x0, track_top), ImVec2(x1, track_bottom), colour, rounding);
    };

    draw_list->AddRectFilled(ImVec2(scale.left, track_top), ImVec2(scale.right, track_bottom), TRACK_FILL, 5.0f);
    span(settings.trim_in, settings.trim_out, KEPT_FILL, 0.0f, 0.0f);
    span(settings.trim_in, playhead, SKY_BLUE, 4.0f, 0.0f);
    // A cut must be more than one point wide on screen to be painted.
    for (const CutSegment& cut : settings.cuts) span(cut.start, cut.end, CUT_FILL, 3.0f, 1.0f);

    // trim_out may lie past the end of the file; its handle is then drawn at the end.
    for (const double handle : {settings.trim_in, std::min(settings.trim_out, scale.length)}) {
        const float x = scale.x_of(handle);
        // The position is not clamped here, so a handle scrolled out of view is skipped instead of
        // sticking to the bar's end. The slack of 6 points lets one just at the edge still show.
        if (x < scale.left - 6.0f || x > scale.right + 6.0f) continue;
        const ImVec2 min(x - HANDLE_HALF_WIDTH, middle - HANDLE_HALF_HEIGHT);
        const ImVec2 max(x + HANDLE_HALF_WIDTH, middle + HANDLE_HALF_HEIGHT);
        draw_list->AddRectFilled(min, max, ACCENT_VIOLET, 3.0f);
        draw_list->AddRect(min, max, IM_COL32_WHITE, 3.0f, 0, 1.0f);
    }

    const float playhead_x = scale.x_of(playhead);
    if (playhead_x >= scale.left - 2.0f && playhead_x <= scale.right + 2.0f) {
        draw_list->AddLine(ImVec2(playhead_x, bar.Min.y + 1.0f), ImVec2(playhead_x, bar.Max.y - 1.0f), IM_COL32_WHITE,
                           2.0f);
        draw_list->AddCircleFilled(ImVec2(playhead_x, track_top), 4.5f, IM_COL32_WHITE);
    }
}

void paint_overview(const TimelineState& state, const ImRect& track, double length) {
    ImDrawList* draw_list = ImGui::GetWindowDrawList();
    draw_list->AddRectFilled(track.Min, track.Max, TRACK_FILL, 4.0f);
    const float width = track.GetWidth();
    // Maps the whole file to the track whatever the zoom: with 120 seconds on 600 points, second
    // 30 is 150 points in.
    const auto x_of = [&](double seconds) { return track.Min.x + width * static_cast<float>(seconds / length); };
    float from = x_of(state.view_start);
    float to = std::max(x_of(state.view_start + visible_span(length, state.zoom)), from + MIN_OVERVIEW_WINDOW);
    // The minimum width can push the window past the right end. It is then moved left with its
    // width kept: on a track from 0 to 600, a window from 595 to 607 becomes 588 to 600.
    if (to > track.Max.x) {
        from = std::max(track.Max.x - (to - from), track.Min.x);
        to = track.Max.x;
    }
    draw_list->AddRectFilled(ImVec2(from, track.Min.y), ImVec2(to, track.Max.y), OVERVIEW_WINDOW_FILL, 4.0f);
}

// The bar and, while zoomed, the overview bar under it: a press picks what
// the drag moves, which follows the pointer until release.
void draw_bars(CompressionSettings& settings, TimelineState& state, const TimelinePlayback& playback,
               std::optional<TimelineAction>& action) {
    // The floor keeps the width above zero, which InvisibleButton requires and the division for
    // the overview relies on.
    const float width = std::max(ImGui::GetContentRegionAvail().x, MIN_BAR_WIDTH);
    const float pointer_x = ImGui::GetIO().MousePos.x;
    const double length = playback.length;

    const ImVec2 bar_min = ImGui::GetCursorScreenPos();
    ImGui::InvisibleButton("vt_timeline_bar", ImVec2(width, BAR_HEIGHT));
    // The pointer is read against the view the user saw when pressing or dragging. Scrolling the
    // overview can change the view further down, so painting computes a scale of its own.
    const BarScale before = bar_scale(bar_min.x, bar_min.x + width, state, length);
    // The press must choose the drag before the active test below uses it, as both hold in the
    // same frame. Release clears it last, so the next press starts afresh.
    if (ImGui::IsItemActivated()) state.drag = pick_drag(settings, before, pointer_x);
    if (ImGui::IsItemActive())
        if (auto moved = drag_to(settings, state.drag, before.time_at(pointer_x), length)) action = moved;
    if (ImGui::IsItemDeactivated()) state.drag = {};

    std::optional<ImRect> overview;
    if (state.zoom > OVERVIEW_FROM_ZOOM) {
        vertical_gap(CONTROL_GAP);
        const ImVec2 min = ImGui::GetCursorScreenPos();
        ImGui::InvisibleButton("vt_timeline_overview", ImVec2(width, OVERVIEW_HEIGHT));
        // The pointer's place as a share of the track: 150 points into 600 is 0.25. While the
        // button is held the pointer can leave the track, so the share can be below 0 or above 1.
        if (ImGui::IsItemActive()) scroll_overview(state, (pointer_x - min.x) / width, length);
        overview = ImRect(min, ImVec2(min.x + width, min.y + OVERVIEW_HEIGHT));
    }

    // Painted after the interaction, so this frame already shows its effect.
    const ImRect bar(bar_min, ImVec2(bar_min.x + width, bar_min.y + BAR_HEIGHT));
    paint_bar(settings, bar_scale(bar.Min.x, bar.Max.x, state, length), bar, playback.playhead);
    if (overview) paint_overview(state, *overview, length);
}

// "P / D", what the output keeps, and the zoom controls at the right end.
void draw_time_row(const CompressionSettings& settings, TimelineState& state, const TimelinePlayback& playback) {
    // Measured before the row starts moving the cursor, because the available width counts from
    // the cursor.
    const float right = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
    ControlRow row(styled_button_size("+", CONTROL_LOOK).y);
    row.text({.size = 11.5f, .colour = TEXT_PRIMARY},
             fmt::format("{} / {}", timeline_time_text(playback.playhead), timeline_time_text(playback.length)));
    row.gap(8.0f);
    row.text({.size = 11.0f, .colour = SKY_BLUE},
             fmt::format("\u00B7 Out: {}", timeline_time_text(kept_length(settings))));

    const TextStyle zoom_style{.size = 10.5f, .colour = TEXT_SECONDARY};
    // Rounded to a whole number, so a zoom of 1.4 reads "1x". The text is made before the zoom
    // buttons run, and the bars are already painted, so a click shows in the next frame.
    const std::string zoom_text = fmt::format("{:.0f}x", state.zoom);
    const float zoom_width = styled_button_size("+", CONTROL_LOOK).x + styled_button_size("-", CONTROL_LOOK).x +
                             text_size(zoom_style, zoom_text).x + 2.0f * CONTROL_GAP;
    // Right-aligned while there is room, otherwise 8 points after the text. With the right end at
    // 400 and controls 70 wide, text ending at 250 puts them at 330, and text ending at 340 puts
    // them at 348.
    row.move_to(std::max(right - zoom_width, row.x() + 8.0f));
    if (row.button("+##vt_zoom_in", CONTROL_LOOK)) zoom_in(state, playback.length, playback.playhead);
    hover_text("Zoom In Timeline");
    row.gap(CONTROL_GAP);
    row.text(zoom_style, zoom_text);
    row.gap(CONTROL_GAP);
    if (row.button("-##vt_zoom_out", CONTROL_LOOK)) zoom_out(state, playback.length);
    hover_text("Zoom Out Timeline");
}

// Play, the frame steps, the trim buttons, "✂ Add Cut", then the preview's
// volume and the speaker over the rest of the row.
const char* const PLAY_LABEL = "\u25B6 Play###vt_play";
// ImGui takes the ID from "###" onwards, so the button remains the same item when its label
// changes between Play and Pause. The speaker's two labels work the same way.
const char* const PAUSE_LABEL = "\u23F8 Pause###vt_play";
const char* const RESET_LABEL = "Reset##vt_trim_reset";
const char* const ADD_CUT_LABEL = "\u2702 Add Cut";
const char* const SPEAKER_ON_LABEL = "\U0001F50A###vt_speaker";
const char* const SPEAKER_OFF_LABEL = "\U0001F507###vt_speaker";
constexpr int FRAME_STEPS[] = {-10, -1, 1, 10};
constexpr float VOLUME_GAP = 8.0f;  // between "✂ Add Cut" and the volume slider

// The "+" in the format writes the sign of positive steps too: 10 gives "+10f" and -1 gives "-1f".
std::string frame_step_label(int frames) { return fmt::format("{:+}f", frames); }

// From the play button to "✂ Add Cut", with their gaps.
float transport_buttons_width(bool trimmed) {
    // The wider of the two labels is counted, so pausing or resuming never changes whether the
    // volume wraps.
    float width = std::max(styled_button_size(PLAY_LABEL, CONTROL_LOOK).x, styled_button_size(PAUSE_LABEL, CONTROL_LOOK).x);
    for (const int frames : FRAME_STEPS) width += CONTROL_GAP + styled_button_size(frame_step_label(frames), CONTROL_LOOK).x;
    width += 6.0f + CONTROL_GAP + styled_button_size("[ In", CONTROL_LOOK).x + CONTROL_GAP +
             styled_button_size("Out ]", CONTROL_LOOK).x;
    if (trimmed) width += CONTROL_GAP + styled_button_size(RESET_LABEL, CONTROL_LOOK).x;
    return width + CONTROL_GAP + styled_button_size(ADD_CUT_LABEL, ADD_CUT_LOOK).x;
}

// The gap between the transport buttons: CONTROL_GAP, narrowed (to a point
// at least) on a column too narrow for them, so they stay inside it.
float transport_gap(bool trimmed, float width) {
    // Four gaps before the frame steps and one each before "[ In", "Out ]" and "Add Cut" make
    // seven; Reset brings an eighth. The extra 6 points before "[ In" are not narrowed.
    const float gaps = trimmed ? 8.0f : 7.0f;
    const float overflow = transport_buttons_width(trimmed) - width;
    // Untrimmed buttons of 414 on a width of 400 overflow by 14, so each of the seven gaps loses 2
    // and becomes 2. From an overflow of 21 the floor of 1 point holds.
    return overflow > 0.0f ? std::max(CONTROL_GAP - overflow / gaps, 1.0f) : CONTROL_GAP;
}

// The smallest room the volume slider and the speaker button take.
float volume_controls_width() {
    // As with the play button, the wider label counts, so muting cannot move the volume to another
    // line.
    const float speaker_width = std::max(styled_button_size(SPEAKER_ON_LABEL, CONTROL_LOOK).x,
                                         styled_button_size(SPEAKER_OFF_LABEL, CONTROL_LOOK).x);
    return MIN_VOLUME_SLIDER + CONTROL_GAP + speaker_width;
}

void draw_transport_row(CompressionSettings& settings, TimelineState& state, const TimelinePlayback& playback,
                        std::optional<TimelineAction>& action) {
    const float left = ImGui::GetCursorScreenPos().x;
    const float right = left + ImGui::GetContentRegionAvail().x;
    const float height = styled_button_size("+", CONTROL_LOOK).y;
    const double length = playback.length;
    const double playhead = playback.playhead;
    // Read once, before the buttons can edit the trim range. Otherwise a click on "[ In" could
    // bring in Reset halfway through a row whose gap and wrapping were worked out without it.
    const bool trimmed = !whole_file_kept(settings, length);
    const bool volume_wraps = timeline_volume_wraps(settings, length, right - left);

    const float gap = transport_gap(trimmed, right - left);
    // Held in an optional so that the row can be ended early and a second one built in place;
    // ControlRow cannot be copied.
    std::optional<ControlRow> row(std::in_place, height);
    if (row->button(playback.paused ? PLAY_LABEL : PAUSE_LABEL, CONTROL_LOOK)) action = PlayToggle{};
    for (const int frames : FRAME_STEPS) {
        row->gap(gap);
        if (row->button(frame_step_label(frames), CONTROL_LOOK)) action = FrameStep{frames};
    }
    row->gap(6.0f + gap);
    if (row->button("[ In", CONTROL_LOOK)) action = set_in_point(settings, playhead);
    row->gap(gap);
    if (row->button("Out ]", CONTROL_LOOK)) action = set_out_point(settings, playhead, length);
    if (trimmed) {
        row->gap(gap);
        if (row->button(RESET_LABEL, CONTROL_LOOK)) action = reset_trim_range(settings, length);
    }
    row->gap(gap);
    // Adding a cut edits the settings only and leaves `action` as it was.
    if (row->button(ADD_CUT_LABEL, ADD_CUT_LOOK)) add_cut(settings, playhead, length);
    hover_text("Remove a middle section from the output video");

    // On a narrow column the volume goes on a line of its own.
    if (volume_wraps) {
        // The first row has to end before the gap is added, since its destructor puts the cursor
        // below the buttons. The new row then takes its corner from where the gap leaves the
        // cursor.
        row.reset();
        vertical_gap(ROW_GAP);
        row.emplace(height);
    } else {
        row->gap(VOLUME_GAP);
    }
    const char* speaker = state.preview_mute ? SPEAKER_OFF_LABEL : SPEAKER_ON_LABEL;
    const float speaker_width = styled_button_size(speaker, CONTROL_LOOK).x;
    // The slider takes what the speaker leaves: with the right end at 600, x at 380 and a speaker
    // of 30, it gets 600 - 380 - 4 - 30 = 186 points.
    const float slider_width = std::max(right - row->x() - CONTROL_GAP - speaker_width, MIN_VOLUME_SLIDER);
    {
        const ScopedFont scoped(11.5f);
        // Inside the font's scope because the frame height depends on the font size; outside it
        // the slider would be centred by the wrong height.
        row->place(ImGui::GetFrameHeight());
        ImGui::SetNextItemWidth(slider_width);
        const double lowest = 0.0;
        // The slider edits a copy, and set_preview_volume decides what becomes of the new value.
        // When it returns nothing, an action set by an earlier button stays.
        double volume = state.preview_volume;
        const char* format = "%.0f%%";
        const bool changed = ImGui::SliderScalar("##vt_preview_volume", ImGuiDataType_Double, &volume, &lowest,
                                                 &MAX_PREVIEW_VOLUME, format, ImGuiSliderFlags_AlwaysClamp);
        slider_value_over_grab(format, volume);
        if (changed)
            if (auto change = set_preview_volume(state, volume)) action = change;
    }
    // The slider moved ImGui's cursor but not the row's x, so its width is added by hand.
    row->gap(slider_width + CONTROL_GAP);
    if (row->button(speaker, CONTROL_LOOK)) action = toggle_preview_mute(state);
}

// "Removed Cuts:" and a framed row per cut, flowing on as the width allows.
void draw_cut_list(CompressionSettings& settings) {
    if (settings.cuts.empty()) return;
    const float left = ImGui::GetCursorScreenPos().x;
    const float right = left + ImGui::GetContentRegionAvail().x;
    const float button_height = styled_button_size("\u2715", REMOVE_CUT_LOOK).y;
    const float row_height = button_height + 2.0f * CUT_ROW_BOX.margin.y;
    float top = ImGui::GetCursorScreenPos().y;

    const TextStyle label{.size = 10.5f, .colour = CUT_RED};
    const ImVec2 label_size = text_size(label, "Removed Cuts:");
    ImGui::SetCursorScreenPos(ImVec2(left, top + (row_height - label_size.y) * 0.5f));
    text_line(label, "Removed Cuts:");
    float x = left + label_size.x + 8.0f;

    // The removal waits until the loop is over, because `cut` refers into the list that remove_cut
    // changes.
    std::optional<std::uint64_t> removed;
    for (std::size_t i = 0; i < settings.cuts.size(); ++i) {
        const CutSegment& cut = settings.cuts[i];
        const std::string text =
            fmt::format("#{} {}\u2013{}", i + 1, timeline_time_text(cut.start), timeline_time_text(cut.end));
        const ImVec2 text_extent = text_size(CUT_ROW_TEXT, text);
        const float width = text_extent.x + CONTROL_GAP + styled_button_size("\u2715", REMOVE_CUT_LOOK).x +
                            2.0f * CUT_ROW_BOX.margin.x;
        // A row that would cross the right end starts a new line, unless it already stands at the
        // left, where wrapping would gain nothing. With the right end at 300, x at 200 and a width
        // of 120, it reaches 320 and wraps. The first cut can wrap under the label in the same
        // way.
        if (x > left && x + width > right) {
            x = left;
            top += row_height + CONTROL_GAP;
        }
        ImGui::SetCursorScreenPos(ImVec2(x, top));
        framed_box(CUT_ROW_BOX, width, [&](float) {
            const ImVec2 inside = ImGui::GetCursorScreenPos();
            ImGui::SetCursorScreenPos(ImVec2(inside.x, inside.y + (button_height - text_extent.y) * 0.5f));
            text_line(CUT_ROW_TEXT, text);
            ImGui::SetCursorScreenPos(ImVec2(inside.x + text_extent.x + CONTROL_GAP, inside.y));
            // The ID comes from the cut's own id, not from the position shown as "#1", so it still
            // names the same cut after an earlier one is removed.
            if (styled_button(fmt::format("\u2715##vt_remove_cut_{}", cut.id), REMOVE_CUT_LOOK)) removed = cut.id;
        });
        x += width + CONTROL_GAP;
    }
    // The last framed row may have ended anywhere on its line. The empty item makes ImGui count
    // the space down to this position as used.
    ImGui::SetCursorScreenPos(ImVec2(left, top + row_height));
    ImGui::Dummy(ImVec2(0.0f, 0.0f));
    if (removed) remove_cut(settings, *removed);
}

}  // namespace

// Counts the full CONTROL_GAP, so the volume wraps well before transport_gap starts narrowing.
// Buttons of 420, the gap of 8 and volume controls of 94 need 522: a width of 522 keeps one line,
// anything less makes two.
bool timeline_volume_wraps(const CompressionSettings& settings, double length, float width) {
    return transport_buttons_width(!whole_file_kept(settings, length)) + VOLUME_GAP + volume_controls_width() > width;
}

// Must match what draw_transport_row adds when it wraps: one ROW_GAP and a second row of the same
// height.
float timeline_volume_wrap_height() { return styled_button_size("+", CONTROL_LOOK).y + ROW_GAP; }

std::optional<TimelineAction> draw_timeline_panel(CompressionSettings& settings, TimelineState& state,
                                                  const TimelinePlayback& playback) {
    // Comes first, since the bars below work from the view's start and zoom.
    clamp_timeline_view(state, playback.length);
    std::optional<TimelineAction> action;
    draw_bars(settings, state, playback, action);
    vertical_gap(ROW_GAP);
    draw_time_row(settings, state, playback);
    vertical_gap(ROW_GAP);
    draw_transport_row(settings, state, playback, action);
    // Tested after the transport row, so a cut added there is listed in the same frame. An empty
    // list leaves no gap behind.
    if (!settings.cuts.empty()) {
        vertical_gap(ROW_GAP);
        draw_cut_list(settings);
    }
    return action;
}

}  // namespace vantrel
