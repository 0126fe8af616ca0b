/*
 * Checks that a stream of bytes from a pipe is cut into lines, whatever pieces it arrives in. A
 * test writes to one end, directly or from a second thread, and takes lines from the reader until
 * it returns nullopt. That end is seen only once the write end is closed, so each test closes it
 * before expecting nullopt.
 */
#include "platform/pipe_line_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// A real pipe: the test writes pieces to one end, the reader reads the other.
struct TestPipe {
    PipeReader reader;
    int write_end = -1;
    TestPipe() {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
        reader = PipeReader(ends[0]);
        write_end = ends[1];
    }
    ~TestPipe() { close_writer(); }
    // Returns nothing because ASSERT_EQ can only be used in a void function. The pipe blocks, so a
    // text larger than its buffer waits here until the reader has taken enough.
    void write_text(const std::string& text) const {
        ASSERT_EQ(write(write_end, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    void close_writer() {
        if (write_end >= 0) close(write_end);
        // The -1 keeps the destructor from closing the descriptor again, whose number may belong
        // to another file by then.
        write_end = -1;
    }
};

std::vector<std::string> all_lines(PipeLineReader& lines) {
    std::vector<std::string> result;
    while (auto line = lines.next_line()) result.push_back(*line);
    return result;
}

TEST(PipeLineReader, SplitsOnNewlinesAndDropsACarriageReturnBeforeThem) {
    TestPipe pipe;
    // "\r\n" loses both characters, while the "\r" inside "in\rside" stays. The final "\r" has no
    // newline after it but is dropped too, because the end of the stream ends that line.
    pipe.write_text("first\nsecond\r\n\nin\rside\n\r\nlast without newline\r");
    pipe.close_writer();
    PipeLineReader lines(pipe.reader);
    EXPECT_EQ(all_lines(lines), (std::vector<std::string>{"first", "second", "", "in\rside", "", "last without newline"}));
    EXPECT_EQ(lines.next_line(), std::nullopt);
}

TEST(PipeLineReader, AnEmptyStreamHasNoLines) {
    TestPipe pipe;
    pipe.close_writer();
    PipeLineReader lines(pipe.reader);
    EXPECT_EQ(lines.next_line(), std::nullopt);
}

TEST(PipeLineReader, JoinsALineWrittenInPiecesAndHandsOverLinesAsTheyArrive) {
    TestPipe pipe;
    PipeLineReader lines(pipe.reader);
    std::thread writer([&] {
        pipe.write_text("out_time");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        pipe.write_text("_us=12\nprogress=");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        pipe.write_text("end\n");
    });
    // The pipe is still open here, so the reader must hand over a line at its newline and not wait
    // for the end. The second write also brings "progress=", which has to be kept until "end"
    // arrives.
    EXPECT_EQ(lines.next_line(), "out_time_us=12");
    EXPECT_EQ(lines.next_line(), "progress=end");
    writer.join();
    pipe.close_writer();
    EXPECT_EQ(lines.next_line(), std::nullopt);
}

TEST(PipeLineReader, LongLinesSpanManyReads) {
    TestPipe pipe;
    const std::string long_line(100'000, 'x');
    // 100,000 bytes exceed the usual pipe buffer of 64 KiB, so writing from the test's own thread
    // would block with nobody reading.
    std::thread writer([&] {
        pipe.write_text(long_line + "\nshort\n");
        pipe.close_writer();
    });
    PipeLineReader lines(pipe.reader);
    EXPECT_EQ(all_lines(lines), (std::vector<std::string>{long_line, "short"}));
    writer.join();
}

}  // namespace
}  // namespace vantrel
