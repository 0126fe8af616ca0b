/*
 * Checks a buffer that keeps the last twelve lines added to it and returns them joined by
 * newlines. The helpers build a filled buffer and the text expected from it.
 */
#include "ffmpeg/pipeline/stderr_tail.h"

#include <string>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

std::string numbered_lines(int first, int last) {
    std::string text;
    // The newline goes before every line but the first, so the text does not end in one.
    for (int i = first; i <= last; ++i) text += (i > first ? "\n" : "") + std::string("line ") + std::to_string(i);
    return text;
}

StderrTail tail_of(int lines) {
    StderrTail tail;
    for (int i = 1; i <= lines; ++i) tail.add("line " + std::to_string(i));
    return tail;
}

TEST(StderrTail, KeepsTheLastTwelveLinesInOrder) {
    EXPECT_EQ(tail_of(30).text(), numbered_lines(19, 30));
    EXPECT_EQ(tail_of(13).text(), numbered_lines(2, 13));
    EXPECT_EQ(tail_of(12).text(), numbered_lines(1, 12));
}

TEST(StderrTail, FewerLinesAreAllKept) {
    EXPECT_EQ(tail_of(0).text(), "");
    EXPECT_EQ(tail_of(1).text(), "line 1");
    EXPECT_EQ(tail_of(5).text(), numbered_lines(1, 5));
}

TEST(StderrTail, EmptyLinesCountAsLines) {
    StderrTail tail;
    tail.add("first");
    tail.add("");
    tail.add("third");
    EXPECT_EQ(tail.text(), "first\n\nthird");
    for (int i = 0; i < 12; ++i) tail.add("");
    // Twelve empty lines push out the three earlier ones, and joining them takes eleven newlines.
    EXPECT_EQ(tail.text(), std::string(11, '\n'));
}

}  // namespace
}  // namespace vantrel
