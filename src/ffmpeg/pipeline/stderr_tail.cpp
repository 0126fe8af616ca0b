/*
 * Holds a sliding window of lines: from the thirteenth on, each new line pushes out the oldest.
 * Without lines the text is empty.
 */
#include "ffmpeg/pipeline/stderr_tail.h"

#include <utility>

namespace vantrel {

void StderrTail::add(std::string line) {
    if (lines_.size() == MAX_LINES) lines_.pop_front();
    lines_.push_back(std::move(line));
}

std::string StderrTail::text() const {
    std::string joined;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0) joined += '\n';
        joined += lines_[i];
    }
    return joined;
}

}  // namespace vantrel
