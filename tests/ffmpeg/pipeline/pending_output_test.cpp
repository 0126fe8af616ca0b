/*
 * Checks a guard that deletes a job's output file when it goes out of scope, unless keep() was
 * called or the file existed before the guard. The inner braces end the guard's life before the
 * folder is looked at.
 */
#include "ffmpeg/pipeline/pending_output.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::write_file;

TEST(PendingOutput, UnkeptNewFileIsRemoved) {
    TempDir dir;
    {
        PendingOutput output(dir / "out.mp4");
        write_file(output.path(), "half written");
    }
    EXPECT_FALSE(fs::exists(dir / "out.mp4"));

    { PendingOutput never_written(dir / "none.mp4"); }
    // A guard whose file was never written must cope with having nothing to delete.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(PendingOutput, KeptFileStays) {
    TempDir dir;
    {
        PendingOutput output(dir / "out.mp4");
        write_file(output.path(), "done");
        output.keep();
    }
    EXPECT_TRUE(fs::exists(dir / "out.mp4"));
}

TEST(PendingOutput, FileThatWasThereBeforeIsNeverRemoved) {
    TempDir dir;
    write_file(dir / "busy_out.mp4", "someone else's");
    {
        // The guard has to be made before writing, while it can still tell an old file from its
        // own.
        PendingOutput output(dir / "busy_out.mp4");
        write_file(output.path(), "overwritten, then failed");
    }
    EXPECT_TRUE(fs::exists(dir / "busy_out.mp4"));
}

}  // namespace
}  // namespace vantrel
