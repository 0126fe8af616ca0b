#include "app/deferred_player.h"

#include <gtest/gtest.h>

#include "app_state/main_app.h"

namespace vantrel {
namespace {

// Without a way to make the player: what the first opening does to the state.
TEST(DeferredPlayer, APlayerThatCannotBeMadeBecomesThePreviewWarningOnce) {
    PreviewState preview;
    int attempts = 0;
    DeferredPlayer deferred(
        [&]() -> std::expected<std::unique_ptr<PreviewPlayer>, std::string> {
            ++attempts;
            return std::unexpected(std::string("Could not load libmpv.so.2 (checked 3 locations; last error: bad)"));
        },
        preview);
    preview.player = &deferred;

    // Before a file there is nothing to drive: nothing is made.
    deferred.set_speed(2.0);
    deferred.set_crop(CropPixels{16, 16, 0, 0});
    deferred.toggle_pause();
    deferred.paint_preview({});
    EXPECT_EQ(deferred.drain_events(), PlaybackStatus{});
    EXPECT_EQ(attempts, 0);
    EXPECT_FALSE(preview.preview_warning);

    // The warning is the message; the opening itself reports nothing more.
    EXPECT_TRUE(deferred.load_file("/nowhere/clip.mp4"));
    EXPECT_EQ(attempts, 1);
    EXPECT_EQ(preview.preview_warning, "Could not load libmpv.so.2 (checked 3 locations; last error: bad)");
    EXPECT_EQ(preview.player, nullptr);
    EXPECT_FALSE(deferred.player());

    // Once only, as at start-up: a later opening does not try again.
    EXPECT_TRUE(deferred.load_file("/nowhere/other.mp4"));
    EXPECT_EQ(attempts, 1);
    deferred.release_gl_objects();
}

}  // namespace
}  // namespace vantrel
