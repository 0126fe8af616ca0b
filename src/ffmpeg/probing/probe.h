// Describing an input file: the provisional description built at once when a
// file is opened, and the background probe that completes it with ffprobe.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string_view>
#include <thread>

#include "cancel_flag.h"
#include "channel.h"
#include "ffmpeg/probing/ffprobe_output.h"
#include "ffmpeg/probing/media_info.h"

namespace vantrel {

// The probe's one message: the path that was asked for, its description and
// the auto-start flag of the request.
struct ProbeResult {
    std::filesystem::path path;
    MediaInfo info;
    bool auto_start = false;

    bool operator==(const ProbeResult&) const = default;
};

// What is known without ffprobe: name, file-system size, kind; duration 0, 30
// fps, sound assumed unless an image or GIF. A still image also gets its header
// size and a five-second duration, and is final.
MediaInfo provisional_media_info(const std::filesystem::path& path);

// What a failed probe yields: the provisional values without sound.
MediaInfo default_media_info(const std::filesystem::path& path);

// Completes `base` (normally the default description) from ffprobe's document:
// duration, size and bitrate from the format, codecs, picture size and frame
// rate from the chosen video stream, sound from the audio streams.
MediaInfo describe_ffprobe_output(MediaInfo base, const FfprobeOutput& output);

// The value of a frame-rate text ("30000/1001", "25"), or empty when it is not
// a usable rate: above 240, not positive, or unreadable.
std::optional<double> parse_frame_rate(std::string_view text);

// The chosen video stream's rate: avg_frame_rate, else r_frame_rate, else 30,
// clamped to 1..240.
double stream_frame_rate(const FfprobeStream& stream);

// How long ffprobe may take to describe a file before it is stopped.
inline constexpr std::chrono::seconds PROBE_TIME_LIMIT{30};

// The probe's work: runs ffprobe (when there is one) and describes the file.
// Never fails; every problem ends in the default description: no ffprobe, a
// file that is not a regular one (never handed to ffprobe), ffprobe stopped at
// the time limit or on cancel, or no readable answer. When ffprobe answered
// but found no video, image or audio stream, the description is marked
// unreadable.
ProbeResult probe_media(const std::filesystem::path& path, const std::optional<std::filesystem::path>& ffprobe_path,
                        bool auto_start, const CancelFlag& cancel_flag = nullptr);

// Runs probe_media on a new thread and sends its result on `sender`. When the
// receiver is gone, the thread ends without effect. The caller joins or detaches.
std::thread spawn_probe_thread(std::filesystem::path path, std::optional<std::filesystem::path> ffprobe_path,
                               bool auto_start, Sender<ProbeResult> sender);

// Starts a detached probe with its own single-use channel and returns the
// receiving end; dropping it makes the probe's result unwanted.
Receiver<ProbeResult> start_probe(std::filesystem::path path, std::optional<std::filesystem::path> ffprobe_path,
                                  bool auto_start);

// Whether a probe result belongs to the current input: the same components.
bool same_input_path(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace vantrel
