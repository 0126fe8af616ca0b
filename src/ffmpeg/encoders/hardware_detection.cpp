/*
 * Finds usable hardware encoders in two steps: FFmpeg's own list narrows the candidates, then a
 * tiny encode tries each one left. The second step is needed because a build lists encoders even
 * where the GPU or driver is absent. The work runs on a background thread, and the result arrives
 * through a channel.
 */
#include "ffmpeg/encoders/hardware_detection.h"

#include <thread>
#include <utility>

#include "ffmpeg/tools/ffmpeg_dialect.h"
#include "ffmpeg/tools/tool_processes.h"
#include "utf8_text.h"

namespace vantrel {

HardwareEncoders listed_hardware_encoders(std::string_view encoder_list) {
    const auto text = to_valid_utf8(encoder_list);
    HardwareEncoders listed;
    // Each table entry pairs a name with a pointer to the member it sets.
    for (const auto& entry : HARDWARE_ENCODER_FLAGS) listed.*entry.flag = text.contains(entry.name);
    return listed;
}

// At lavfi's default 25 fps, 0.04 seconds is exactly one frame.
std::vector<std::string> test_encode_args(std::string_view encoder) {
    return {"-hide_banner", "-nostdin", "-v",        "error", "-f",   "lavfi",
            "-i",           "color=black:size=256x256:duration=0.04", "-frames:v", "1",
            "-c:v",         std::string(encoder),                     "-f",        "null",  "-"};
}

bool test_encode_succeeds(const std::filesystem::path& ffmpeg, std::string_view encoder,
                          std::chrono::milliseconds limit, const CancelFlag& cancel_flag) {
    auto run = run_hidden(ffmpeg, test_encode_args(encoder), {.time_limit = limit, .cancel_flag = cancel_flag});
    return run && !run->timed_out && !run->cancelled && run->exit_code == 0;
}

// The limit applies to each process separately, so the whole detection can take several times as
// long.
HardwareEncoders detect_hardware_encoders(const std::filesystem::path& ffmpeg, std::chrono::milliseconds run_limit,
                                          const CancelFlag& cancel_flag) {
    auto listing = run_hidden(ffmpeg, {"-hide_banner", "-encoders"}, {.time_limit = run_limit, .cancel_flag = cancel_flag});
    if (!listing || listing->cancelled) return {};

    auto available = listed_hardware_encoders(listing->stdout_bytes);
    for (const auto& entry : HARDWARE_ENCODER_FLAGS)
        if (available.*entry.flag)
            available.*entry.flag = test_encode_succeeds(ffmpeg, entry.name, run_limit, cancel_flag);
    return available;
}

Receiver<HardwareEncoders> start_hardware_detection(std::filesystem::path ffmpeg) {
    auto [sender, receiver] = make_channel<HardwareEncoders>();
    // The thread is detached, so it owns the path and sender rather than referring to this
    // function's locals.
    std::thread([ffmpeg = std::move(ffmpeg), sender = std::move(sender)] {
        if (!sender.receiver_alive()) return;
        // Sent before the dialect query, so the receiver does not wait for it.
        sender.send(detect_hardware_encoders(ffmpeg));
        // Learnt now, the FFmpeg's dialect costs the first job nothing.
        if (sender.receiver_alive()) ffmpeg_dialect(ffmpeg, nullptr);
    }).detach();
    // A structured binding is not moved implicitly on return, hence the explicit move.
    return std::move(receiver);
}

}  // namespace vantrel
