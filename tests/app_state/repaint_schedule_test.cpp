/*
 * Checks the delay timed_repaint picks for a set of state flags: 40 ms while a job or probe runs,
 * 100 ms while an unpaused player has a file or result to show, and none for the other rows.
 */
#include "app_state/repaint_schedule.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using std::chrono::milliseconds;

struct Case {
    const char* name;
    RepaintInputs inputs;
    std::optional<milliseconds> expected;
};

TEST(TimedRepaint, FirstMatchWins) {
    // Flags a row does not name keep their defaults. The third row fits both the job and the
    // playback rule and expects 40 ms, not 100, which pins the order.
    const Case cases[] = {
        {"idle, nothing loaded", {}, std::nullopt},
        {"job running", {.job_running = true}, milliseconds(40)},
        {"job running while playing",
         {.job_running = true, .file_loaded = true, .player_exists = true},
         milliseconds(40)},
        {"probe running", {.probe_running = true, .file_loaded = true}, milliseconds(40)},
        {"file playing", {.file_loaded = true, .player_exists = true}, milliseconds(100)},
        {"file paused", {.file_loaded = true, .player_exists = true, .player_paused = true}, std::nullopt},
        {"result playing", {.result_shown = true, .player_exists = true}, milliseconds(100)},
        {"result paused", {.result_shown = true, .player_exists = true, .player_paused = true}, std::nullopt},
        {"file loaded without a player", {.file_loaded = true}, std::nullopt},
        {"player with nothing loaded", {.player_exists = true}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(timed_repaint(c.inputs), c.expected) << c.name;
}

}  // namespace
}  // namespace vantrel
