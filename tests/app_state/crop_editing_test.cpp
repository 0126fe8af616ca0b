// The crop editor without a window: fitting the edited rectangle to an aspect,
// dragging corners and the whole rectangle, which handle a press takes, the
// frame size shown, and the editing mode with what the preview is told.
#include "app_state/crop_editing.h"

#include <chrono>
#include <cmath>
#include <thread>

#include <gtest/gtest.h>

#include "app_state/compression.h"
#include "app_state/file_intake.h"
#include "app_state/main_app.h"
#include "app_state/reset_to_start.h"
#include "app_state/worker_events.h"
#include "ffmpeg/probing/probe.h"
#include "recording_player.h"
#include "support/media_generator.h"
#include "support/temp_dir.h"
#include "support/temp_home.h"

namespace vantrel {
namespace {

// Crop values are fractions of the frame, so this is about a fifth of a pixel on a 1920 pixel wide
// source.
constexpr float TOLERANCE = 1e-4f;

// The context names the table row or drag in a failure, which the line number inside this helper
// could not do.
void expect_rect_near(const CropRect& actual, const CropRect& expected, const std::string& context) {
    EXPECT_NEAR(actual.x, expected.x, TOLERANCE) << context;
    EXPECT_NEAR(actual.y, expected.y, TOLERANCE) << context;
    EXPECT_NEAR(actual.w, expected.w, TOLERANCE) << context;
    EXPECT_NEAR(actual.h, expected.h, TOLERANCE) << context;
}

MediaInfo media_of_size(std::uint32_t width, std::uint32_t height) {
    MediaInfo media;
    media.path = "clip.mp4";
    media.width = width;
    media.height = height;
    return media;
}

// Rectangles are fractions of the frame, but aspects are meant in pixels. The width-to-height
// ratio in fractions is therefore aspect * height / width: 16:9 on 1080x1920 gives 1.778 * 1920 /
// 1080 = 3.16.
struct FitCase {
    std::uint32_t width, height;
    CropAspect aspect;
    CropRect from;
    CropRect expected;
};

// Worked through for 1:1 on 320x240, where the fraction ratio is 0.75. A width of 0.3 gives a
// height of 0.4, and keeping the centre at y 0.5 puts the top at 0.3. From the full frame, width 1
// would need height 1.33, so the height stops at 1 and the width becomes 0.75. Near an edge the
// result is shifted back: on 1920x1080 a height of 0.3556 centred on 0.95 would end at 1.128, so
// the top moves up to 0.6444.
TEST(CropEditing, FittingToAnAspectReshapesTheEditedRectangleAroundItsCentre) {
    const FitCase cases[] = {
        // On a 16:9 source "16:9" and "Relative" keep the frame's own proportions.
        {1920, 1080, CropAspect::Ratio16x9, {0, 0, 1, 1}, {0, 0, 1, 1}},
        {1920, 1080, CropAspect::Relative, {0.1f, 0.1f, 0.5f, 0.5f}, {0.1f, 0.1f, 0.5f, 0.5f}},
        // A portrait source: full width, a band of 1 / 3.16 in the middle.
        {1080, 1920, CropAspect::Ratio16x9, {0, 0, 1, 1}, {0, 0.341797f, 1, 0.316406f}},
        // 1:1 of a 4:3 frame is three quarters of its width at full height, centred.
        {320, 240, CropAspect::Ratio1x1, {0, 0, 1, 1}, {0.125f, 0, 0.75f, 1}},
        // The width is kept where the height fits.
        {320, 240, CropAspect::Ratio1x1, {0.1f, 0.1f, 0.3f, 0.8f}, {0.1f, 0.3f, 0.3f, 0.4f}},
        // Kept inside the frame near an edge.
        {1920, 1080, CropAspect::Ratio1x1, {0.8f, 0.9f, 0.2f, 0.1f}, {0.8f, 0.644444f, 0.2f, 0.355556f}},
        // "Relative" on a source narrower than 1:10 asks for 1:10, twice the frame's ratio.
        {10, 200, CropAspect::Relative, {0, 0, 0.4f, 1}, {0, 0.4f, 0.4f, 0.2f}},
    };
    for (const FitCase& c : cases) {
        MainApp app;
        app.input.media = media_of_size(c.width, c.height);
        // Fitting works on the edited rectangle, not on the applied crop in the settings.
        app.panels.crop.pending = c.from;
        fit_crop_to_aspect(app, c.aspect);
        EXPECT_EQ(app.settings.crop_aspect, c.aspect);
        expect_rect_near(app.panels.crop.pending, c.expected,
                         fmt::format("{}x{} to {}", c.width, c.height, label(c.aspect)));
    }
}

TEST(CropEditing, FreeAndNoFileOnlySetTheLock) {
    MainApp app;
    const CropRect edited{0.1f, 0.2f, 0.3f, 0.4f};
    app.panels.crop.pending = edited;
    // Without a file there is no frame size to turn the aspect into fractions, so the choice is
    // stored and the rectangle left alone.
    fit_crop_to_aspect(app, CropAspect::Ratio1x1);  // no file loaded
    EXPECT_EQ(app.settings.crop_aspect, CropAspect::Ratio1x1);
    EXPECT_EQ(app.panels.crop.pending, edited);

    app.input.media = media_of_size(320, 240);
    choose_crop_aspect(app, CropAspect::Free);
    EXPECT_EQ(app.settings.crop_aspect, CropAspect::Free);
    EXPECT_EQ(app.panels.crop.pending, edited);

    // The bar's lock: free becomes "Relative" and fits, locked becomes free.
    toggle_crop_lock(app);
    EXPECT_EQ(app.settings.crop_aspect, CropAspect::Relative);
    // "Relative" on a 4:3 source means equal fractions. The width stays 0.3, the height shrinks
    // from 0.4 to 0.3, and the centre at y 0.4 puts the top at 0.25.
    expect_rect_near(app.panels.crop.pending, {0.1f, 0.25f, 0.3f, 0.3f}, "relative on 4:3");
    toggle_crop_lock(app);
    EXPECT_EQ(app.settings.crop_aspect, CropAspect::Free);
}

// The movement is in fractions of the frame, and so is the ratio (width over height); no ratio
// means a free drag.
struct DragCase {
    const char* what;
    CropHandle handle;
    CropRect start;
    float dx, dy;
    std::optional<float> ratio;
    CropRect expected;
};

// In a locked drag the corner opposite the handle stays put. For "top-left locked" that corner is
// (0.8, 0.6): moving by -0.2 makes the width 0.6 and the height 0.3, hence (0.2, 0.3). In the
// capped case the corner is (0.8, 0.3), so the height cannot exceed 0.3; the width is then cut
// from 0.8 to 0.6 to keep the ratio of 2.
TEST(CropEditing, DraggingKeepsTheRectangleInsideTheFrameAndAboveItsMinimum) {
    const CropRect full{0, 0, 1, 1};
    const CropRect middle{0.2f, 0.2f, 0.5f, 0.5f};
    const DragCase cases[] = {
        {"full frame dragged outward", CropHandle::BottomRight, full, 0.3f, 0.3f, std::nullopt, full},
        {"full frame dragged outward, locked", CropHandle::BottomRight, full, 0.3f, 0.3f, 1.0f, full},
        {"far inward stops at 0.08", CropHandle::BottomRight, full, -2.0f, -2.0f, std::nullopt, {0, 0, 0.08f, 0.08f}},
        {"far inward stops at 0.08, locked", CropHandle::BottomRight, full, -2.0f, -2.0f, 1.0f, {0, 0, 0.08f, 0.08f}},
        {"top-left free", CropHandle::TopLeft, middle, -0.1f, 0.05f, std::nullopt, {0.1f, 0.25f, 0.6f, 0.45f}},
        {"top-left past the edge", CropHandle::TopLeft, middle, -0.5f, -0.5f, std::nullopt, {0, 0, 0.7f, 0.7f}},
        {"top-right free", CropHandle::TopRight, middle, 0.1f, -0.1f, std::nullopt, {0.2f, 0.1f, 0.6f, 0.6f}},
        {"bottom-left free", CropHandle::BottomLeft, middle, 0.1f, 0.1f, std::nullopt, {0.3f, 0.2f, 0.4f, 0.6f}},
        {"move", CropHandle::Move, middle, 0.1f, -0.1f, std::nullopt, {0.3f, 0.1f, 0.5f, 0.5f}},
        {"move past the edges", CropHandle::Move, middle, 1.0f, -1.0f, std::nullopt, {0.5f, 0, 0.5f, 0.5f}},
        // With a ratio of 2 the larger of the two pointer movements decides.
        {"bottom-right locked", CropHandle::BottomRight, {0.1f, 0.1f, 0.4f, 0.2f}, 0.0f, 0.1f, 2.0f,
         {0.1f, 0.1f, 0.6f, 0.3f}},
        {"top-left locked", CropHandle::TopLeft, {0.4f, 0.4f, 0.4f, 0.2f}, -0.2f, 0.0f, 2.0f,
         {0.2f, 0.3f, 0.6f, 0.3f}},
        {"top-left locked, capped by the top edge", CropHandle::TopLeft, {0.4f, 0.1f, 0.4f, 0.2f}, -0.4f, 0.0f, 2.0f,
         {0.2f, 0.0f, 0.6f, 0.3f}},
    };
    for (const DragCase& c : cases)
        expect_rect_near(dragged_crop(c.handle, c.start, c.dx, c.dy, c.ratio), c.expected, c.what);
}

// Runs each ratio and corner through a grid of movements and checks the rules that must hold
// together: ratio, fixed corner, frame edges and minimum side.
TEST(CropEditing, ALockedCornerDragKeepsTheRatioAndTheOppositeCorner) {
    // This rectangle has a ratio of 4:3, so for the other three ratios even a movement of zero has
    // to reshape it.
    const CropRect start{0.3f, 0.3f, 0.4f, 0.3f};
    struct Corner {
        CropHandle handle;
        // The fixed corner, in the start rectangle and the result.
        float (*fixed_x)(const CropRect&);
        float (*fixed_y)(const CropRect&);
    };
    const auto left = [](const CropRect& r) { return r.x; };
    const auto right = [](const CropRect& r) { return r.x + r.w; };
    const auto top = [](const CropRect& r) { return r.y; };
    const auto bottom = [](const CropRect& r) { return r.y + r.h; };
    // Pairs each handle with the two edges that must not move; dragging the top-left corner pins
    // the right and bottom edges.
    const Corner corners[] = {{CropHandle::TopLeft, right, bottom},
                              {CropHandle::TopRight, left, bottom},
                              {CropHandle::BottomLeft, right, top},
                              {CropHandle::BottomRight, left, top}};
    // A movement of 1 is the whole frame, enough to run into the edges in one direction and the
    // minimum size in the other.
    const float moves[] = {-1.0f, -0.2f, -0.05f, 0.0f, 0.05f, 0.2f, 1.0f};
    for (const float ratio : {0.5f, 1.0f, 4.0f / 3.0f, 3.16f})
        for (const Corner& corner : corners)
            for (const float dx : moves)
                for (const float dy : moves) {
                    const CropRect r = dragged_crop(corner.handle, start, dx, dy, ratio);
                    const std::string context = fmt::format("ratio {} handle {} move {} {}", ratio,
                                                            static_cast<int>(corner.handle), dx, dy);
                    EXPECT_NEAR(r.w / r.h, ratio, 1e-3f) << context;
                    EXPECT_NEAR(corner.fixed_x(r), corner.fixed_x(start), TOLERANCE) << context;
                    EXPECT_NEAR(corner.fixed_y(r), corner.fixed_y(start), TOLERANCE) << context;
                    EXPECT_GE(r.x, -TOLERANCE) << context;
                    EXPECT_GE(r.y, -TOLERANCE) << context;
                    EXPECT_LE(r.x + r.w, 1.0f + TOLERANCE) << context;
                    EXPECT_LE(r.y + r.h, 1.0f + TOLERANCE) << context;
                    // The shorter side carries the minimum. At a ratio of 3.16 a height of 0.08
                    // means the width cannot go below about 0.25.
                    EXPECT_GE(std::min(r.w, r.h), MIN_DRAGGED_CROP_SIDE - TOLERANCE) << context;
                }
}

TEST(CropEditing, APressTakesTheNearestCornerWithin18PointsElseTheRectangle) {
    // The picture is given as left, top, right and bottom, so a crop x of 0.25 lies at 100 + 0.25
    // * 400 = 200.
    const Rect picture{100, 100, 500, 400};      // 400 x 300 points
    const CropRect rect{0.25f, 0.25f, 0.5f, 0.5f};  // (200, 175) to (400, 325) on screen
    EXPECT_EQ(crop_handle_at(rect, picture, 200 + 17, 175), CropHandle::TopLeft);
    EXPECT_EQ(crop_handle_at(rect, picture, 200 + 18, 175), CropHandle::Move) << "18 points inside: a move";
    EXPECT_EQ(crop_handle_at(rect, picture, 400, 175 - 12), CropHandle::TopRight);
    // Corners are tested before the inside, so a press outside the rectangle, here about 14 points
    // away diagonally, still takes one.
    EXPECT_EQ(crop_handle_at(rect, picture, 200 - 10, 325 + 10), CropHandle::BottomLeft);
    EXPECT_EQ(crop_handle_at(rect, picture, 400, 325), CropHandle::BottomRight);
    EXPECT_EQ(crop_handle_at(rect, picture, 300, 250), CropHandle::Move);
    // 50 points left of the rectangle is beyond the reach of a corner and not inside either.
    EXPECT_EQ(crop_handle_at(rect, picture, 150, 250), CropHandle::None);
    // A rectangle smaller than a handle: the corners are tried in order.
    const CropRect tiny{0.5f, 0.5f, 0.01f, 0.01f};
    // The rectangle covers (300, 250) to (304, 253), so all four corners are in reach. The
    // bottom-right one is slightly nearer to this press, but the top-left one is tried first and
    // wins.
    EXPECT_EQ(crop_handle_at(tiny, picture, 302, 252), CropHandle::TopLeft);
}

// Sizes are cut down to an even number: 320 * 0.333 = 106.56 gives 106 and 240 * 0.01 = 2.4 gives
// 2. A frame of 0 or 1 pixels is raised to 2.
TEST(CropEditing, CroppedFrameSizeIsEvenAndAtLeastTwo) {
    EXPECT_EQ(cropped_frame_size(1920, 1080, {0, 0, 1, 1}), (FrameSize{1920, 1080}));
    EXPECT_EQ(cropped_frame_size(1920, 1080, {0, 0, 0.5f, 0.5f}), (FrameSize{960, 540}));
    EXPECT_EQ(cropped_frame_size(1001, 751, {0, 0, 1, 1}), (FrameSize{1000, 750}));
    EXPECT_EQ(cropped_frame_size(320, 240, {0, 0, 0.333f, 0.01f}), (FrameSize{106, 2}));
    EXPECT_EQ(cropped_frame_size(0, 1, {0, 0, 1, 1}), (FrameSize{2, 2}));
}

// Follows the applied crop in the settings and the edited copy through begin, cancel, apply and
// reset, along with the message each one sends.
TEST(CropEditing, TheModeTellsThePreviewWhatToCrop) {
    test::RecordingPlayer player;
    MainApp app;
    app.preview.player = &player;
    app.input.media = media_of_size(640, 480);
    app.settings.crop = {0.25f, 0.25f, 0.5f, 0.5f};

    begin_crop_editing(app);
    EXPECT_TRUE(app.panels.crop.editing);
    EXPECT_EQ(app.panels.crop.pending, app.settings.crop);
    EXPECT_EQ(player.take(), std::vector<std::string>{"set_crop none"}) << "the whole frame shows under the overlay";
    EXPECT_EQ(shown_cropped_size(app), (FrameSize{320, 240}));

    app.panels.crop.pending = {0, 0, 0.5f, 1};
    EXPECT_EQ(shown_cropped_size(app), (FrameSize{320, 480})) << "the size follows the edited rectangle";
    // Cancelling drops the edited rectangle and sends the applied one again, since beginning had
    // switched the preview's crop off. On 640x480 an offset of 0.25 is 160 and 120 pixels.
    cancel_crop_edit(app);
    EXPECT_FALSE(app.panels.crop.editing);
    EXPECT_EQ(app.panels.crop.pending, app.settings.crop);
    EXPECT_EQ(app.settings.crop, (CropRect{0.25f, 0.25f, 0.5f, 0.5f}));
    EXPECT_EQ(player.take(), std::vector<std::string>{"set_crop 320x240+160+120"});

    begin_crop_editing(app);
    app.panels.crop.pending = {0, 0, 0.5f, 1};
    // Set by hand to stand for a drag still under way, which applying has to end along with the
    // mode.
    app.panels.crop.drag.handle = CropHandle::Move;
    apply_crop_edit(app);
    EXPECT_FALSE(app.panels.crop.editing);
    EXPECT_EQ(app.panels.crop.drag.handle, CropHandle::None);
    EXPECT_EQ(app.settings.crop, (CropRect{0, 0, 0.5f, 1}));
    // The first message comes from beginning, the second from applying: half of 640 by the full
    // 480.
    EXPECT_EQ(player.take(), (std::vector<std::string>{"set_crop none", "set_crop 320x480+0+0"}));

    // Reset leaves the mode as it is.
    begin_crop_editing(app);
    // Throws away the message from beginning, so the check below sees only what the reset sends.
    player.take();
    reset_crop(app);
    EXPECT_TRUE(app.panels.crop.editing);
    EXPECT_EQ(app.settings.crop, CropRect{});
    EXPECT_EQ(app.panels.crop.pending, CropRect{});
    EXPECT_EQ(player.take(), std::vector<std::string>{"set_crop none"});
}

TEST(CropEditing, ADragFollowsThePointerAcrossThePicture) {
    MainApp app;
    app.input.media = media_of_size(400, 300);
    app.settings.crop_aspect = CropAspect::Free;
    begin_crop_editing(app);
    // At this size and origin, 4 points across or 3 points down are one hundredth of the frame.
    const Rect picture{0, 0, 400, 300};

    // The rectangle is the full frame, and this press is 50 points below its bottom edge, far from
    // both lower corners.
    EXPECT_FALSE(start_crop_drag(app, picture, 200, 150 + 200)) << "a press outside the picture's rectangle";
    ASSERT_TRUE(start_crop_drag(app, picture, 400, 300));
    EXPECT_EQ(app.panels.crop.drag.handle, CropHandle::BottomRight);
    // -100 / 400 = -0.25 and -60 / 300 = -0.2 are taken off the full frame.
    continue_crop_drag(app, picture, 300, 240);
    expect_rect_near(app.panels.crop.pending, {0, 0, 0.75f, 0.8f}, "bottom-right by -100, -60 points");
    // If the movement were added to the result of the previous step, the width would come out as
    // 0.75 - 0.5 = 0.25.
    continue_crop_drag(app, picture, 200, 150);  // measured from where the drag began
    expect_rect_near(app.panels.crop.pending, {0, 0, 0.5f, 0.5f}, "bottom-right by -200, -150 points");
    end_crop_drag(app);
    EXPECT_EQ(app.panels.crop.drag.handle, CropHandle::None);
    continue_crop_drag(app, picture, 0, 0);
    expect_rect_near(app.panels.crop.pending, {0, 0, 0.5f, 0.5f}, "no drag, no change");

    // Locked to 1:1 on this 4:3 source the rectangle keeps a ratio of 3:4 in fractions.
    app.settings.crop_aspect = CropAspect::Ratio1x1;
    // Moving keeps the size as it is: the rectangle stays 0.5 by 0.5 even though the lock asks for
    // a ratio of 0.75. Only a corner drag reshapes it.
    ASSERT_TRUE(start_crop_drag(app, picture, 100, 75));  // inside: a move
    continue_crop_drag(app, picture, 140, 75);
    expect_rect_near(app.panels.crop.pending, {0.1f, 0, 0.5f, 0.5f}, "moved right by 40 points");
    // After the move the corner lies at 0.6 * 400 = 240 and 0.5 * 300 = 150. Starting again
    // without ending the move takes the rectangle as it now is.
    ASSERT_TRUE(start_crop_drag(app, picture, 240, 150));  // the bottom-right corner
    // The top-left corner stays at (0.1, 0). The height can grow to 1, which makes the width 0.75
    // and leaves the right edge inside the frame at 0.85.
    continue_crop_drag(app, picture, 400, 300);
    const CropRect& r = app.panels.crop.pending;
    EXPECT_NEAR(r.w / r.h, 0.75f, 1e-3f);
    EXPECT_NEAR(r.h, 1.0f, TOLERANCE) << "grown to the bottom edge";
}

TEST(CropEditing, ReturningToTheStartEndsEditing) {
    MainApp app;
    app.input.media = media_of_size(640, 480);
    app.settings.crop = {0.1f, 0.1f, 0.5f, 0.5f};
    begin_crop_editing(app);
    // With a drag pending as well, the return to the start must clear the mode, the handle and
    // both rectangles.
    app.panels.crop.drag.handle = CropHandle::TopLeft;
    reset_to_start(app);
    EXPECT_FALSE(app.panels.crop.editing);
    EXPECT_EQ(app.panels.crop.pending, CropRect{});
    EXPECT_EQ(app.panels.crop.drag.handle, CropHandle::None);
    EXPECT_EQ(app.settings.crop, CropRect{});
}

TEST(CropEditing, AJobStartedWhileEditingTakesTheEditedRectangle) {
    // The job writes a real output, which lands below this temporary home and not in the user's
    // own folders.
    test::TempHome home;
    test::TempDir dir;
    test::RecordingPlayer player;
    MainApp app;
    app.preview.player = &player;
    app.tools.ffmpeg_path = test::system_ffmpeg();
    // The provisional description is completed by hand below, so the job can start without waiting
    // for ffprobe.
    app.input.media = provisional_media_info(test::make_video(dir.path(), "clip.mp4"));
    app.input.media->width = 160;
    app.input.media->height = 120;
    app.input.media->duration_secs = 1.0;
    begin_crop_editing(app);
    app.panels.crop.pending = {0, 0, 0.5f, 0.5f};
    // Drops the "set_crop none" from beginning, so the list checked after the start holds only
    // what the start sent.
    player.take();

    ASSERT_TRUE(start_compression(app));
    EXPECT_FALSE(app.panels.crop.editing);
    EXPECT_EQ(app.settings.crop, (CropRect{0, 0, 0.5f, 0.5f}));
    EXPECT_EQ(player.take(), (std::vector<std::string>{"set_crop 80x60+0+0", "pause"}))
        << "the crop is applied before the preview pauses";

    // The job runs to its end before the test's folders go.
    while (app.job.compressing) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // The worker's progress and result reach the app only through this call; without it the
        // loop would not end.
        receive_worker_events(app);
    }
    EXPECT_TRUE(app.job.result) << app.job.error_message.value_or("");
}

TEST(CropEditing, PictureToolsShowForAPictureAndNotForSoundOnly) {
    test::TempDir dir;
    test::ClipShape shape;
    shape.width = 96;
    shape.height = 64;
    // One app opens the files in turn, so a sound file has to hide the tools that the picture
    // before it showed.
    MainApp app;
    app.tools.ffprobe_path = test::system_ffprobe();
    EXPECT_FALSE(picture_tools_shown(app)) << "no input";

    struct Case {
        std::filesystem::path file;
        bool shown;
    };
    for (const Case& c : {Case{test::make_video(dir.path(), "clip.mp4", shape), true},
                          Case{test::make_image(dir.path(), "still.png", 64, 48), true},
                          Case{test::make_audio_only(dir.path(), "tone.m4a"), false},
                          Case{test::make_audio_only(dir.path(), "tone.wav"), false}}) {
        open_input(app, c.file, false);
        if (app.input.probe_rx) {
            // Until the description arrives, a sound-only file counts as a picture too, so the
            // tools show for it for a moment.
            EXPECT_TRUE(picture_tools_shown(app)) << "while described: " << c.file;
            auto result = app.input.probe_rx->receive_for(std::chrono::seconds(30));
            ASSERT_TRUE(result) << c.file;
            app.input.probe_rx.reset();
            // Puts the finished description in place directly, without running a frame, so only
            // the visibility rule is tested.
            app.input.media = result->info;
        }
        EXPECT_EQ(picture_tools_shown(app), c.shown) << c.file;
    }
}

}  // namespace
}  // namespace vantrel
