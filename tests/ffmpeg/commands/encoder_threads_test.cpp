/*
 * Pins the extra thread arguments for seven encoder names: libvpx-vp9 gets "-row-mt 1", the other
 * six an empty list, including vp9_qsv, so neither the codec nor the libvpx prefix alone decides
 * it.
 */
#include "ffmpeg/commands/encoder_threads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel {
namespace {

using Args = std::vector<std::string>;

TEST(EncoderThreadArgs, OnlyVp9IsToldToShareRows) {
    const struct {
        const char* encoder;
        Args expected;
    } cases[] = {
        {"libvpx-vp9", {"-row-mt", "1"}},
        {"libvpx", {}},
        {"libx264", {}},
        {"libx265", {}},
        {"libsvtav1", {}},
        {"vp9_qsv", {}},
        {"mpeg4", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(encoder_thread_args(c.encoder), c.expected) << c.encoder;
}

}  // namespace
}  // namespace vantrel
