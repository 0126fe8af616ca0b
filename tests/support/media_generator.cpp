/*
 * Makes small media files for tests by running FFmpeg on its synthetic sources: a test pattern, a
 * tone, silence and a plain colour. Each maker joins folder and name, builds an argument list,
 * passes it to run_ffmpeg and returns the path of the finished file. FFmpeg chooses the container
 * from the extension of the name, so the caller's name decides the format. A failed run throws, so
 * a returned path stands for a run that succeeded.
 */
#include "support/media_generator.h"

#include <stdexcept>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "ffmpeg/tools/tool_processes.h"
#include "utf8_text.h"

namespace vantrel::test {

namespace {

std::string tone_source(double seconds) {
    return fmt::format("sine=frequency=440:sample_rate=44100:duration={}", seconds);
}

std::string silence_source(double seconds) {
    return fmt::format("anullsrc=channel_layout=stereo:sample_rate=44100:d={}", seconds);
}

// A size of 320 by 240 at 25 frames for 2 seconds gives
// "testsrc2=size=320x240:rate=25:duration=2", which is 50 frames.
std::string pattern_source(int width, int height, int fps, double seconds) {
    return fmt::format("testsrc2=size={}x{}:rate={}:duration={}", width, height, fps, seconds);
}

// RGB keeps odd sizes exact; the YUV default would round them down to even.
std::string color_source(int width, int height) {
    return fmt::format("color=c=0x3366CC:size={}x{},format=rgb24", width, height);
}

}  // namespace

#ifdef _WIN32
// The Windows builds that scripts/build-windows.sh puts beside the programs.
std::filesystem::path system_ffmpeg() { return std::filesystem::path(VANTREL_BINARY_DIR) / "libs" / "ffmpeg.exe"; }

std::filesystem::path system_ffprobe() { return std::filesystem::path(VANTREL_BINARY_DIR) / "libs" / "ffprobe.exe"; }
#else
std::filesystem::path system_ffmpeg() { return "/usr/bin/ffmpeg"; }

std::filesystem::path system_ffprobe() { return "/usr/bin/ffprobe"; }
#endif

void run_ffmpeg(const std::vector<std::string>& args) {
    // These go before the caller's arguments as global options: -y replaces an existing file
    // without asking, -nostdin keeps FFmpeg from reading the terminal, and the log level leaves
    // only errors in the stderr text that the exception quotes.
    std::vector<std::string> full_args = {"-y", "-hide_banner", "-nostdin", "-loglevel", "error"};
    full_args.insert(full_args.end(), args.begin(), args.end());
    const auto run = run_hidden(system_ffmpeg(), full_args);
    if (!run) throw std::runtime_error(fmt::format("cannot start ffmpeg: {}", run.error()));
    if (run->exit_code != 0) {
        throw std::runtime_error(fmt::format("ffmpeg {} failed with exit code {}: {}", fmt::join(args, " "),
                                             run->exit_code, run->stderr_bytes));
    }
}

std::filesystem::path make_video(const std::filesystem::path& dir, std::string_view name, const ClipShape& shape) {
    const auto output = dir / path_from_utf8(name);
    // The order of the arguments matters to FFmpeg: options before an -i describe that input, and
    // those after the last input describe the output. The second source must therefore be added
    // before the codecs.
    std::vector<std::string> args = {"-f", "lavfi", "-i", pattern_source(shape.width, shape.height, shape.fps, shape.seconds)};
    if (shape.audio != TestAudio::None) {
        const auto source = shape.audio == TestAudio::Tone ? tone_source(shape.seconds) : silence_source(shape.seconds);
        args.insert(args.end(), {"-f", "lavfi", "-i", source, "-shortest"});
    }
    // An empty codec name adds no option, which leaves the choice to FFmpeg's default for the
    // container.
    if (!shape.video_codec.empty()) args.insert(args.end(), {"-c:v", shape.video_codec});
    if (!shape.audio_codec.empty()) args.insert(args.end(), {"-c:a", shape.audio_codec});
    // 4:2:0 stores colour at half the width and height, so the shape should have even sizes;
    // libx264 refuses odd ones in this format.
    args.insert(args.end(), {"-pix_fmt", "yuv420p", output.string()});
    run_ffmpeg(args);
    return output;
}

std::filesystem::path make_mp4_with_audio(const std::filesystem::path& dir, std::string_view name) {
    // The fields not named here, such as size and length, keep the defaults of ClipShape.
    return make_video(dir, name, ClipShape{.video_codec = "libx264", .audio_codec = "aac"});
}

std::filesystem::path make_ts(const std::filesystem::path& dir, std::string_view name) {
    // The same streams as in make_mp4_with_audio; only a name ending in ".ts" makes this a
    // transport stream.
    return make_video(dir, name, ClipShape{.video_codec = "libx264", .audio_codec = "aac"});
}

std::filesystem::path make_audio_only(const std::filesystem::path& dir, std::string_view name, double seconds) {
    const auto output = dir / path_from_utf8(name);
    run_ffmpeg({"-f", "lavfi", "-i", tone_source(seconds), output.string()});
    return output;
}

std::filesystem::path make_mp3_with_cover(const std::filesystem::path& dir, std::string_view name, int cover_width,
                                          int cover_height, double seconds) {
    const auto output = dir / path_from_utf8(name);
    // A fixed cover name: the image reader would take a "%" in `name` as a pattern.
    const auto cover = make_image(dir, ".mp3_cover.png", cover_width, cover_height);
    // The maps take the sound from the first input and the picture from the second. The picture is
    // copied as PNG and marked attached_pic, so players and probes see a cover and not a video
    // track.
    run_ffmpeg({"-f", "lavfi", "-i", tone_source(seconds), "-i", cover.string(), "-map", "0:a", "-map", "1:v",
                "-c:a", "libmp3lame", "-c:v", "copy", "-disposition:v", "attached_pic", "-id3v2_version", "3",
                output.string()});
    // The cover is now inside the MP3, and a leftover image would show up in tests that list the
    // folder.
    std::filesystem::remove(cover);
    return output;
}

std::filesystem::path make_gif(const std::filesystem::path& dir, std::string_view name, int width, int height,
                               double seconds) {
    const auto output = dir / path_from_utf8(name);
    // The rate is fixed at 10 frames per second, so 2 seconds give 20 frames.
    run_ffmpeg({"-f", "lavfi", "-i", pattern_source(width, height, 10, seconds), output.string()});
    return output;
}

std::filesystem::path make_image(const std::filesystem::path& dir, std::string_view name, int width, int height) {
    const auto output = dir / path_from_utf8(name);
    // The colour source has no duration and would run for ever; the limit of one frame is what
    // ends the run.
    std::vector<std::string> args = {"-f", "lavfi", "-i", color_source(width, height), "-frames:v", "1"};
    // MJPEG takes full-range YUV; 4:4:4 keeps odd sizes.
    const auto extension = output.extension();
    if (extension == ".jpg" || extension == ".jpeg") args.insert(args.end(), {"-pix_fmt", "yuvj444p"});
    // The image muxer otherwise expects a numbered file-name pattern.
    args.insert(args.end(), {"-update", "1", output.string()});
    run_ffmpeg(args);
    return output;
}

}  // namespace vantrel::test
