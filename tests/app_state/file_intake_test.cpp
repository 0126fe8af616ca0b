// Taking files in without a window: which paths are kept, what becomes of the
// queue, and which file is opened.
#include "app_state/file_intake.h"

#include <gtest/gtest.h>

#include "app_state/main_app.h"
#include "support/media_generator.h"
#include "support/temp_dir.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// Fixture with one MainApp, three generated media files and one path that names nothing. Members
// are destroyed in reverse order of declaration, so dir_ outlives app_.
class FileIntakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before any test body runs, because ThreeDroppedOfWhichOneIsGoneMakeAQueueOfTwo waits
        // for the answer of a real probe.
        app_.tools.ffprobe_path = test::system_ffprobe();
        first_ = test::make_video(dir_.path(), "first clip.mp4");
        second_ = test::make_image(dir_.path(), "second.png", 64, 48);
        third_ = test::make_video(dir_.path(), "third.mkv");
        missing_ = dir_ / "gone.mp4";
    }

    // Names come out in queue order, so comparing the result checks the order of the items as well
    // as which paths were kept.
    std::vector<std::string> queue_names() const {
        std::vector<std::string> names;
        for (const auto& item : app_.job.queue) names.push_back(item.name);
        return names;
    }

    void give_queue_of_five() {
        // The items go straight into the queue without open_files, so the opened input stays as it
        // was. Position 3 is a valid index into the five.
        for (int i = 0; i < 5; ++i) app_.job.queue.push_back(make_batch_item(first_));
        app_.job.batch_position = 3;
    }

    test::TempDir dir_;
    MainApp app_;
    fs::path first_, second_, third_, missing_;
};

TEST_F(FileIntakeTest, SeveralFilesBecomeTheQueueAndTheFirstExistingOneOpens) {
    // A leftover position, so that finding it empty afterwards shows that open_files cleared it
    // and not merely that it was never set.
    app_.job.batch_position = 1;
    open_files(app_, {missing_, second_, first_, third_});

    EXPECT_EQ(queue_names(), (std::vector<std::string>{"second.png", "first clip.mp4", "third.mkv"}));
    for (const auto& item : app_.job.queue) EXPECT_EQ(item.status.state, BatchState::Pending);
    EXPECT_EQ(app_.job.queue[1].path, first_);
    EXPECT_FALSE(app_.job.batch_position);
    ASSERT_TRUE(app_.input.media);
    EXPECT_EQ(app_.input.media->path, second_);
    // A still image is described at once: no probe.
    EXPECT_TRUE(app_.input.media->is_image);
    EXPECT_FALSE(app_.input.probe_rx);
}

TEST_F(FileIntakeTest, ThreeDroppedOfWhichOneIsGoneMakeAQueueOfTwo) {
    open_files(app_, {first_, missing_, third_});
    EXPECT_EQ(queue_names(), (std::vector<std::string>{"first clip.mp4", "third.mkv"}));
    ASSERT_TRUE(app_.input.media);
    EXPECT_EQ(app_.input.media->path, first_);
    // A video is probed, without starting a job when described.
    ASSERT_TRUE(app_.input.probe_rx);
    // The wait is bounded, so a probe that never answers fails the test instead of hanging it.
    const auto probed = app_.input.probe_rx->receive_for(std::chrono::seconds(30));
    ASSERT_TRUE(probed);
    EXPECT_FALSE(probed->auto_start);
    EXPECT_FALSE(app_.job.compressing);
}

TEST_F(FileIntakeTest, OneFileClearsAQueueOfFive) {
    give_queue_of_five();
    // A single file does not become a queue of one: the old items go, the position goes with them,
    // and only the opened input remains.
    open_files(app_, {third_});
    EXPECT_TRUE(app_.job.queue.empty());
    EXPECT_FALSE(app_.job.batch_position);
    ASSERT_TRUE(app_.input.media);
    EXPECT_EQ(app_.input.media->path, third_);
}

TEST_F(FileIntakeTest, AFileOpenedOverAResultLeavesTheResultView) {
    app_.job.result.emplace();
    app_.job.result->output_path = dir_ / "first clip (1).mp4";
    open_files(app_, {missing_});
    EXPECT_TRUE(app_.job.result) << "nothing opened, the result stays";

    open_files(app_, {second_});
    EXPECT_FALSE(app_.job.result);
    ASSERT_TRUE(app_.input.media);
    EXPECT_EQ(app_.input.media->path, second_);
}

TEST_F(FileIntakeTest, NothingUsableChangesNothing) {
    // Opening has to come before filling the queue, since opening a single file clears it.
    open_files(app_, {first_});
    give_queue_of_five();
    // A copy, not a reference, so that the comparison at the end is against the state before the
    // two calls.
    const MediaInfo before = *app_.input.media;

    open_files(app_, {missing_, dir_ / "also gone.mkv"});
    open_files(app_, {});
    EXPECT_EQ(app_.job.queue.size(), 5u);
    EXPECT_EQ(app_.job.batch_position, 3u);
    ASSERT_TRUE(app_.input.media);
    EXPECT_EQ(*app_.input.media, before);
}

TEST_F(FileIntakeTest, ExtensionsAreNotLookedAtAndANamelessPathIsCalledVideo) {
    const fs::path notes = dir_ / "notes.txt";
    // The file exists but holds plain text, so being queued and opened here rests on neither its
    // extension nor its content.
    test::write_file(notes, "not a video");
    open_files(app_, {notes, third_});
    EXPECT_EQ(queue_names(), (std::vector<std::string>{"notes.txt", "third.mkv"}));
    ASSERT_TRUE(app_.input.media);
    EXPECT_EQ(app_.input.media->path, notes);
    // A path without a final component names a folder, which is refused as an
    // input; its item would be called "video".
    EXPECT_EQ(make_batch_item(dir_.path() / "folder" / "..").name, "video");
}

}  // namespace
}  // namespace vantrel
