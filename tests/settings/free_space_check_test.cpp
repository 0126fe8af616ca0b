// What a job is expected to write, and the warning when a real disk (a small
// tmpfs) has clearly less room than that.
#include "settings/free_space_check.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "support/small_disk.h"
#include "support/temp_dir.h"

namespace vantrel {
namespace {

constexpr std::uint64_t MB = 1024 * 1024;

// A one-minute clip of 60 MiB with sound, its trim range the whole clip.
MediaInfo minute_clip() {
    MediaInfo media;
    media.path = "/videos/minute.mp4";
    media.file_name = "minute.mp4";
    media.size_bytes = 60 * MB;
    media.duration_secs = 60.0;
    media.width = 1280;
    media.height = 720;
    media.fps = 30.0;
    media.bitrate_kbps = 8000.0;
    media.has_audio = true;
    return media;
}

CompressionSettings whole_clip() {
    CompressionSettings settings;
    settings.trim_out = 60.0;
    return settings;
}

TEST(ExpectedOutputBytes, TargetWithAMarginElseBitrateElseTheInputsShare) {
    const VisibleSettings visible;
    CompressionSettings target = whole_clip();
    target.target_size = 10;
    target.target_relative = false;
    EXPECT_EQ(expected_output_bytes(target, visible, minute_clip()), 11 * MB);

    CompressionSettings manual = whole_clip();
    manual.target_size = NO_SIZE_TARGET;
    manual.manual_bitrate_text = "1000";
    manual.audio_bitrate_kbps = 128;
    EXPECT_EQ(expected_output_bytes(manual, visible, minute_clip()), (1000 + 128) * 1000 / 8 * 60);

    CompressionSettings half = whole_clip();
    half.target_size = NO_SIZE_TARGET;
    half.trim_out = 30.0;
    EXPECT_EQ(expected_output_bytes(half, visible, minute_clip()), 30 * MB);
}

TEST(FreeSpaceWarning, ARealDiskWithLessRoomThanTheJobNeedsIsSaid) {
    const test::TempDir parent;
    const test::SmallDisk disk(parent / "disk", 2 * MB);
    if (!disk.mounted()) GTEST_SKIP() << disk.mount_error();
    const VisibleSettings visible;
    CompressionSettings settings = whole_clip();
    settings.target_size = 10;
    settings.target_relative = false;
    // The output folder is made at the start; until then its disk is the one above it.
    const auto folder = disk / "Vantrel";
    EXPECT_EQ(free_space_warning(settings, visible, minute_clip(), folder),
              fmt::format("Only 2.0 MB free in {}; this job may write about 11.0 MB.", folder.string()));

    settings.target_size = 1;
    EXPECT_EQ(free_space_warning(settings, visible, minute_clip(), folder), std::nullopt);
}

}  // namespace
}  // namespace vantrel
