// The last lines a program wrote to standard error, for its error report.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

namespace vantrel {

class StderrTail {
public:
    static constexpr std::size_t MAX_LINES = 12;

    // Keeps `line`, dropping the oldest once MAX_LINES are kept.
    void add(std::string line);

    // The kept lines in order, joined with "\n".
    std::string text() const;

private:
    std::deque<std::string> lines_;
};

}  // namespace vantrel
