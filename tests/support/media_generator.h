// Small test media made at run time with the system's FFmpeg from its lavfi
// sources. Every function writes into `dir` under `name` (which may contain
// spaces, quotes or any other bytes: it never passes through a shell), returns
// the full path, and throws std::runtime_error with FFmpeg's error text when
// FFmpeg fails, which fails the calling test with that message.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::test {

// /usr/bin/ffmpeg and /usr/bin/ffprobe; on Windows those in the build's libs.
std::filesystem::path system_ffmpeg();
std::filesystem::path system_ffprobe();

// Runs the system FFmpeg with "-y -hide_banner -nostdin -loglevel error"
// followed by `args`.
void run_ffmpeg(const std::vector<std::string>& args);

enum class TestAudio { None, Tone, Silence };

struct ClipShape {
    int width = 160;
    int height = 120;
    int fps = 25;
    double seconds = 1.0;
    TestAudio audio = TestAudio::Tone;  // a 440 Hz sine, or digital silence
    std::string video_codec;            // empty: FFmpeg's default for the container
    std::string audio_codec;            // empty: FFmpeg's default for the container
};

// A moving test pattern (testsrc2); the container follows the extension of `name`.
std::filesystem::path make_video(const std::filesystem::path& dir, std::string_view name, const ClipShape& shape = {});

// H.264 + AAC in MP4, 160x120 at 25 fps, one second.
std::filesystem::path make_mp4_with_audio(const std::filesystem::path& dir, std::string_view name = "clip.mp4");

// H.264 + AAC in MPEG-TS, 160x120 at 25 fps, one second.
std::filesystem::path make_ts(const std::filesystem::path& dir, std::string_view name = "clip.ts");

// A 440 Hz tone without any video stream; the codec follows the extension
// (m4a: AAC, wav: PCM, mp3: MP3).
std::filesystem::path make_audio_only(const std::filesystem::path& dir, std::string_view name = "tone.m4a",
                                      double seconds = 1.0);

// An MP3 whose cover art is a PNG of the given size, attached as a picture.
std::filesystem::path make_mp3_with_cover(const std::filesystem::path& dir, std::string_view name = "song.mp3",
                                          int cover_width = 64, int cover_height = 48, double seconds = 1.0);

// An animated GIF at 10 fps.
std::filesystem::path make_gif(const std::filesystem::path& dir, std::string_view name = "anim.gif", int width = 80,
                               int height = 60, double seconds = 1.0);

// A single still picture; the format follows the extension (png, jpg, jpeg,
// bmp, webp).
std::filesystem::path make_image(const std::filesystem::path& dir, std::string_view name, int width, int height);

}  // namespace vantrel::test
