/*
 * Checks that on_frame_ready, called from another thread, sets the pending flag and asks once for
 * a repaint.
 */
#include "mpv/preview_renderer.h"

#include <thread>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(PreviewRenderer, FrameReadyRaisesTheFlagAndAsksForARepaintFromAnyThread) {
    FrameSignal signal;
    std::atomic<int> repaints = 0;
    signal.request_repaint = [&] { repaints.fetch_add(1); };

    std::thread library_thread([&] { on_frame_ready(&signal); });
    library_thread.join();
    EXPECT_TRUE(signal.frame_pending.load());
    EXPECT_EQ(repaints.load(), 1);

    // Without a request_repaint function the flag must still be set, and the empty function must
    // not be called.
    FrameSignal without_repaint;
    on_frame_ready(&without_repaint);
    EXPECT_TRUE(without_repaint.frame_pending.load());
}

}  // namespace
}  // namespace vantrel
