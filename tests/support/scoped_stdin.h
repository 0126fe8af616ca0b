// Replaces this process's standard input for a test: a child that inherits it
// reads `content` and then end of file; a child that must not inherit it
// would see those bytes, which makes the mistake visible.
#pragma once

#include <string_view>

namespace vantrel::test {

class ScopedStdin {
public:
    explicit ScopedStdin(std::string_view content);
    ~ScopedStdin();
    ScopedStdin(const ScopedStdin&) = delete;
    ScopedStdin& operator=(const ScopedStdin&) = delete;

private:
    int saved_ = -1;
};

}  // namespace vantrel::test
