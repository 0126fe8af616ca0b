/*
 * Decides when a transport stream recording needs repair and checks the remux that repairs it. The
 * first test is a pure table over path, size and bitrate; the others run the system ffmpeg on
 * generated clips. Each remux test keeps its input folder apart from the temporary folder, so
 * whatever turns up in the latter came from the remux.
 */
#include "ffmpeg/pipeline/ts_repair.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "ffmpeg/probing/probe.h"
#include "support/media_generator.h"
#include "support/temp_dir.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

TEST(NeedsTsRepair, LargeTsWithImplausiblyLowBitrate) {
    const struct {
        const char* path;
        std::uint64_t size;
        double kbps;
        bool expected;
    } cases[] = {
        {"/a/rec.ts", 5 * 1048576, 12.0, true},
        {"/a/REC.TS", 1048577, 29.9, true},
        {"/a/rec.ts", 1048577, 0.0, true},  // no bitrate known
        {"/a/rec.ts", 1048576, 12.0, false},
        {"/a/rec.ts", 5 * 1048576, 30.0, false},
        {"/a/rec.mp4", 5 * 1048576, 12.0, false},
        {"/a/rec.m2ts", 5 * 1048576, 12.0, false},
    };
    // Three conditions must hold together: a .ts extension in either case, a size above 1048576
    // bytes and a bitrate below 30 kbps. The rows sit on both sides of each limit, such as 1048577
    // against 1048576 bytes.
    for (const auto& c : cases) {
        MediaInfo media;
        media.path = c.path;
        media.size_bytes = c.size;
        media.bitrate_kbps = c.kbps;
        EXPECT_EQ(needs_ts_repair(media), c.expected) << c.path << " " << c.size << " " << c.kbps;
    }
}

TEST(RemuxTsInput, WritesAnMp4CopyToTheJobsTemporaryFolder) {
    TempDir dir;
    TempDir temporary;
    const auto input = test::make_ts(dir.path(), "-rec.ts");  // a name that could pass for an option

    const auto copy = remux_ts_input(test::system_ffmpeg(), input, temporary.path(), nullptr);
    // This must be an ASSERT, because the lines below dereference the optional.
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->parent_path(), temporary.path());
    EXPECT_TRUE(copy->filename().string().starts_with("vantrel_fixed_")) << *copy;
    EXPECT_EQ(copy->extension(), ".mp4");

    const MediaInfo described = probe_media(*copy, test::system_ffprobe(), false).info;
    EXPECT_EQ(described.video_codec, "h264");
    EXPECT_EQ(described.audio_codec, "aac");
    EXPECT_NEAR(described.duration_secs, 1.0, 0.1);
}

TEST(RemuxTsInput, FailureOrCancelLeavesNothing) {
    TempDir dir;
    TempDir temporary;
    test::write_file(dir / "broken.ts", "not a transport stream");
    const auto good = test::make_ts(dir.path());
    const CancelFlag cancelled = make_cancel_flag();
    // The flag is raised before the call, so the good input fails through cancellation alone.
    cancelled->store(true);

    EXPECT_EQ(remux_ts_input(test::system_ffmpeg(), dir / "broken.ts", temporary.path(), nullptr), std::nullopt);
    EXPECT_EQ(remux_ts_input(dir / "no-ffmpeg", good, temporary.path(), nullptr), std::nullopt);
    EXPECT_EQ(remux_ts_input(test::system_ffmpeg(), good, temporary.path(), cancelled), std::nullopt);
    // One check after all three calls covers a failed, an unstarted and a cancelled run.
    EXPECT_TRUE(fs::is_empty(temporary.path()));
}

}  // namespace
}  // namespace vantrel
