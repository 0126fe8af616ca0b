// Whether an input's audio track is silent, so that an automatic mute can
// drop it instead of spending bits on it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

#include "cancel_flag.h"
#include "ffmpeg/job/compression_job.h"
#include "ffmpeg/pipeline/pass_runner.h"

namespace vantrel {

// The peak level in dB from FFmpeg's volumedetect report: the number after
// "max_volume:" on the first line where one follows.
std::optional<double> max_volume_db(std::string_view volumedetect_stderr);

// How long the measurement may take; it decodes the kept range's audio.
inline constexpr std::chrono::minutes SILENCE_CHECK_TIME_LIMIT{10};

// Measures the input's audio from `start` to `end` (seconds on the input's
// timeline; to the end of the input when `end` is not after `start`): the
// range the job keeps, so that a quiet intro that is trimmed away does not
// decide. Silent when the peak is below -60 dB. A failing FFmpeg, a missing
// report, the time limit and cancel count as not silent.
bool audio_is_silent(const std::filesystem::path& ffmpeg_path, const std::filesystem::path& input, double start,
                     double end, const CancelFlag& cancel_flag);

inline constexpr std::string_view SILENCE_CHECK_STATUS = "Checking audio track for silence...";

// Whether a job's video output drops its audio track. When that depends on a
// silence check, the check runs when the answer is first asked for, or,
// started beside FFmpeg runs that do not need the answer, on a thread of its
// own until then. A check on its thread ends with the job's cancel, or when
// this is destroyed before the answer was asked for.
class AudioSuppression {
public:
    AudioSuppression(const CompressionJob& job, const PassRunner& runner);
    AudioSuppression(const AudioSuppression&) = delete;
    AudioSuppression& operator=(const AudioSuppression&) = delete;
    ~AudioSuppression();

    // The answer has not been asked for yet.
    bool pending() const { return pending_; }
    // The answer when it is known, else that the audio is kept.
    bool known_or_kept() const { return !pending_ && suppressed_; }
    // Starts the pending check on its thread; without a thread it waits to be asked for.
    void start_beside();
    // The answer; while the check has yet to run or still runs, the job shows that it waits for it.
    bool suppressed();

private:
    const PassRunner& runner_;
    std::filesystem::path input_;
    double start_;
    double end_;
    bool pending_;
    bool suppressed_;
    CancelFlag stop_ = make_cancel_flag();  // the job's cancel, or this ending first
    std::mutex mutex_;
    std::condition_variable answered_;
    bool measured_ = false;
    std::thread thread_;
};

}  // namespace vantrel
