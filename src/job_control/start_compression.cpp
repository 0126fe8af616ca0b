/*
 * Turns the window's current inputs into a running job and winds that job down at exit.
 * start_compression gives the job thread the sending half of a new channel and keeps the receiving
 * half in JobState, while the cancel flag is held on both sides. request_cancel only raises that
 * flag, so the job's ending still has to come through the channel. stop_work_for_exit reads the
 * same channel itself and discards what it takes.
 */
#include "job_control/start_compression.h"

#include <fmt/format.h>

#include <system_error>
#include <thread>
#include <utility>
#include <variant>

#include "app_folders.h"
#include "ffmpeg/pipeline/compress.h"
#include "ffmpeg/tools/tool_processes.h"
#include "platform/child_process.h"
#include "settings/build_job.h"

namespace vantrel {

JobRunner compression_runner(std::optional<std::filesystem::path> output_folder) {
    return [output_folder = std::move(output_folder)](const CompressionJob& job,
                                                      const std::filesystem::path& ffmpeg_path,
                                                      const HardwareEncoders& hw_encoders,
                                                      const CancelFlag& cancel_flag, const Sender<JobEvent>& events) {
        compress(job, ffmpeg_path, hw_encoders, cancel_flag, events, output_folder ? *output_folder : output_dir());
    };
}

std::string ffmpeg_missing_message() { return fmt::format("{} not found.", FFMPEG_TOOL.file_name); }

bool start_compression(JobState& state, const JobInputs& inputs, const JobRunner& runner) {
    if (!inputs.ffmpeg_path) {
        state.error_message = ffmpeg_missing_message();
        return false;
    }
    if (!inputs.media) return false;

    // Built before `state` is touched, so an exception here leaves the previous result and banner
    // in place.
    CompressionJob job = build_job_for_input(inputs.settings, inputs.visible, inputs.export_mode, *inputs.media,
                                             inputs.preview_duration);

    CancelFlag cancel_flag = make_cancel_flag();
    auto [sender, receiver] = make_channel<JobEvent>();

    state.compressing = true;
    state.progress = 0.0f;
    state.status_text = "Starting FFmpeg...";
    state.cancel_flag = cancel_flag;
    state.job_rx = std::move(receiver);
    state.result.reset();
    state.error_message.reset();

    try {
        // The closure owns copies because the thread is detached and may outlive everything
        // `inputs` refers to. `sender` is copied, not moved, so the catch block can still send on
        // it.
        std::thread([runner, job = std::move(job), ffmpeg_path = *inputs.ffmpeg_path,
                     hw_encoders = inputs.hw_encoders, cancel_flag, events = sender] {
            runner(job, ffmpeg_path, hw_encoders, cancel_flag, events);
        }).detach();
    } catch (const std::system_error& error) {
        // The state already shows a running job; ending it as a failure keeps
        // the batch rules and the banner in one place.
        sender.send(JobFailed{fmt::format("Failed to start the compression thread: {}", error.what())});
    }
    // Also true when the thread could not be created: that failure arrives as a JobFailed message.
    return true;
}

void request_cancel(const JobState& state) {
    if (state.cancel_flag) state.cancel_flag->store(true);
}

void stop_work_for_exit(JobState& state, std::chrono::milliseconds wait) {
    // The flag first: a job whose FFmpeg dies must see a cancel, not a failure
    // to fall back from.
    request_cancel(state);
    stop_tied_children();
    if (!state.job_rx) return;
    // Fixed once, so progress messages cannot prolong the wait: with 1000 ms, a message after 300
    // ms leaves 700 ms.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (true) {
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) return;
        const auto event = state.job_rx->receive_for(left);
        if (event && !std::holds_alternative<JobProgress>(*event)) return;
        // No event on an open channel means the time ran out, which the check at the loop's top
        // handles; a closed one can bring no ending any more.
        if (!event && state.job_rx->is_closed()) return;
    }
}

}  // namespace vantrel
