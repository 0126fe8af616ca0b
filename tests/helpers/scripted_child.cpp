// A child process whose behaviour the tests choose on its command line:
//   echo-args ARG...     writes each argument followed by a NUL byte to stdout
//   exit CODE            writes "out" to stdout, "err" to stderr, exits with CODE
//   flood MEGABYTES      writes that many MiB of 'o' to stdout and of 'e' to
//                        stderr, alternating small blocks (dies by SIGALRM
//                        after 60 s if a reader stalls it)
//   copy-stdin           copies stdin to stdout until end of file
//   sleep SECONDS        sleeps
//   raise SIGNAL         sends itself the signal
//   list-fds             writes its open descriptor numbers, space separated
//   touch PATH           creates PATH after a short pause
#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace {

bool write_all(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t written = write(fd, data, size);
        if (written < 0) return false;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

int flood(long megabytes) {
    alarm(60);
    std::string out_block(4096, 'o');
    std::string err_block(4096, 'e');
    const long blocks = megabytes * 256;
    for (long i = 0; i < blocks; ++i) {
        if (!write_all(STDOUT_FILENO, out_block.data(), out_block.size())) return 1;
        if (!write_all(STDERR_FILENO, err_block.data(), err_block.size())) return 1;
    }
    return 0;
}

int list_fds() {
    DIR* dir = opendir("/proc/self/fd");
    if (dir == nullptr) return 1;
    std::string list;
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        int fd = std::atoi(entry->d_name);
        if (fd == dirfd(dir)) continue;
        if (!list.empty()) list += ' ';
        list += entry->d_name;
    }
    closedir(dir);
    return write_all(STDOUT_FILENO, list.data(), list.size()) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::string mode = argv[1];
    if (mode == "echo-args") {
        for (int i = 2; i < argc; ++i)
            if (!write_all(STDOUT_FILENO, argv[i], std::strlen(argv[i]) + 1)) return 1;
        return 0;
    }
    if (mode == "exit" && argc == 3) {
        write_all(STDOUT_FILENO, "out", 3);
        write_all(STDERR_FILENO, "err", 3);
        return std::atoi(argv[2]);
    }
    if (mode == "flood" && argc == 3) return flood(std::atol(argv[2]));
    if (mode == "copy-stdin") {
        char buffer[4096];
        ssize_t count;
        while ((count = read(STDIN_FILENO, buffer, sizeof buffer)) > 0)
            if (!write_all(STDOUT_FILENO, buffer, static_cast<size_t>(count))) return 1;
        return count == 0 ? 0 : 1;
    }
    if (mode == "sleep" && argc == 3) {
        std::this_thread::sleep_for(std::chrono::duration<double>(std::atof(argv[2])));
        return 0;
    }
    if (mode == "raise" && argc == 3) {
        raise(std::atoi(argv[2]));
        return 0;
    }
    if (mode == "list-fds") return list_fds();
    if (mode == "touch" && argc == 3) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::ofstream(argv[2]) << "done";
        return 0;
    }
    return 2;
}
