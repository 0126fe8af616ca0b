// A job's own temporary folder, and what the next start removes of a run that
// was killed outright: only its folder and the unfinished outputs it listed,
// never those of a running program, nor a file someone else has put in place.
#include "ffmpeg/tools/private_temp_folder.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/child_process.h"
#include "platform/owned_files.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::write_file;

class PrivateTempFolderTest : public ::testing::Test {
protected:
    TempDir outputs;
    TempDir temporary;
    test::ScopedEnvVar tmpdir{"TMPDIR", temporary.path().string()};

    // The id of a process that has ended: a child of ours, reaped.
    static ProcessId ended_process_id() {
        auto child = spawn_child("/bin/true", {}, {ChildInput::Null, ChildOutput::Null, ChildOutput::Null});
        EXPECT_TRUE(child) << child.error();
        const ProcessId id = child->id();
        (void)child->wait();
        return id;
    }

    // A folder as the run of process `owner` would have left it, open to
    // `permissions`, with one file in it.
    fs::path left_folder(ProcessId owner, std::string_view ending, fs::perms permissions = fs::perms::owner_all) {
        const fs::path folder = temporary / fmt::format("vantrel-{}-{}", owner, ending);
        write_file(folder / "vt_2pass_1_2-0.log", "log");
        fs::permissions(folder, permissions);
        return folder;
    }

    void note_file(const PrivateTempFolder& folder, OutputFileKind kind, const fs::path& file,
                   std::string_view content) const {
        write_file(file, content);
        const auto identity = file_identity(file);
        ASSERT_TRUE(identity);
        folder.note_output_file(kind, file, *identity);
    }
};

TEST_F(PrivateTempFolderTest, IsPrivateNamedAfterTheProcessAndGoesWithItsContents) {
    fs::path path;
    {
        const auto folder = PrivateTempFolder::create();
        ASSERT_TRUE(folder) << folder.error();
        path = folder->path();
        EXPECT_EQ(path.parent_path(), temporary.path());
        EXPECT_THAT(path.filename().string(), testing::MatchesRegex(fmt::format("vantrel-{}-......", getpid())));
        EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_all);
        write_file(path / "vantrel_fixed_1.mp4", "copy");
    }
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(fs::is_empty(temporary.path()));
}

TEST_F(PrivateTempFolderTest, AbandonedFolderGoesWithTheUnfinishedOutputsItListed) {
    const ProcessId gone = ended_process_id();
    const fs::path replaced_original = outputs / "moved away.mp4";
    {
        const auto folder = PrivateTempFolder::create();
        ASSERT_TRUE(folder) << folder.error();
        note_file(*folder, OutputFileKind::Reservation, outputs / "reserved.mp4", "");
        note_file(*folder, OutputFileKind::Partial, outputs / ".vantrel-1-1.part.mp4", "half written");
        // Finished: the written file took the reserved name, so its identity differs.
        note_file(*folder, OutputFileKind::Reservation, outputs / "finished.mp4", "");
        note_file(*folder, OutputFileKind::Partial, outputs / ".vantrel-1-2.part.mp4", "finished");
        fs::rename(outputs / ".vantrel-1-2.part.mp4", outputs / "finished.mp4");
        // Someone put another file in place of a reservation.
        note_file(*folder, OutputFileKind::Reservation, outputs / "replaced.mp4", "");
        fs::rename(outputs / "replaced.mp4", replaced_original);
        write_file(outputs / "replaced.mp4", "");
        // A reservation that is no longer empty is not removed either.
        note_file(*folder, OutputFileKind::Reservation, outputs / "grown.mp4", "");
        write_file(outputs / "grown.mp4", "data");
        // The run was killed: its folder stays, under its own process id.
        fs::rename(folder->path(), temporary / fmt::format("vantrel-{}-abcdef", gone));
    }
    const fs::path running = left_folder(1, "ghijkl");                // init runs
    const fs::path own = left_folder(getpid(), "mnopqr");             // this very program
    const fs::path not_ours = left_folder(gone, "stuvwx", fs::perms::owner_all | fs::perms::group_read |
                                                             fs::perms::group_exec | fs::perms::others_read |
                                                             fs::perms::others_exec);
    const fs::path test_folder = left_folder(0, "yzabcd");
    fs::rename(test_folder, temporary / "vantrel-test-yzabcd");

    remove_abandoned_temp_folders();

    EXPECT_FALSE(fs::exists(temporary / fmt::format("vantrel-{}-abcdef", gone)));
    EXPECT_FALSE(fs::exists(outputs / "reserved.mp4"));
    EXPECT_FALSE(fs::exists(outputs / ".vantrel-1-1.part.mp4"));
    EXPECT_TRUE(fs::exists(outputs / "finished.mp4"));
    EXPECT_TRUE(fs::exists(outputs / "replaced.mp4"));
    EXPECT_TRUE(fs::exists(replaced_original));
    EXPECT_TRUE(fs::exists(outputs / "grown.mp4"));
    EXPECT_TRUE(fs::exists(running));
    EXPECT_TRUE(fs::exists(own));
    EXPECT_TRUE(fs::exists(not_ours)) << "a folder open to others is not one this program made";
    EXPECT_TRUE(fs::exists(temporary / "vantrel-test-yzabcd"));
}

// Killed after it made files in an output folder but before it listed them:
// the files named after the run go, and so does a reservation that is a
// further name of one of them; what others made there stays.
TEST_F(PrivateTempFolderTest, FilesMadeButNotYetListedGoToo) {
    const ProcessId gone = ended_process_id();
    const auto own = [&](ProcessId process, int number) {
        return outputs / fmt::format("{}{}.part.mp4", own_file_prefix(process), number);
    };
    {
        const auto folder = PrivateTempFolder::create();
        ASSERT_TRUE(folder) << folder.error();
        folder->note_output_folder(outputs.path());
        write_file(own(gone, 1), "");
        ASSERT_TRUE(add_new_name(own(gone, 1), outputs / "reserved.mp4"));
        write_file(own(gone, 2), "half written");
        fs::rename(folder->path(), temporary / fmt::format("vantrel-{}-abcdef", gone));
    }
    write_file(outputs / "someone else's.mp4", "");
    write_file(own(1, 1), "");  // a run that is still going
    ASSERT_TRUE(add_new_name(own(1, 1), outputs / "reserved by it.mp4"));

    remove_abandoned_temp_folders();

    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(outputs.path())) left.push_back(entry.path().filename().string());
    EXPECT_THAT(left,
                testing::UnorderedElementsAre("someone else's.mp4", own(1, 1).filename().string(), "reserved by it.mp4"));
    EXPECT_TRUE(fs::is_empty(temporary.path()));
}

}  // namespace
}  // namespace vantrel
