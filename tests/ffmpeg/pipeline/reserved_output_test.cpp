// A job's output: its name is taken in one step, FFmpeg writes only into
// files the job made, and clean-up removes only those.
#include "ffmpeg/pipeline/reserved_output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::write_file;

class ReservedOutputTest : public ::testing::Test {
protected:
    TempDir dir;
    TempDir temporary;
    test::ScopedEnvVar tmpdir{"TMPDIR", temporary.path().string()};
    PrivateTempFolder temp = *PrivateTempFolder::create();

    // A refused reservation throws, which fails the test with the reason as its text, so callers
    // need no check of their own. Tests that expect a refusal call ReservedOutput::reserve
    // directly.
    ReservedOutput reserve(std::string_view base, std::string_view extension = "mp4") {
        auto output = ReservedOutput::reserve(dir.path(), base, extension, temp);
        if (!output) throw std::runtime_error(output.error());
        return std::move(*output);
    }

    // Hidden files count too, so a left-over .part file shows up. The set sorts the names, as a
    // directory is listed in no fixed order.
    std::set<std::string> names() const {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir.path())) found.insert(entry.path().filename().string());
        return found;
    }
};

TEST_F(ReservedOutputTest, NameIsTakenAtOnceAndTheWrittenFileTakesItWhenFinished) {
    ReservedOutput output = reserve("clip");
    EXPECT_EQ(output.final_path(), dir / "clip.mp4");
    EXPECT_EQ(output.writing_path(), dir / fmt::format(".vantrel-{}-1.part.mp4", getpid()));
    EXPECT_EQ(names(), (std::set<std::string>{"clip.mp4", output.writing_path().filename().string()}));
    EXPECT_EQ(fs::file_size(output.final_path()), 0u);

    // The name is taken: the next job gets the next one.
    EXPECT_EQ(reserve("clip").final_path(), dir / "clip (1).mp4");

    write_file(output.writing_path(), "encoded");
    ASSERT_TRUE(output.finish());
    EXPECT_EQ(names(), (std::set<std::string>{"clip.mp4"}));
    // The size tells the two files apart: the placeholder had 0 bytes and "encoded" has 7.
    EXPECT_EQ(fs::file_size(dir / "clip.mp4"), 7u);
}

TEST_F(ReservedOutputTest, UnfinishedOutputLeavesNothing) {
    {
        // The inner block ends the output's life without finish(), so its destructor has run by
        // the time the folder is looked at.
        ReservedOutput output = reserve("clip");
        write_file(output.writing_path(), "half written");
    }
    { ReservedOutput never_written = reserve("other"); }
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST_F(ReservedOutputTest, FilesThatWereThereBeforeAreNeverTouched) {
    write_file(dir / "busy.mp4", "someone else's");
    // This file carries the current process id and the number 1, the very name a first reservation
    // would use. It is taken, so the number moves on to 2.
    write_file(dir / fmt::format(".vantrel-{}-1.part.mp4", getpid()), "an older run's");
    {
        ReservedOutput output = reserve("busy");
        EXPECT_EQ(output.final_path(), dir / "busy (1).mp4");
        EXPECT_EQ(output.writing_path(), dir / fmt::format(".vantrel-{}-2.part.mp4", getpid()));
        write_file(output.writing_path(), "failed");
    }
    EXPECT_EQ(names(), (std::set<std::string>{"busy.mp4", fmt::format(".vantrel-{}-1.part.mp4", getpid())}));
}

TEST_F(ReservedOutputTest, FileSomeoneElsePutInPlaceIsNeitherReplacedNorRemoved) {
    ReservedOutput output = reserve("clip");
    write_file(output.writing_path(), "ours");
    // Someone else's file takes the name, empty like ours was (ours is kept
    // aside, so that the new one cannot get its inode).
    fs::rename(output.final_path(), dir / "aside");
    write_file(output.final_path(), "");
    // The lost placeholder and the newcomer are both empty and had the same name, so neither name
    // nor size tells them apart; finish() still has to refuse.
    const auto finished = output.finish();
    ASSERT_FALSE(finished);
    EXPECT_THAT(finished.error(), testing::StartsWith("Cannot put the output in place: "));
    { ReservedOutput dropped = std::move(output); }
    // Only the part file is gone. The newcomer keeps clip.mp4, and our own placeholder stays under
    // the name it was moved to.
    EXPECT_EQ(names(), (std::set<std::string>{"clip.mp4", "aside"}));
}

TEST_F(ReservedOutputTest, JobsReservingTogetherNeverShareAName) {
    constexpr int JOBS = 16;
    std::vector<std::optional<ReservedOutput>> outputs(JOBS);
    {
        // Leaving this block joins the threads, so the checks below read finished results. Each
        // thread writes only its own slot of a vector sized beforehand, so the slots need no lock.
        std::vector<std::jthread> jobs;
        for (int i = 0; i < JOBS; ++i)
            jobs.emplace_back([&, i] {
                // The throwing helper is not used here: an exception that leaves a thread ends the
                // whole program. A failure leaves the slot empty instead, and ASSERT_TRUE reports
                // it below.
                auto output = ReservedOutput::reserve(dir.path(), "clip", "mp4", temp);
                if (output) outputs[static_cast<std::size_t>(i)].emplace(std::move(*output));
            });
    }
    std::set<fs::path> finals;
    std::set<fs::path> writings;
    for (const auto& output : outputs) {
        ASSERT_TRUE(output);
        finals.insert(output->final_path());
        writings.insert(output->writing_path());
    }
    EXPECT_EQ(finals.size(), static_cast<std::size_t>(JOBS));
    EXPECT_EQ(writings.size(), static_cast<std::size_t>(JOBS));
    EXPECT_TRUE(finals.contains(dir / "clip.mp4"));
    EXPECT_TRUE(finals.contains(dir / fmt::format("clip ({}).mp4", JOBS - 1)));
}

TEST_F(ReservedOutputTest, OutFallbackIsCheckedToo) {
    write_file(dir / "busy.mp4", "");
    for (int n = 1; n <= 9999; ++n) write_file(dir / fmt::format("busy ({}).mp4", n), "");
    // The plain name and the numbers 1 to 9999 are taken, which leaves the _out name. This
    // reservation must stay alive, as it is what makes the next attempt fail.
    const ReservedOutput last = reserve("busy");
    EXPECT_EQ(last.final_path(), dir / "busy_out.mp4");
    const auto none = ReservedOutput::reserve(dir.path(), "busy", "mp4", temp);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error(), fmt::format("No free name for busy.mp4 in {}", dir.path().string()));
}

void expect_refused(const fs::path& folder, const std::string& reason, const PrivateTempFolder& temp) {
    const auto output = ReservedOutput::reserve(folder, "clip", "mp4", temp);
    ASSERT_FALSE(output);
    EXPECT_EQ(output.error(),
              fmt::format("Cannot create the output file {}: {}", (folder / "clip.mp4").string(), reason));
}

TEST_F(ReservedOutputTest, NameInAMissingFolderFailsWithTheReason) {
    expect_refused(dir / "missing", "No such file or directory", temp);
}

TEST_F(ReservedOutputTest, NameInAReadOnlyFolderFailsWithTheReason) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
    const fs::path folder = dir / "read only";
    fs::create_directory(folder);
    // Without write permission the folder can still be listed and entered, so creating the file is
    // the step that fails.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    expect_refused(folder, "Permission denied", temp);
    fs::permissions(folder, fs::perms::owner_all);
}

// 83 Japanese characters take 249 bytes: with " (1)" and ".mp4" on top the
// name must be cut, on a character boundary, to fit 255 bytes, and is
// created (not only named) that way.
TEST_F(ReservedOutputTest, LongNonLatinNamesFitTheFileSystem) {
    std::string japanese;
    for (int i = 0; i < 83; ++i) japanese += "\xE3\x81\x82";  // あ
    // Bytes of the first name: 82 × 3 + 4 + 4 = 254, while 83 characters would give 257.
    const std::string cut = japanese.substr(0, 82 * 3);
    ReservedOutput first = reserve(japanese + " (1)");
    ReservedOutput second = reserve(japanese + " (1)");
    ReservedOutput audio = reserve(japanese + " (1) (audio)", "mp3");
    EXPECT_EQ(first.final_path().filename().string(), cut + " (1).mp4");
    // The second " (1)" costs one more character: 81 × 3 + 8 + 4 is exactly 255.
    EXPECT_EQ(second.final_path().filename().string(), cut.substr(0, 81 * 3) + " (1) (1).mp4");
    // The tail " (1) (audio)" is kept whole at 12 bytes: 79 × 3 + 12 + 4 = 253, and 80 characters
    // would give 256.
    EXPECT_EQ(audio.final_path().filename().string(), cut.substr(0, 79 * 3) + " (1) (audio).mp3");
    EXPECT_TRUE(fs::exists(audio.final_path()));
}

}  // namespace
}  // namespace vantrel
