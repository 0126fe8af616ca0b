/*
 * Plays a compression job by sending messages, without encoding anything. A test stores endings by
 * input file name; the function from runner() looks its ending up when it starts, and records the
 * job before reporting how it ended. Both sides share one Book, whose mutex guards the endings and
 * the records.
 */
#include "support/scripted_job_runner.h"

#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "settings/compression_enums.h"

namespace vantrel::test {

// Held by ScriptedJobs and by each runner, so a job still running can outlive the ScriptedJobs
// object. The folder is set once in the constructor and then read without the lock.
struct ScriptedJobs::Book {
    std::filesystem::path output_folder;
    mutable std::mutex mutex;
    std::map<std::string, ScriptedEnding> endings;
    std::vector<RanJob> ran;
};

ScriptedJobs::ScriptedJobs(std::filesystem::path output_folder) : book_(std::make_shared<Book>()) {
    book_->output_folder = std::move(output_folder);
}

void ScriptedJobs::script(const std::string& file_name, ScriptedEnding ending) {
    std::lock_guard lock(book_->mutex);
    book_->endings[file_name] = std::move(ending);
}

std::vector<RanJob> ScriptedJobs::ran() const {
    std::lock_guard lock(book_->mutex);
    return book_->ran;
}

JobResult ScriptedJobs::result_for(const CompressionJob& job, const std::filesystem::path& output_folder) {
    const std::string suffix(extension(job.output_format));
    // Only describes a result, no file is written: an input of 1000 bytes reports 250 bytes of
    // output.
    return JobResult{.output_path = output_folder / (job.output_base_name + "." + suffix),
                     .companion_audio_path = std::nullopt,
                     .input_size_bytes = job.media.size_bytes,
                     .output_size_bytes = job.media.size_bytes / 4,
                     .encoding_seconds = 0.01f};
}

JobRunner ScriptedJobs::runner() const {
    return [book = book_](const CompressionJob& job, const std::filesystem::path& ffmpeg_path,
                          const HardwareEncoders& hw_encoders, const CancelFlag& cancel_flag,
                          const Sender<JobEvent>& events) {
        ScriptedEnding ending;
        {
            // Copies the ending under the lock and lets go, so a waiting job does not block
            // script(), ran() or other jobs.
            std::lock_guard lock(book->mutex);
            if (auto found = book->endings.find(job.media.file_name); found != book->endings.end())
                ending = found->second;
        }
        events.send(JobProgress{0.0f, "Encoding..."});
        events.send(JobProgress{0.5f, "Encoding..."});
        if (ending.outcome == ScriptedOutcome::WaitForCancel) {
            // Bounded, so a test that never cancels cannot leave the thread behind for long.
            const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!cancel_requested(cancel_flag) && std::chrono::steady_clock::now() < give_up)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        {
            std::lock_guard lock(book->mutex);
            book->ran.push_back(RanJob{job, ffmpeg_path, hw_encoders});
        }
        // A raised flag overrides the script: a job scripted as Done or Fail also ends as
        // cancelled.
        if (cancel_requested(cancel_flag)) {
            events.send(JobCancelled{});
            return;
        }
        switch (ending.outcome) {
            case ScriptedOutcome::Done: events.send(JobDone{result_for(job, book->output_folder)}); break;
            case ScriptedOutcome::Fail: events.send(JobFailed{ending.error}); break;
            // Reached only when the 60 seconds ran out with the flag still down.
            case ScriptedOutcome::WaitForCancel: events.send(JobFailed{"The stand-in job was never cancelled"}); break;
        }
    };
}

}  // namespace vantrel::test
