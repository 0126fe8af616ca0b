/*
 * Builds the description of an input in layers: what the path and the file system tell first, then
 * the format and stream values of an ffprobe run laid over them. Still images skip ffprobe and
 * take their size from the file header. probe_media returns the description reached so far at each
 * early exit, so a failed step costs detail and not the result. start_probe runs the same work on
 * a detached thread that answers through a channel, and same_input_path lets the receiving side
 * match an answer to its current input.
 */
#include "ffmpeg/probing/probe.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "ffmpeg/probing/image_header.h"
#include "ffmpeg/probing/input_errors.h"
#include "ffmpeg/probing/media_kind.h"
#include "ffmpeg/tools/file_argument.h"
#include "ffmpeg/tools/plain_input_name.h"
#include "ffmpeg/tools/private_temp_folder.h"
#include "ffmpeg/tools/tool_processes.h"
#include "number_parse.h"
#include "path_components.h"

namespace vantrel {

namespace {

constexpr double kDefaultFps = 30.0;
constexpr double kMinFps = MIN_FRAME_RATE;
constexpr double kMaxFps = MAX_FRAME_RATE;
constexpr double kStillImageSeconds = 5.0;
// Below this a duration is too unreliable to derive a bitrate from.
constexpr double kMinFallbackSeconds = 0.1;

// A failure becomes 0, the value that also keeps describe_ffprobe_output from deriving a bitrate.
std::uint64_t file_system_size(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

MediaInfo basic_media_info(const std::filesystem::path& path) {
    MediaInfo info;
    info.path = path;
    info.file_name = media_file_name(path);
    info.size_bytes = file_system_size(path);
    // Taken before the header or ffprobe is read, so a write during the probe leaves a stamp older
    // than the file, which file_changed_since can then notice.
    info.stamp = read_file_stamp(path);
    info.is_image = is_image_path(path);
    info.is_gif = is_gif_path(path);
    info.has_audio = !info.is_image && !info.is_gif;
    return info;
}

// Overwrites a field only with a value that parses. Zero or negative durations and a zero size are
// dropped, which leaves the base values, such as the file-system size, in place.
void apply_format(MediaInfo& info, const FfprobeFormat& format) {
    if (format.duration) {
        const auto duration = parse_decimal(*format.duration);
        if (duration && *duration > 0.0) info.duration_secs = *duration;
    }
    if (format.size) {
        const auto size = parse_unsigned_integer(*format.size);
        if (size && *size != 0) info.size_bytes = *size;
    }
    if (format.bit_rate) {
        const auto bit_rate = parse_decimal(*format.bit_rate);
        // ffprobe reports bits per second: 2500000 becomes 2500 kbps. A zero or negative rate is
        // let through here because describe_ffprobe_output replaces it when it can.
        if (bit_rate) info.bitrate_kbps = *bit_rate / 1000.0;
    }
}

void apply_streams(MediaInfo& info, const std::vector<FfprobeStream>& streams) {
    for (const auto& stream : streams) {
        // A width of 0 doubles as the sign that no video stream has been chosen yet. The first
        // stream with a width wins; one without a width is overwritten by the next video stream.
        if (stream.codec_type == "video" && info.width == 0) {
            info.video_codec = stream.codec_name.value_or("");
            info.width = stream.width.value_or(0);
            info.height = stream.height.value_or(0);
            info.fps = stream_frame_rate(stream);
        } else if (stream.codec_type == "audio") {
            info.has_audio = true;
            // An audio stream without a codec name still counts as sound, and a later stream may
            // supply the name.
            if (info.audio_codec.empty()) info.audio_codec = stream.codec_name.value_or("");
        }
    }
}

std::optional<double> read_frame_rate(const std::optional<std::string>& text) {
    return text ? parse_frame_rate(*text) : std::nullopt;
}

bool lists_media_stream(const FfprobeOutput& output) {
    if (!output.streams) return false;
    return std::ranges::any_of(*output.streams, [](const FfprobeStream& stream) {
        return stream.codec_type == "video" || stream.codec_type == "audio";
    });
}

// ffprobe's document on the file, when ffprobe ran to its own end: not when
// it could not start, was stopped, crashed or wrote no readable document. A
// file it cannot read as media gives an exit status of 1 and a document
// without streams, which counts as an answer.
std::optional<FfprobeOutput> ffprobe_answer(const std::filesystem::path& path, const std::filesystem::path& ffprobe,
                                            const CancelFlag& cancel_flag) {
    // A name FFmpeg would take as a pattern is read through a plain link.
    std::optional<PrivateTempFolder> link_folder;
    std::filesystem::path readable = path;
    if (path_reads_as_pattern(path)) {
        auto folder = PrivateTempFolder::create();
        if (!folder) return std::nullopt;
        auto link = plain_input_name(path, folder->path());
        if (!link) return std::nullopt;
        // The folder moves to the outer variable so that it outlives this block; otherwise it
        // would be destroyed before ffprobe opens the link inside it.
        link_folder.emplace(std::move(*folder));
        readable = std::move(*link);
    }
    const std::vector<std::string> args = {"-v",           "quiet",         "-print_format", "json",
                                           "-show_format", "-show_streams", file_argument(readable)};
    const auto run = run_hidden(ffprobe, args, {.time_limit = PROBE_TIME_LIMIT, .cancel_flag = cancel_flag});
    // Otherwise the exit status says nothing: ffprobe may fail and still describe the file.
    if (!run || run->timed_out || run->cancelled || run->exit_code >= 128) return std::nullopt;
    auto output = parse_ffprobe_output(run->stdout_bytes);
    if (!output) return std::nullopt;
    return std::move(*output);
}

}  // namespace

MediaInfo provisional_media_info(const std::filesystem::path& path) {
    MediaInfo info = basic_media_info(path);
    if (info.is_image) {
        const auto size = read_image_size(path).value_or(ImageSize{});
        info.width = size.width;
        info.height = size.height;
        info.duration_secs = kStillImageSeconds;
    }
    return info;
}

MediaInfo default_media_info(const std::filesystem::path& path) {
    MediaInfo info = basic_media_info(path);
    // Sound starts as absent because apply_streams can only switch it on; a guess of true would
    // survive a document without audio streams.
    info.has_audio = false;
    return info;
}

MediaInfo describe_ffprobe_output(MediaInfo base, const FfprobeOutput& output) {
    MediaInfo info = std::move(base);
    info.is_image = false;
    if (output.format) apply_format(info, *output.format);
    if (output.streams) apply_streams(info, *output.streams);
    // Fallback when the document gave no positive bitrate: 10000000 bytes over 20 seconds are
    // 80000000 bits / 20000 = 4000 kbps. The duration limit also rules out a division by zero.
    if (info.bitrate_kbps <= 0.0 && info.duration_secs > kMinFallbackSeconds && info.size_bytes != 0) {
        info.bitrate_kbps = static_cast<double>(info.size_bytes) * 8.0 / (info.duration_secs * 1000.0);
    }
    return info;
}

// A text without a slash is one number; with a slash both sides must be positive, so "0/0" is
// refused before the division. "30000/1001" gives about 29.97.
std::optional<double> parse_frame_rate(std::string_view text) {
    const auto slash = text.find('/');
    if (slash == std::string_view::npos) {
        const auto value = parse_decimal(text);
        if (!value || *value <= 0.0 || *value > kMaxFps) return std::nullopt;
        return value;
    }
    const auto numerator = parse_decimal(text.substr(0, slash));
    const auto denominator = parse_decimal(text.substr(slash + 1));
    if (!numerator || !denominator || *numerator <= 0.0 || *denominator <= 0.0) return std::nullopt;
    const double value = *numerator / *denominator;
    // Two valid numbers can still overflow when divided, for example a huge numerator over a tiny
    // denominator.
    if (!std::isfinite(value) || value > kMaxFps) return std::nullopt;
    return value;
}

double stream_frame_rate(const FfprobeStream& stream) {
    const double rate =
        read_frame_rate(stream.avg_frame_rate).or_else([&] { return read_frame_rate(stream.r_frame_rate); }).value_or(
            kDefaultFps);
    // Parsed rates are already at most 240, so in practice the lower bound acts: "1/2" parses as
    // 0.5 and becomes 1.
    return std::clamp(rate, kMinFps, kMaxFps);
}

ProbeResult probe_media(const std::filesystem::path& path, const std::optional<std::filesystem::path>& ffprobe_path,
                        bool auto_start, const CancelFlag& cancel_flag) {
    const auto result = [&](MediaInfo info) { return ProbeResult{path, std::move(info), auto_start}; };
    // A named pipe or a device could keep any reader waiting forever.
    if (input_file_error(path)) return result(default_media_info(path));
    // This follows the file check, so the header reader is handed only regular files that open.
    if (is_image_path(path)) return result(provisional_media_info(path));
    MediaInfo defaults = default_media_info(path);
    if (!ffprobe_path) return result(std::move(defaults));

    const auto output = ffprobe_answer(path, *ffprobe_path, cancel_flag);
    if (!output) return result(std::move(defaults));
    MediaInfo described = describe_ffprobe_output(std::move(defaults), *output);
    // Set only after ffprobe answered; the earlier exits leave it false, which keeps a failed
    // probe apart from a file without media.
    described.unreadable = !lists_media_stream(*output);
    return result(std::move(described));
}

// No cancel flag reaches probe_media from here, so losing the receiver after the start does not
// stop ffprobe; the time limit still does.
std::thread spawn_probe_thread(std::filesystem::path path, std::optional<std::filesystem::path> ffprobe_path,
                               bool auto_start, Sender<ProbeResult> sender) {
    return std::thread([path = std::move(path), ffprobe_path = std::move(ffprobe_path), auto_start,
                        sender = std::move(sender)] {
        // Nobody wants the answer any more: skip starting ffprobe at all.
        if (!sender.receiver_alive()) return;
        sender.send(probe_media(path, ffprobe_path, auto_start));
    });
}

Receiver<ProbeResult> start_probe(std::filesystem::path path, std::optional<std::filesystem::path> ffprobe_path,
                                  bool auto_start) {
    auto [sender, receiver] = make_channel<ProbeResult>();
    // Detaching is possible because the thread owns its paths and its sender and refers to nothing
    // in this function.
    spawn_probe_thread(std::move(path), std::move(ffprobe_path), auto_start, std::move(sender)).detach();
    // A structured binding is not moved implicitly on return, so the move is spelled out.
    return std::move(receiver);
}

bool same_input_path(const std::filesystem::path& a, const std::filesystem::path& b) {
    return same_components(a, b);
}

}  // namespace vantrel
