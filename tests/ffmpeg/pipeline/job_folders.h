// The input, output and temporary folders of one compression job under test;
// the temporary one stands in for the system's, so leftovers show.
#pragma once

#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ffmpeg/probing/probe.h"
#include "support/child_processes.h"
#include "support/job_outcome.h"
#include "support/media_generator.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace vantrel::test {

class JobFolders : public testing::Test {
protected:
    TempDir inputs;
    TempDir outputs;
    TempDir temporary;
    ScopedEnvVar tmpdir{"TMPDIR", temporary.path().string()};

    static MediaInfo probe(const std::filesystem::path& file) {
        return probe_media(file, system_ffprobe(), false).info;
    }

    // One ending, and neither a temporary file nor a child process left.
    void expect_one_terminal_and_no_leftovers(const JobOutcome& outcome) const {
        EXPECT_EQ(outcome.terminal_count(), 1);
        EXPECT_TRUE(std::filesystem::is_empty(temporary.path())) << "temporary files left behind";
        EXPECT_THAT(child_pids(), testing::IsEmpty());
    }
};

}  // namespace vantrel::test
