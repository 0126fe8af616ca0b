// Reading a child's pipe one line at a time, as the lines arrive.
#pragma once

#include <optional>
#include <string>

#include "platform/pipe_reader.h"

namespace vantrel {

class PipeLineReader {
public:
    explicit PipeLineReader(PipeReader& pipe) : pipe_(pipe) {}

    // The next line without its "\n" and without a "\r" before it; a last
    // line without "\n" counts too. Nothing once the stream has ended or a
    // read has failed.
    std::optional<std::string> next_line();

private:
    PipeReader& pipe_;
    std::string pending_;
    bool ended_ = false;
};

}  // namespace vantrel
