#include "support/scoped_stdin.h"

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

namespace vantrel::test {

ScopedStdin::ScopedStdin(std::string_view content) {
    // With no standard input at all, the pipe below could land on descriptor 0.
    if (fcntl(STDIN_FILENO, F_GETFD) < 0) open("/dev/null", O_RDONLY);
    int ends[2];
    // The content must fit the pipe's buffer, as nobody reads while we write.
    if (content.size() > 4096 || pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a stdin pipe");
    const bool written = write(ends[1], content.data(), content.size()) == static_cast<ssize_t>(content.size());
    close(ends[1]);
    saved_ = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
    const bool replaced = written && dup2(ends[0], STDIN_FILENO) == STDIN_FILENO;
    close(ends[0]);
    if (!replaced) throw std::runtime_error("cannot replace stdin");
}

ScopedStdin::~ScopedStdin() {
    dup2(saved_, STDIN_FILENO);
    close(saved_);
}

}  // namespace vantrel::test
