/*
 * Drives one libmpv instance and shows its picture in the window through OpenGL. create_player
 * builds the instance step by step, and after that every public operation takes the lock, changes
 * state_ and sends the matching property or command to the library. drain_events brings the
 * library's own reports back into state_, while paint_preview draws into an offscreen framebuffer
 * and copies that to the window. The lock is a plain std::mutex and not recursive, so public
 * operations share code through private helpers that expect it to be held already. needs_redraw
 * links the two sides: operations that change the picture set it, and the next paint that renders
 * clears it.
 */
#include "mpv/preview_player.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "mpv/gl_state.h"

namespace vantrel {
namespace {

struct PlayerOption {
    const char* name;
    const char* value;
};

// Set before start-up, in this order. Only the first decides whether the
// library can serve as the preview at all; the rest are best effort.
constexpr std::array<PlayerOption, 17> PLAYER_OPTIONS = {{
    {"vo", "libmpv"},
    {"hwdec", "auto-safe"},
    {"keep-open", "yes"},
    {"image-display-duration", "inf"},
    {"loop-file", "inf"},
    {"osc", "no"},
    {"osd-level", "0"},
    {"input-default-bindings", "no"},
    {"input-vo-keyboard", "no"},
    {"hr-seek", "yes"},
    {"audio-pitch-correction", "yes"},
    {"video-timing-offset", "0"},
    {"background-color", "#0b0c10"},
    // The library's own scripts (statistics page, console, automatic
    // profiles, web video look-up) each run a Lua interpreter on a thread of
    // their own for what the preview never shows or does.
    {"load-stats-overlay", "no"},
    {"load-osd-console", "no"},
    {"load-auto-profiles", "no"},
    {"ytdl", "no"},
}};

// The path as UTF-8 bytes for libmpv (byte-exact on Linux).
std::string path_text(const std::filesystem::path& path) {
    // u8string() returns char8_t elements in C++20, so they are copied one by one into a plain
    // std::string.
    const auto text = path.u8string();
    return {text.begin(), text.end()};
}

}  // namespace

std::expected<std::unique_ptr<PreviewPlayer>, std::string> create_player(LoadedPlaybackLibrary library,
                                                                        GlProcLookup gl_lookup,
                                                                        RepaintRequest request_repaint) {
    // From here on, a failure drops the player, which destroys whatever was
    // created; the library is closed only if no player handle was made.
    std::unique_ptr<PreviewPlayer> player(
        new PreviewPlayer(std::move(library), gl_lookup, std::move(request_repaint)));
    const MpvApi& api = player->api_;

    player->handle_ = api.create();
    if (player->handle_ == nullptr) return std::unexpected(std::string("mpv_create() returned null"));

    for (const auto& option : PLAYER_OPTIONS) {
        const int code = api.set_option_string(player->handle_, option.name, option.value);
        if (code < 0 && &option == &PLAYER_OPTIONS.front())
            return std::unexpected(
                fmt::format("mpv option {}={}: {}", option.name, option.value, mpv_error_text(api, code)));
    }

    if (const int code = api.initialize(player->handle_); code < 0)
        return std::unexpected(fmt::format("mpv_initialize failed: {}", mpv_error_text(api, code)));

    // Read once, after initialization, and used by set_picture_value for the player's whole life.
    // If the library gives no answer, the empty optional compares unequal to "Integer" and the
    // values are sent as doubles.
    player->integer_picture_properties_ = player->read_text("option-info/saturation/type") == "Integer";

    // Identifiers run from 1 to 10, for example 1 for "pause" and 3 for "duration", and
    // apply_property_change relies on this numbering. Reordering OBSERVED_PROPERTIES changes which
    // identifier means which property.
    for (std::size_t i = 0; i < OBSERVED_PROPERTIES.size(); ++i)
        api.observe_property(player->handle_, i + 1, OBSERVED_PROPERTIES[i].name, OBSERVED_PROPERTIES[i].format);

    auto gl = resolve_gl_functions(gl_lookup);
    if (!gl) return std::unexpected(gl.error());
    player->gl_ = *gl;

    // The context keeps the addresses of gl_lookup_ and the frame signal. Both stay put because
    // the player and the signal are heap objects, and the destructor frees the context before
    // either goes away.
    auto context = create_render_context(api, player->handle_, &player->gl_lookup_, *player->frame_signal_);
    if (!context) return std::unexpected(context.error());
    player->render_context_ = *context;
    return player;
}

// Only stores what it is given. The steps that can fail are in create_player, so the destructor
// must cope with a player that has no handle, context or framebuffer yet.
PreviewPlayer::PreviewPlayer(LoadedPlaybackLibrary library, GlProcLookup gl_lookup, RepaintRequest request_repaint)
    : library_path_(std::move(library.path)),
      api_(std::move(library.api)),
      frame_signal_(std::make_unique<FrameSignal>()),
      gl_lookup_(gl_lookup) {
    frame_signal_->request_repaint = std::move(request_repaint);
}

// The order matters: the update callback is removed before the context is freed, so no library
// thread reaches frame_signal_ afterwards, and libmpv requires the render context to be gone
// before the handle is destroyed. The lock is not taken, so no other call may still be running on
// this object.
PreviewPlayer::~PreviewPlayer() {
    release_gl_objects_locked();
    if (render_context_ != nullptr) {
        api_.render_context_set_update_callback(render_context_, nullptr, nullptr);
        api_.render_context_free(render_context_);
    }
    if (handle_ != nullptr) {
        api_.terminate_destroy(handle_);
        keep_loaded_until_exit(api_);
    }
}

std::expected<void, std::string> PreviewPlayer::load_file(const std::filesystem::path& path) {
    PlayerLock::Held held(lock_);
    if (!held.usable()) return std::unexpected(std::string("the preview player is unusable"));
    const std::string file = path_text(path);
    const char* args[] = {"loadfile", file.c_str(), "replace", nullptr};
    // On an error state_ is left untouched, so the status still describes the previous file.
    // Success means the command was accepted; libmpv opens the file afterwards.
    if (const int code = api_.command(handle_, args); code < 0) return std::unexpected(mpv_error_text(api_, code));
    // libmpv keeps "pause" across files, so a preview paused earlier would otherwise load the new
    // file paused.
    set_flag("pause", false);
    reset_playback_fields(state_);
    state_.has_file = true;
    state_.needs_redraw = true;
    return {};
}

void PreviewPlayer::stop() {
    PlayerLock::Held held(lock_);
    if (!held.usable()) return;
    run_async({"stop"});
    state_.has_file = false;
    reset_playback_fields(state_);
    state_.needs_redraw = true;
    // Crop, loop points and audio filter belong to the file being closed and are cleared here.
    // Rotation and flips are not, so a filter rebuilt by this call still contains them.
    set_crop_locked(std::nullopt);
    set_text("ab-loop-a", "no");
    set_text("ab-loop-b", "no");
    set_text("af", "");
}

void PreviewPlayer::toggle_pause() {
    PlayerLock::Held held(lock_);
    if (!held.usable()) return;
    // The stored flag flips at once instead of waiting for the library's event, so two quick
    // toggles send true and then false.
    state_.observed.paused = !state_.observed.paused;
    set_flag("pause", state_.observed.paused);
}

void PreviewPlayer::pause() {
    PlayerLock::Held held(lock_);
    if (!held.usable()) return;
    state_.observed.paused = true;
    set_flag("pause", true);
}

void PreviewPlayer::seek_to(double seconds) {
    PlayerLock::Held held(lock_);
    if (!held.usable()) return;
    seek_locked(seconds);
}

void PreviewPlayer::step_frames(int frames, double rate) {
    PlayerLock::Held held(lock_);
    if (!held.usable()) return;
    state_.observed.paused = true;
    set_flag("pause", true);
    // Single steps use libmpv's own frame commands, which need no frame rate. Larger steps become
    // a seek: 10 frames at rate 25 from 2.0 s go to 2.0 + 10/25 = 2.4 s.
    if (frames == 1)
        run_async({"frame-step"});
    else if (frames == -1)
        run_async({"frame-back-step"});
    else
        seek_locked(step_target_time(state_.observed.time_pos, frames, rate));
    state_.needs_redraw = true;
}

void PreviewPlayer::set_rotation(double degrees, bool flip_horizontal, bool flip_vertical) {
    PlayerLock::Held held(lock_);
    if (!held.usable()) return;
    const RotationPlan plan = plan_rotation(degrees);
    // Both parts of the plan are applied on each call. Going from a free angle to 180 therefore
    // sends "180" and also stores a free rotation of 0, which drops the rotate filter.
    set_text("video-rotate", plan.video_rotate);
    state_.free_rotation = plan.free_rotation;
    state_.flip_horizontal = flip_horizontal;
    state_.flip_vertical = flip_vertical;
    rebuild_video_filter();
    state_.needs_redraw = true;
}

void PreviewPlayer::set_crop(const std::optional<CropPixels>& crop) {
    PlayerLock::Held held(lock_);
    if (!held.usable()) return;
    set_crop_locked(crop);
}

void PreviewPlayer::set_picture(const PreviewPicture& picture) {
    PlayerLock::Held held(lock_);
    if (!held.usable()) return;
    // picture_writes also updates sent_picture, so the values it returns must all be sent here;
    // one skipped would count as sent and not be repeated until the setting changes again.
    const auto writes = picture_writes(picture, state_.sent_picture);
    for (const auto& write : writes) set_picture_value(write.property, write.value);
    if (!writes.empty()) state_.needs_redraw = true;
}

void PreviewPlayer::set_speed(double speed) {
    PlayerLock::Held held(lock_);
    if (held.usable()) set_number("speed", speed);
}

void PreviewPlayer::set_volume(double volume) {
    PlayerLock::Held held(lock_);
    if (held.usable()) set_number("volume", preview_volume(volume));
}

void PreviewPlayer::set_mute(bool mute) {
    PlayerLock::Held held(lock_);
    if (held.usable()) set_flag("mute", mute);
}

void PreviewPlayer::set_pitch(int semitones) {
    PlayerLock::Held held(lock_);
    if (held.usable()) set_text("af", pitch_filter_text(semitones));
}

void PreviewPlayer::set_ab_loop(double a, double b) {
    PlayerLock::Held held(lock_);
    if (!held.usable()) return;
    set_text("ab-loop-a", ab_loop_point_text(a));
    set_text("ab-loop-b", ab_loop_point_text(b));
}

void PreviewPlayer::clear_ab_loop() {
    PlayerLock::Held held(lock_);
    if (!held.usable()) return;
    set_text("ab-loop-a", "no");
    set_text("ab-loop-b", "no");
}

PlaybackStatus PreviewPlayer::drain_events() {
    PlayerLock::Held held(lock_);
    if (!held.usable()) return {};
    for (;;) {
        // A timeout of 0 makes the call return at once, with MPV_EVENT_NONE when the queue is
        // empty. The event is only valid until the next wait_event call, so it is applied before
        // the loop continues.
        const mpv_event* event = api_.wait_event(handle_, 0.0);
        if (event == nullptr || event->event_id == MPV_EVENT_NONE) break;
        if (event->event_id != MPV_EVENT_PROPERTY_CHANGE || event->data == nullptr) continue;
        apply_property_change(state_, event->reply_userdata, *static_cast<const mpv_event_property*>(event->data));
    }
    return playback_status(state_);
}

void PreviewPlayer::paint_preview(const PreviewPaintArea& area) {
    PlayerLock::Held held(lock_);
    if (!held.usable() || !state_.has_file) return;
    const PixelRect& view = area.viewport;
    const PixelRect& clip = area.clip;
    if (view.width < 2 || view.height < 2 || clip.width < 1 || clip.height < 1) return;

    // Taken before the first OpenGL change, since the toolkit is in the middle of its own paint
    // pass. Each return after this point has to restore it.
    const GlStateSnapshot saved = GlStateSnapshot::save(gl_);
    use_default_render_state(gl_);
    // The blit below copies pixel for pixel, so the framebuffer must have exactly the viewport's
    // size; a resized view gets a new one.
    if (framebuffer_.fbo != 0 && (framebuffer_.width != view.width || framebuffer_.height != view.height))
        delete_preview_framebuffer(gl_, framebuffer_);
    bool created = false;
    if (framebuffer_.fbo == 0) {
        // Without a framebuffer this frame shows nothing; the next paint tries again.
        created = create_preview_framebuffer(gl_, framebuffer_, view.width, view.height);
        if (!created) {
            saved.restore(gl_);
            return;
        }
    }
    // When no new frame is due, the framebuffer still holds the last one and only the blit runs.
    // needs_redraw is cleared only after rendering, so a paint that returned earlier leaves the
    // request standing.
    if (should_render_frame(api_, render_context_, *frame_signal_, created, state_.needs_redraw)) {
        render_into_framebuffer(api_, render_context_, framebuffer_);
        state_.needs_redraw = false;
    }

    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_.fbo);
    // The target is whatever framebuffer the toolkit had bound on entry, which need not be the
    // window's default one.
    gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(saved.draw_framebuffer()));
    // The scissor test also applies to blits, so a partly hidden preview is cut to the clip
    // rectangle without being scaled.
    gl_.Enable(GL_SCISSOR_TEST);
    gl_.Scissor(clip.x, clip.y, clip.width, clip.height);
    gl_.BlitFramebuffer(0, 0, view.width, view.height, view.x, view.y, view.x + view.width, view.y + view.height,
                        GL_COLOR_BUFFER_BIT, GL_LINEAR);
    saved.restore(gl_);
}

void PreviewPlayer::release_gl_objects() {
    PlayerLock::Held held(lock_);
    if (held.usable()) release_gl_objects_locked();
}

std::optional<std::string> PreviewPlayer::property_text(const char* name) {
    PlayerLock::Held held(lock_);
    if (!held.usable()) return std::nullopt;
    return read_text(name);
}

// Expects the lock to be held, or a player not yet handed out as in create_player. The library
// allocates the text, so it is copied and then released with the library's own free function.
std::optional<std::string> PreviewPlayer::read_text(const char* name) {
    char* text = nullptr;
    if (api_.get_property(handle_, name, MPV_FORMAT_STRING, &text) < 0 || text == nullptr) return std::nullopt;
    std::string value(text);
    api_.free(text);
    return value;
}

void PreviewPlayer::set_flag(const char* name, bool value) {
    // A local is enough here because libmpv copies the value before the asynchronous call returns;
    // the other setters rely on the same.
    int flag = value ? 1 : 0;
    api_.set_property_async(handle_, 0, name, MPV_FORMAT_FLAG, &flag);
}

void PreviewPlayer::set_number(const char* name, double value) {
    api_.set_property_async(handle_, 0, name, MPV_FORMAT_DOUBLE, &value);
}

void PreviewPlayer::set_picture_value(const char* name, double value) {
    if (!integer_picture_properties_) return set_number(name, value);
    // Rounds to the nearest whole number, halves away from zero: 12.5 is sent as 13 and -12.5 as
    // -13.
    std::int64_t whole = std::llround(value);
    api_.set_property_async(handle_, 0, name, MPV_FORMAT_INT64, &whole);
}

void PreviewPlayer::set_text(const char* name, const std::string& value) {
    const char* text = value.c_str();
    api_.set_property_async(handle_, 0, name, MPV_FORMAT_STRING, &text);
}

void PreviewPlayer::run_async(std::initializer_list<const char*> args) {
    std::vector<const char*> command(args);
    // libmpv finds the end of the argument list by its null pointer.
    command.push_back(nullptr);
    api_.command_async(handle_, 0, command.data());
}

void PreviewPlayer::seek_locked(double seconds) {
    // Stored before the library reports it, so several steps in a row add up: a second step of 0.4
    // s after reaching 2.4 s aims at 2.8 s even if no event has arrived yet.
    state_.observed.time_pos = std::max(seconds, 0.0);
    const std::string target = seek_time_text(seconds);
    run_async({"seek", target.c_str(), "absolute", "exact"});
    state_.needs_redraw = true;
}

void PreviewPlayer::set_crop_locked(const std::optional<CropPixels>& crop) {
    if (crop) {
        const CropPixels even = even_crop(*crop);
        // Set synchronously, unlike most properties, because the return code decides whether the
        // filter fallback is needed. An example of the even values: 101x57 at 3,5 becomes
        // "100x56+2+4".
        if (api_.set_property_string(handle_, "video-crop", crop_property_text(even).c_str()) >= 0) {
            // An earlier fallback crop must leave the filter chain, or the picture would be
            // cropped twice.
            if (state_.software_crop) {
                state_.software_crop.reset();
                rebuild_video_filter();
            }
        } else {
            // A library without the property: crop with a filter instead.
            api_.set_property_string(handle_, "video-crop", "");
            state_.software_crop = even;
            rebuild_video_filter();
        }
    } else {
        set_text("video-crop", "");
        if (state_.software_crop) {
            state_.software_crop.reset();
            rebuild_video_filter();
        }
    }
    state_.needs_redraw = true;
}

void PreviewPlayer::rebuild_video_filter() {
    // "vf" is replaced as a whole, so callers update the crop, rotation and flip fields in state_
    // first; whatever is not stored there is lost from the chain.
    set_text("vf", video_filter_text(state_.software_crop, state_.free_rotation, state_.flip_horizontal,
                                     state_.flip_vertical));
}

void PreviewPlayer::release_gl_objects_locked() { delete_preview_framebuffer(gl_, framebuffer_); }

}  // namespace vantrel
