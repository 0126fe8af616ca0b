// Messages that name a folder name it as it is, in any script: on Windows a
// path's narrow text is the system's code page, which holds few of them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ffmpeg/pipeline/ffmpeg_failure.h"
#include "settings/free_space_check.h"
#include "support/temp_dir.h"
#include "utf8_text.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// Latin, Japanese and accented Greek letters in one name: a conversion through a code page such as
// 1252 would lose some of them and the comparisons below would fail.
const std::string FOLDER_NAME = "Ausgabe — 出力 Ελλάδα";

TEST(WindowsPathMessages, FfmpegFailuresNameTheOutputFolder) {
    const test::TempDir dir;
    const fs::path folder = dir / path_from_utf8(FOLDER_NAME);
    fs::create_directory(folder);
    const std::string folder_text = path_to_utf8(folder);
    // The output file comes last, and its parent is the folder each reason must name. The sign
    // lines below hold at most the bare file name, so the folder can only come from these
    // arguments.
    const std::vector<std::string> args = {"-i", "C:\\in\\clip.mp4", "-c:v", "libx264",
                                           path_to_utf8(folder / path_from_utf8("clip ü.mp4"))};
    const struct {
        FailureSign sign;
        std::string reason;
    } cases[] = {
        {{FailureCause::ReadOnlyDisk, "clip ü.mp4: Read-only file system"},
         folder_text + " is on a read-only disk: choose another output folder."},
        {{FailureCause::NoPermission, "clip ü.mp4: Permission denied"}, "No permission to write in " + folder_text + "."},
        {{FailureCause::DiskFull, "No space left on device"}, "The disk is full: no space left in " + folder_text + "."},
    };
    for (const auto& c : cases) EXPECT_EQ(failure_reason(c.sign, args), c.reason) << c.sign.line;
}

TEST(WindowsPathMessages, TheFreeSpaceWarningNamesTheOutputFolder) {
    const test::TempDir dir;
    const fs::path folder = dir / path_from_utf8(FOLDER_NAME);
    fs::create_directory(folder);
    CompressionSettings settings;
    settings.target_size = CUSTOM_SIZE_TARGET;
    settings.custom_target_text = "100000000";  // 100 TB: more than any disk here has free
    MediaInfo media;
    media.duration_secs = 10;
    media.size_bytes = 1000000;
    const auto warning = free_space_warning(settings, VisibleSettings{}, media, folder);
    // Stops here when there is no warning, since the next line reads it.
    ASSERT_TRUE(warning.has_value());
    // The amounts on either side vary with the disk and the estimate, so only the fixed wording
    // between them and the folder is compared.
    EXPECT_THAT(*warning, HasSubstr(" free in " + path_to_utf8(folder) + "; this job may write about "));
}

}  // namespace
}  // namespace vantrel
