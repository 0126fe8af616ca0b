// The real vantrel program on an X server of the test's own, with the real
// libmpv and FFmpeg: the preview draws the clip, "Compress Now" clicked with
// xdotool leads to the result view and an output file, the drop zone opens
// the file chooser, and a program without a usable libmpv warns and still
// compresses. Screenshots of each state go to <build>/screenshots.
#include "window_test.h"

namespace vantrel::test {
namespace {

using WindowEndToEndTest = WindowTest;

TEST_F(WindowEndToEndTest, PreviewsTheClipCompressesItAndShowsTheResult) {
    const fs::path clip = make_red_clip();
    ASSERT_NO_FATAL_FAILURE(start(program_, {clip.string()}));

    // The clip's red fills the picture rectangle of a 4:3 video.
    const Box picture = picture_below_bar(preview_picture(COLUMNS_TOP, 320, 240), 3.0f);
    const auto preview =
        wait_for_screen("preview", [&](const Screenshot& shot) { return all_pixels(shot, picture, is_red); });
    ASSERT_TRUE(preview) << "the clip's colour never filled the picture";
    // Outside it the card stays dark.
    const Box content = work_content(COLUMNS_TOP);
    EXPECT_FALSE(is_red(preview->at(picture.min_x - 8, picture.centre_y())));
    EXPECT_FALSE(is_red(preview->at(picture.centre_x(), content.max_y - 4)));

    ASSERT_NO_FATAL_FAILURE(click_compress_now(*preview, COLUMNS_TOP));

    // The result view: its green title, and the output playing in the preview.
    const auto result = wait_for_screen("result", [&](const Screenshot& shot) {
        return find_pixels(shot, {content.min_x, content.min_y, content.max_x, content.min_y + 60}, is_green) &&
               find_pixels(shot, content, is_red);
    });
    ASSERT_TRUE(result) << "no result view showing the output";
    EXPECT_TRUE(find_compress_button(*result, COLUMNS_TOP) == std::nullopt)
        << "the compress button stays disabled while the result shows";

    const fs::path output = wait_for_output();
    ASSERT_FALSE(output.empty()) << "no output file";
    EXPECT_EQ(output.filename(), "red clip (1).mp4");
    const std::string streams = probe_streams(output);
    EXPECT_NE(streams.find("h264|video|320|240"), std::string::npos) << streams;
    EXPECT_NE(streams.find("audio"), std::string::npos) << streams;

    // "Compress Another" (violet, in the work column) goes back to the drop zone.
    const auto another = find_pixels(*result, content, is_violet);
    ASSERT_TRUE(another);
    EXPECT_TRUE(click_expecting(another->centre_x(), another->centre_y(), "after_compress_another",
                                [&](const Screenshot& shot) {
                                    return !find_pixels(shot, content, is_red) && find_pixels(shot, content, is_blue);
                                }))
        << "no drop zone after Compress Another";
}

TEST_F(WindowEndToEndTest, WithoutAFileTheDropZoneOpensTheChooser) {
    const fs::path clip = make_red_clip();
    ASSERT_NO_FATAL_FAILURE(start(program_, {}));

    // The drop zone's blue arrow sits 44 points above the zone's centre.
    const Box content = work_content(COLUMNS_TOP);
    const int centre_x = content.centre_x();
    const int arrow_y = content.centre_y() - 44;
    const auto zone = wait_for_screen("drop_zone", [&](const Screenshot& shot) {
        return find_pixels(shot, {centre_x - 20, arrow_y - 20, centre_x + 20, arrow_y + 20}, is_blue).has_value();
    });
    ASSERT_TRUE(zone) << "no drop zone";
    EXPECT_FALSE(find_compress_button(*zone, COLUMNS_TOP)) << "nothing to compress yet";

    SKIP_UNLESS_INSTALLED(fs::exists("/usr/bin/zenity"), "zenity");
    ASSERT_TRUE(click_expecting(centre_x, content.centre_y() + 100, "chooser_open", [](const Screenshot&) {
        return window_exists("^Open Video or Image in Vantrel$");
    })) << "no file chooser";
    ASSERT_TRUE(choose_file_in_chooser("^Open Video or Image in Vantrel$", clip.string()));

    const Box picture = picture_below_bar(preview_picture(COLUMNS_TOP, 320, 240), 3.0f);
    const auto chosen =
        wait_for_screen("chosen_file", [&](const Screenshot& shot) { return all_pixels(shot, picture, is_red); });
    ASSERT_TRUE(chosen) << "the chosen clip does not play";
    EXPECT_TRUE(find_compress_button(*chosen, COLUMNS_TOP)) << "the clip can be compressed";
}

TEST_F(WindowEndToEndTest, WithoutAUsablePlaybackLibraryWarnsAndStillCompresses) {
    // A copy of the program beside a library of libmpv's name that is not
    // libmpv: it is found first, lacks the entry points, and no other is tried.
    const fs::path folder = media_dir_ / "program";
    fs::create_directories(folder);
    fs::copy_file(program_, folder / "vantrel");
    fs::copy_file(fs::canonical("/lib/x86_64-linux-gnu/libz.so.1"), folder / "libmpv.so.2");
    const fs::path clip = make_red_clip();
    ASSERT_NO_FATAL_FAILURE(start(folder / "vantrel", {clip.string()}));

    // The banner lies between the header and the columns, so they move down.
    const Box banner{24, static_cast<int>(COLUMNS_TOP) - 2, static_cast<int>(WINDOW_WIDTH) - 24,
                     static_cast<int>(COLUMNS_TOP) + 40};
    const auto warned = wait_for_screen("preview_warning", [&](const Screenshot& shot) {
        return find_pixels(shot, banner, is_banner_red).has_value() &&
               find_compress_button(shot, COLUMNS_TOP).has_value();
    });
    ASSERT_TRUE(warned) << "no warning banner";
    // No picture without a player (the timeline under it has red controls of its own).
    const Box content = work_content(COLUMNS_TOP);
    const int picture_bottom = static_cast<int>(preview_picture(COLUMNS_TOP, 320, 240).Max.y);
    EXPECT_FALSE(find_pixels(*warned, {content.min_x, content.min_y, content.max_x, picture_bottom}, is_red));

    // Once the probe is done, nothing repaints the window on its own: the click
    // alone must bring the job it starts on the screen.
    std::this_thread::sleep_for(3s);
    ASSERT_NO_FATAL_FAILURE(click_compress_now(*warned, COLUMNS_TOP));
    EXPECT_TRUE(wait_for_screen("result_without_preview", [&](const Screenshot& shot) {
        return find_pixels(shot, work_content(COLUMNS_TOP), is_green).has_value();
    })) << "no result view";
    const fs::path output = wait_for_output();
    ASSERT_FALSE(output.empty()) << "no output file";
    EXPECT_NE(probe_streams(output).find("h264|video|320|240"), std::string::npos);
}

}  // namespace
}  // namespace vantrel::test
