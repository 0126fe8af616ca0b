/*
 * Forwards preview calls to a player that the first load makes from the stored start function.
 * That function is used up by the attempt, whether it succeeds or fails, so an empty `start_`
 * without a player means a failed start. The failure reaches the rest of the program through the
 * shared PreviewState and not through a return value.
 */
#include "app/deferred_player.h"

#include <utility>

#include "app_state/main_app.h"

namespace vantrel {

DeferredPlayer::DeferredPlayer(Start start, PreviewState& preview) : start_(std::move(start)), preview_(preview) {}

void DeferredPlayer::release_gl_objects() {
    if (player_) player_->release_gl_objects();
}

std::expected<void, std::string> DeferredPlayer::load_file(const std::filesystem::path& path) {
    if (start_) {
        // Empties `start_` before calling it, so the player is attempted once: after a failure,
        // later loads skip this block. The function and what it captured are destroyed when this
        // statement ends.
        auto made = std::exchange(start_, {})();
        if (!made) {
            preview_.preview_warning = std::move(made.error());
            // Clears only the borrowed pointer; this object belongs to someone else and lives on.
            preview_.player = nullptr;
            return {};
        }
        player_ = std::move(*made);
    }
    // Reached without a player only after an earlier failed start, whose warning has already been
    // set.
    if (!player_) return {};
    return player_->load_file(path);
}

void DeferredPlayer::stop() {
    if (player_) player_->stop();
}

void DeferredPlayer::toggle_pause() {
    if (player_) player_->toggle_pause();
}

void DeferredPlayer::pause() {
    if (player_) player_->pause();
}

void DeferredPlayer::seek_to(double seconds) {
    if (player_) player_->seek_to(seconds);
}

void DeferredPlayer::step_frames(int frames, double rate) {
    if (player_) player_->step_frames(frames, rate);
}

void DeferredPlayer::set_rotation(double degrees, bool flip_horizontal, bool flip_vertical) {
    if (player_) player_->set_rotation(degrees, flip_horizontal, flip_vertical);
}

void DeferredPlayer::set_crop(const std::optional<CropPixels>& crop) {
    if (player_) player_->set_crop(crop);
}

void DeferredPlayer::set_picture(const PreviewPicture& picture) {
    if (player_) player_->set_picture(picture);
}

void DeferredPlayer::set_speed(double speed) {
    if (player_) player_->set_speed(speed);
}

void DeferredPlayer::set_pitch(int semitones) {
    if (player_) player_->set_pitch(semitones);
}

void DeferredPlayer::set_mute(bool mute) {
    if (player_) player_->set_mute(mute);
}

void DeferredPlayer::set_volume(double volume) {
    if (player_) player_->set_volume(volume);
}

void DeferredPlayer::set_ab_loop(double a, double b) {
    if (player_) player_->set_ab_loop(a, b);
}

void DeferredPlayer::clear_ab_loop() {
    if (player_) player_->clear_ab_loop();
}

// Without a player the caller gets a default status, so it can poll without checking first.
PlaybackStatus DeferredPlayer::drain_events() { return player_ ? player_->drain_events() : PlaybackStatus{}; }

void DeferredPlayer::paint_preview(const PreviewPaintArea& area) {
    if (player_) player_->paint_preview(area);
}

}  // namespace vantrel
