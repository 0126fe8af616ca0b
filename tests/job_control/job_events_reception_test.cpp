// Receiving a job's messages in the frame loop: progress, the three endings,
// their precedence within one poll, and what is left for the window.
#include "job_control/job_events_reception.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace vantrel {
namespace {

JobResult sample_result() {
    return JobResult{.output_path = "/out/clip (1).mp4",
                     .companion_audio_path = std::nullopt,
                     .input_size_bytes = 5'000'000,
                     .output_size_bytes = 1'200'000,
                     .encoding_seconds = 3.5f};
}

// JobResult has no equality; every field is compared here.
void expect_sample_result(const std::optional<JobResult>& result) {
    // A fatal assertion ends only this helper: it keeps the dereferences below from reaching an
    // empty optional, but the calling test carries on.
    ASSERT_TRUE(result);
    const JobResult expected = sample_result();
    EXPECT_EQ(result->output_path, expected.output_path);
    EXPECT_EQ(result->companion_audio_path, expected.companion_audio_path);
    EXPECT_EQ(result->input_size_bytes, expected.input_size_bytes);
    EXPECT_EQ(result->output_size_bytes, expected.output_size_bytes);
    EXPECT_EQ(result->encoding_seconds, expected.encoding_seconds);
}

// The state right after start_compression, with the job's end of the channel.
class RunningJob : public testing::Test {
protected:
    // The sender goes to the test and the receiver to the state, so a test decides what has
    // arrived before each poll. The flag is shared with the state, which lets a test read it after
    // the state has let go of its own.
    RunningJob() {
        auto [sender, receiver] = make_channel<JobEvent>();
        events.emplace(std::move(sender));
        state.compressing = true;
        state.status_text = "Starting FFmpeg...";
        state.job_rx.emplace(std::move(receiver));
        state.cancel_flag = flag;
    }

    // Takes the list by value so that each message can be moved into the channel. A send that
    // fails stops the loop, but not the calling test.
    void send(std::vector<JobEvent> messages) {
        for (auto& message : messages) ASSERT_TRUE(events->send(std::move(message)));
    }

    void expect_job_ended() const {
        EXPECT_FALSE(state.compressing);
        EXPECT_FALSE(state.cancel_flag);
        EXPECT_FALSE(state.job_rx);
    }

    JobState state;
    CancelFlag flag = make_cancel_flag();
    // Optional so that a test can destroy the sender with reset(), as happens when a job's thread
    // goes away.
    std::optional<Sender<JobEvent>> events;
};

TEST(JobEventsReception, NoJobNothingToDo) {
    JobState state;
    state.status_text = "Cancelled";
    const JobEventsOutcome outcome = receive_job_events(state);
    EXPECT_FALSE(outcome.ending);
    EXPECT_FALSE(outcome.show_result);
    EXPECT_EQ(state.status_text, "Cancelled");
}

TEST_F(RunningJob, ProgressUpdatesEachTimeAndTheJobGoesOn) {
    // Both messages wait in the channel before the single poll, so ending at 0.5 shows that one
    // call takes in both of them, in order.
    send({JobProgress{0.25f, "Pass 1/2 (Analyzing)..."}, JobProgress{0.5f, "Pass 2/2 (Encoding)..."}});
    JobEventsOutcome outcome = receive_job_events(state);
    EXPECT_FALSE(outcome.ending);
    EXPECT_FLOAT_EQ(state.progress, 0.5f);
    EXPECT_EQ(state.status_text, "Pass 2/2 (Encoding)...");
    EXPECT_TRUE(state.compressing);
    EXPECT_TRUE(state.job_rx);
    EXPECT_EQ(state.cancel_flag, flag);

    // A later frame takes what arrived since.
    send({JobProgress{0.75f, "Encoding..."}});
    outcome = receive_job_events(state);
    EXPECT_FALSE(outcome.ending);
    EXPECT_FLOAT_EQ(state.progress, 0.75f);
}

TEST_F(RunningJob, AJobThatEndsWithoutAnEndingIsPolledAgain) {
    send({JobProgress{0.4f, "Encoding..."}});
    events.reset();  // the thread is gone
    // The first poll takes the 0.4 message, the second finds an empty channel whose sender is
    // gone. Neither counts as an ending, so the state keeps its receiver and stays compressing.
    EXPECT_FALSE(receive_job_events(state).ending);
    EXPECT_FALSE(receive_job_events(state).ending);
    EXPECT_TRUE(state.compressing);
    EXPECT_TRUE(state.job_rx);
}

TEST_F(RunningJob, DoneStoresTheResultAndShowsIt) {
    send({JobProgress{0.9f, "Encoding..."}, JobDone{sample_result()}});
    const JobEventsOutcome outcome = receive_job_events(state);
    EXPECT_EQ(outcome.ending, JobEnding::Done);
    EXPECT_TRUE(outcome.show_result);
    EXPECT_FALSE(outcome.open_next);
    expect_sample_result(outcome.done_result);
    expect_job_ended();
    expect_sample_result(state.result);
    // The last message said 0.9; the step to 1.0 comes from the ending itself.
    EXPECT_FLOAT_EQ(state.progress, 1.0f);
    EXPECT_FALSE(state.error_message);
    // The job's channel is gone: its last sends fail quietly.
    EXPECT_FALSE(events->send(JobProgress{1.0f, "late"}));
}

TEST_F(RunningJob, FailureGoesToTheBanner) {
    send({JobProgress{0.3f, "Encoding..."}, JobFailed{"FFmpeg exited with code 1\nInvalid argument"}});
    const JobEventsOutcome outcome = receive_job_events(state);
    EXPECT_EQ(outcome.ending, JobEnding::Failed);
    EXPECT_FALSE(outcome.show_result);
    EXPECT_FALSE(outcome.done_result);
    expect_job_ended();
    EXPECT_EQ(state.error_message, "FFmpeg exited with code 1\nInvalid argument");
    EXPECT_FALSE(state.result);
    // Unlike a finished job, a failed one leaves the progress where the last message put it.
    EXPECT_FLOAT_EQ(state.progress, 0.3f);
}

TEST_F(RunningJob, CancelShowsCancelled) {
    send({JobProgress{0.6f, "Pass 2/2 (Encoding)..."}, JobCancelled{}});
    const JobEventsOutcome outcome = receive_job_events(state);
    EXPECT_EQ(outcome.ending, JobEnding::Cancelled);
    EXPECT_FALSE(outcome.show_result);
    expect_job_ended();
    EXPECT_EQ(state.status_text, "Cancelled");
    EXPECT_FALSE(state.error_message);
    EXPECT_FALSE(state.result);
    EXPECT_FALSE(flag->load());  // receiving never raises the flag
}

// One poll's worth of messages, in sending order, with the state expected after it. An empty
// error_message means no banner.
struct PrecedenceCase {
    const char* name;
    std::vector<JobEvent> events;
    JobEnding ending;
    std::optional<std::string> error_message;
    std::string status_text;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const PrecedenceCase& c, std::ostream* out) { *out << c.name; }

// RunningJob is already a testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class EndingPrecedence : public RunningJob, public testing::WithParamInterface<PrecedenceCase> {};

TEST_P(EndingPrecedence, OneEndingWinsWithinAPoll) {
    const PrecedenceCase& c = GetParam();
    send(c.events);
    const JobEventsOutcome outcome = receive_job_events(state);
    EXPECT_EQ(outcome.ending, c.ending);
    EXPECT_EQ(state.error_message, c.error_message);
    EXPECT_EQ(state.status_text, c.status_text);
    EXPECT_EQ(state.result.has_value(), c.ending == JobEnding::Done);
    expect_job_ended();
}

// Done beats a failure sent before it and a cancel sent after it, so rank decides and not order;
// between two failures the later text, "second", replaces "first". The status text changes only
// when Cancelled wins, and then it even replaces the "Encoding..." of a progress message sent
// after the cancel. The names become part of the test names, so they must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    JobEventsReception, EndingPrecedence,
    testing::Values(
        PrecedenceCase{"DoneOverFailed", {JobFailed{"a"}, JobDone{sample_result()}}, JobEnding::Done, std::nullopt,
                       "Starting FFmpeg..."},
        PrecedenceCase{"DoneOverCancelled", {JobDone{sample_result()}, JobCancelled{}}, JobEnding::Done,
                       std::nullopt, "Starting FFmpeg..."},
        PrecedenceCase{"FailedOverCancelled", {JobCancelled{}, JobFailed{"a"}}, JobEnding::Failed, "a",
                       "Starting FFmpeg..."},
        PrecedenceCase{"LastFailureTextWins",
                       {JobFailed{"first"}, JobCancelled{}, JobFailed{"second"}},
                       JobEnding::Failed,
                       "second",
                       "Starting FFmpeg..."},
        PrecedenceCase{"ProgressAfterCancelStillEndsCancelled",
                       {JobCancelled{}, JobProgress{0.7f, "Encoding..."}},
                       JobEnding::Cancelled,
                       std::nullopt,
                       "Cancelled"}),
    [](const testing::TestParamInfo<PrecedenceCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel
