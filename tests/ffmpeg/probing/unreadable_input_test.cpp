// Inputs the tools cannot read: a named pipe or a folder is never handed to
// ffprobe (it could wait forever), a file ffprobe finds no stream in is marked
// unreadable, and an ffprobe that does not answer is stopped without marking
// anything.
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "ffmpeg/probing/input_errors.h"
#include "ffmpeg/probing/probe.h"
#include "support/child_processes.h"
#include "support/media_generator.h"
#include "support/temp_dir.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test::TempDir;
using test::write_file;

TEST(InputFileError, OnlyRegularFilesAreInputs) {
    const TempDir dir;
    write_file(dir / "clip.mp4", "data");
    fs::create_symlink(dir / "clip.mp4", dir / "link.mp4");
    fs::create_symlink(dir / "gone.mp4", dir / "dangling.mp4");
    fs::create_directory(dir / "folder.mp4");
    ASSERT_EQ(::mkfifo((dir / "pipe.mp4").c_str(), 0600), 0);
    fs::create_symlink(dir / "loop.mp4", dir / "loop.mp4");
    const struct {
        fs::path path;
        std::optional<std::string> error;
    } cases[] = {
        {dir / "clip.mp4", std::nullopt},
        {dir / "link.mp4", std::nullopt},
        {dir / "gone.mp4", "gone.mp4 does not exist."},
        {dir / "dangling.mp4", "dangling.mp4 does not exist."},
        {dir / "folder.mp4", "folder.mp4 is not a regular file."},
        {dir / "pipe.mp4", "pipe.mp4 is not a regular file."},
        {"/dev/null", "null is not a regular file."},
        // The system's own reason for a path it will not open.
        {dir / "loop.mp4", "loop.mp4 cannot be opened: Too many levels of symbolic links."},
        {dir / "clip.mp4" / "inner.mp4", "inner.mp4 cannot be opened: Not a directory."},
    };
    for (const auto& c : cases) EXPECT_EQ(input_file_error(c.path), c.error) << c.path;
}

// Nothing ever writes to the pipe: a reader would wait forever.
TEST(ProbeRefusal, NamedPipeOrFolderIsNeverHandedToFfprobe) {
    const TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "stream.mp4").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((dir / "still.png").c_str(), 0600), 0);
    fs::create_directory(dir / "folder.mkv");
    for (const char* name : {"stream.mp4", "still.png", "folder.mkv"}) {
        const auto started = Clock::now();
        const ProbeResult result = probe_media(dir / name, test::system_ffprobe(), false);
        EXPECT_LT(Clock::now() - started, 10s) << name;
        EXPECT_EQ(result.info, default_media_info(dir / name)) << name;
        EXPECT_FALSE(result.info.unreadable) << name;
    }
    EXPECT_TRUE(test::child_pids().empty());
}

TEST(ProbeUnreadable, FfprobeFindingNoStreamMarksTheFileUnreadable) {
    const TempDir dir;
    write_file(dir / "notes.mp4", "These are meeting notes, not a video.\n");
    const auto clip = test::make_video(dir.path(), "clip.mp4");
    const auto song = test::make_audio_only(dir.path(), "song.m4a");

    const struct {
        fs::path path;
        std::optional<fs::path> ffprobe;
        bool unreadable;
    } cases[] = {
        {dir / "notes.mp4", test::system_ffprobe(), true},
        {clip, test::system_ffprobe(), false},
        {song, test::system_ffprobe(), false},
        // No ffprobe, or none that starts: nothing is known, so nothing is said.
        {dir / "notes.mp4", std::nullopt, false},
        {dir / "notes.mp4", dir / "no-ffprobe", false},
    };
    for (const auto& c : cases) {
        const MediaInfo info = probe_media(c.path, c.ffprobe, false).info;
        EXPECT_EQ(info.unreadable, c.unreadable) << c.path << " with " << c.ffprobe.value_or("no ffprobe");
    }
    const MediaInfo notes = probe_media(dir / "notes.mp4", test::system_ffprobe(), false).info;
    EXPECT_EQ(unreadable_media_message(notes), "notes.mp4 could not be read as a video, image or audio file.");
}

// An ffprobe that never answers (here a stand-in that only sleeps: the real
// one always answers on a regular file) is stopped on cancel, and the file
// keeps the default description, not marked unreadable.
TEST(ProbeUnreadable, FfprobeStoppedOnCancelLeavesTheDefaultDescription) {
    const TempDir dir;
    write_file(dir / "clip.mp4", "data");
    write_file(dir / "ffprobe", "#!/bin/sh\nexec sleep 600\n");
    fs::permissions(dir / "ffprobe", fs::perms::owner_all);
    const CancelFlag cancel = make_cancel_flag();
    std::jthread canceller([&] {
        std::this_thread::sleep_for(300ms);
        cancel->store(true);
    });
    const auto started = Clock::now();
    const ProbeResult result = probe_media(dir / "clip.mp4", dir / "ffprobe", false, cancel);
    EXPECT_LT(Clock::now() - started, 30s);
    EXPECT_EQ(result.info, default_media_info(dir / "clip.mp4"));
    EXPECT_TRUE(test::child_pids().empty());
}

// "a%d.gif" beside "a1.gif": ffprobe must describe the file named, not its
// neighbour (which has another size).
TEST(ProbePattern, PatternLikeNameIsProbedAsThatOneFile) {
    const TempDir dir;
    test::make_gif(dir.path(), "a1.gif", 40, 30, 1.0);
    const fs::path named = dir / "a%d.gif";
    fs::rename(test::make_gif(dir.path(), "named.gif", 64, 48, 2.0), named);
    const MediaInfo info = probe_media(named, test::system_ffprobe(), false).info;
    EXPECT_EQ(info.width, 64u);
    EXPECT_EQ(info.height, 48u);
    EXPECT_NEAR(info.duration_secs, 2.0, 0.2);
    EXPECT_FALSE(info.unreadable);
}

}  // namespace
}  // namespace vantrel
