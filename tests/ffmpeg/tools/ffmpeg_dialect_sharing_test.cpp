#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "ffmpeg/tools/ffmpeg_dialect.h"
#include "support/temp_dir.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;

// The stand-in FFmpeg logs one line per run, lists nothing (a dialect unlike
// the assumed one) and holds its answer while the hold file exists.
class DialectAsking : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy_file(std::filesystem::path(VANTREL_BINARY_DIR) / "test_helpers" / "fake_ffmpeg_encoders",
                                   program());
    }

    std::filesystem::path program() const { return dir / "fake_ffmpeg_encoders"; }
    std::filesystem::path hold() const { return dir / "fake_ffmpeg_encoders.hold"; }

    std::size_t calls() const {
        std::ifstream in(dir / "fake_ffmpeg_encoders.calls");
        std::size_t lines = 0;
        for (std::string line; std::getline(in, line);) ++lines;
        return lines;
    }

    std::future<FfmpegDialect> ask() const {
        return std::async(std::launch::async, [this] { return ffmpeg_dialect(program(), nullptr); });
    }

    test::TempDir dir;
};

TEST_F(DialectAsking, CallersThatComeWhileItIsAskedWaitForTheSameAnswer) {
    std::ofstream(hold()) << "";
    auto first = ask();
    for (const auto deadline = std::chrono::steady_clock::now() + 60s; calls() < 2;) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the listings never started";
        std::this_thread::sleep_for(10ms);
    }
    auto second = ask();
    auto third = ask();
    // A waiting caller that is cancelled stops waiting, with the assumed dialect.
    const CancelFlag cancelled = make_cancel_flag();
    cancelled->store(true);
    EXPECT_EQ(ffmpeg_dialect(program(), cancelled), FfmpegDialect{});

    std::filesystem::remove(hold());
    const FfmpegDialect listed_nothing = dialect_from_listings("", "");
    EXPECT_EQ(first.get(), listed_nothing);
    EXPECT_EQ(second.get(), listed_nothing);
    EXPECT_EQ(third.get(), listed_nothing);
    EXPECT_EQ(ffmpeg_dialect(program(), nullptr), listed_nothing);
    EXPECT_EQ(calls(), 2u);  // "-h long" and "-filters", once
}

}  // namespace
}  // namespace vantrel
