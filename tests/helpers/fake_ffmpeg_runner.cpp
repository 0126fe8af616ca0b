// Stands in for FFmpeg where the real one cannot be made to write exactly
// chosen output. Like FFmpeg under the runner, it expects its command line
// to begin with "-progress pipe:1 -nostats"; then:
//   progress LINE...    writes each LINE and "\n" to stdout, exits 0
//   fail LINES CODE     writes "stderr line 1" .. "stderr line LINES" to
//                       stderr, exits with CODE
//   stdin-at-eof        exits 0 when standard input reads as end of file at
//                       once, else copies what it read to stderr, exits 1
// Anything else is reported on stderr with exit status 2.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    const auto arg = [&](int i) { return i < argc ? std::string(argv[i]) : std::string(); };
    if (arg(1) != "-progress" || arg(2) != "pipe:1" || arg(3) != "-nostats") {
        std::fputs("fake ffmpeg: the command line does not begin with the progress options\n", stderr);
        return 2;
    }
    const std::string mode = arg(4);
    if (mode == "progress") {
        for (int i = 5; i < argc; ++i) std::printf("%s\n", argv[i]);
        return 0;
    }
    if (mode == "fail" && argc == 7) {
        const int lines = std::atoi(argv[5]);
        for (int i = 1; i <= lines; ++i) std::fprintf(stderr, "stderr line %d\n", i);
        return std::atoi(argv[6]);
    }
    if (mode == "stdin-at-eof") {
        char buffer[256];
        const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
        if (count == 0) return 0;
        if (count > 0) std::fwrite(buffer, 1, static_cast<size_t>(count), stderr);
        return 1;
    }
    std::fprintf(stderr, "fake ffmpeg: unknown mode '%s'\n", mode.c_str());
    return 2;
}
