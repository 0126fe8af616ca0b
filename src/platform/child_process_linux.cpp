#include "platform/child_process.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <optional>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <linux/close_range.h>
#include <fmt/format.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/live_children.h"

extern char** environ;

namespace vantrel {
namespace {

std::string system_error_text(int code) { return std::generic_category().message(code); }

// A descriptor closed with its owner unless released. All of them are
// close-on-exec; dup2 onto 0, 1 or 2 clears that flag for the child's copy only.
struct UniqueFd {
    int fd = -1;
    UniqueFd() = default;
    explicit UniqueFd(int owned) : fd(owned) {}
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { reset(); }
    void reset() {
        if (fd >= 0) ::close(std::exchange(fd, -1));
    }
    int release() { return std::exchange(fd, -1); }
};

struct Pipe {
    UniqueFd read_end;
    UniqueFd write_end;
    bool open() {
        std::array<int, 2> ends{};
        if (::pipe2(ends.data(), O_CLOEXEC) != 0) return false;
        read_end.fd = ends[0];
        write_end.fd = ends[1];
        return true;
    }
};

// What the child does between fork and exec, prepared in the parent: after
// fork a threaded program may only make async-signal-safe calls.
struct ChildSetup {
    const char* program = nullptr;
    char* const* argv = nullptr;
    std::array<int, 3> streams{-1, -1, -1};  // dup2'ed onto 0, 1 and 2; -1 keeps the parent's
    int exec_status = -1;                    // write end: errno of a failed exec
    bool tied = false;
    pid_t parent = 0;
};

[[noreturn]] void fail_in_child(int exec_status, int error) {
    (void)!::write(exec_status, &error, sizeof(error));
    _exit(127);
}

[[noreturn]] void become_program(const ChildSetup& setup) {
    if (setup.tied) {
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) fail_in_child(setup.exec_status, errno);
        // The parent may have died before the signal was asked for.
        if (::getppid() != setup.parent) _exit(127);
    }
    ::setpgid(0, 0);
    for (int target = 0; target < 3; ++target) {
        const int source = setup.streams[static_cast<std::size_t>(target)];
        if (source < 0) continue;
        if (source == target) {
            ::fcntl(target, F_SETFD, 0);
        } else if (::dup2(source, target) < 0) {
            fail_in_child(setup.exec_status, errno);
        }
    }
    // Only the three standard streams reach the program, also of descriptors
    // this process inherited without close-on-exec (kernels before 5.11 skip it).
    ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    // Default SIGPIPE (this program may ignore it, and an ignored signal
    // survives exec) and no blocked signals (the program blocks the ones a
    // thread of its own waits for).
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    ::sigaction(SIGPIPE, &default_action, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve(setup.program, setup.argv, environ);
    fail_in_child(setup.exec_status, errno);
}

std::string launch_error(const std::filesystem::path& program, int code) {
    // exec reports a directory as "Permission denied"; say what it is.
    std::error_code ignored;
    if (code == EACCES && std::filesystem::is_directory(program, ignored)) code = EISDIR;
    return fmt::format("{}: {}", program.string(), system_error_text(code));
}

int exit_code_from(int status) {
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

// The errno a failed exec wrote, or none once exec closed the pipe.
std::optional<int> exec_failure(int read_end) {
    int error = 0;
    while (true) {
        const ssize_t count = ::read(read_end, &error, sizeof(error));
        if (count == static_cast<ssize_t>(sizeof(error))) return error;
        if (count < 0 && errno == EINTR) continue;
        return std::nullopt;
    }
}

}  // namespace

std::expected<ChildProcess, std::string> spawn_child(const std::filesystem::path& program,
                                                     const std::vector<std::string>& args, ChildStreams streams,
                                                     ChildLifetime lifetime) {
    const UniqueFd null_device(::open("/dev/null", O_RDWR | O_CLOEXEC));
    Pipe out;
    Pipe err;
    Pipe exec_status;
    if (null_device.fd < 0 || (streams.output == ChildOutput::Pipe && !out.open()) ||
        (streams.error == ChildOutput::Pipe && !err.open()) || !exec_status.open())
        return std::unexpected(launch_error(program, errno));

    std::vector<char*> argv;
    argv.reserve(args.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    ChildSetup setup;
    setup.program = program.c_str();
    setup.argv = argv.data();
    setup.streams = {streams.input == ChildInput::Null ? null_device.fd : -1,
                     streams.output == ChildOutput::Pipe ? out.write_end.fd : null_device.fd,
                     streams.error == ChildOutput::Pipe ? err.write_end.fd : null_device.fd};
    setup.exec_status = exec_status.write_end.fd;
    setup.tied = lifetime == ChildLifetime::TiedToProgram;
    setup.parent = ::getpid();

    const auto pid = start_live_child(lifetime, [&]() -> std::expected<ProcessId, std::string> {
        const pid_t forked = ::fork();
        if (forked < 0) return std::unexpected(launch_error(program, errno));
        if (forked == 0) become_program(setup);
        return forked;
    });
    if (!pid) return std::unexpected(pid.error());

    ChildProcess child;
    child.id_ = *pid;
    child.unreaped_ = true;
    // The child holds its own copies; the read ends see end of file once it is gone.
    out.write_end.reset();
    err.write_end.reset();
    exec_status.write_end.reset();
    if (const auto error = exec_failure(exec_status.read_end.fd)) {
        (void)child.wait();
        return std::unexpected(launch_error(program, *error));
    }
    if (streams.output == ChildOutput::Pipe) child.stdout_ = PipeReader(out.read_end.release());
    if (streams.error == ChildOutput::Pipe) child.stderr_ = PipeReader(err.read_end.release());
    return child;
}

std::expected<int, std::string> ChildProcess::wait() {
    if (!unreaped_) {
        if (id_ == 0) return std::unexpected(std::string("no child process"));
        return exit_code_;
    }
    const auto pid = static_cast<pid_t>(id_);
    // Wait without reaping first: until the reap below, the ended child keeps
    // its id, so a kill_child racing with this wait is harmless.
    int failure = 0;
    siginfo_t info{};
    while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0) {
        if (errno != EINTR) {
            failure = errno;
            break;
        }
    }
    int status = 0;
    reap_live_child(id_, [&] {
        if (failure != 0) return;
        while (waitpid(pid, &status, 0) < 0) {
            if (errno != EINTR) {
                failure = errno;
                break;
            }
        }
    });
    unreaped_ = false;
    if (failure != 0) {
        id_ = 0;
        return std::unexpected(system_error_text(failure));
    }
    exit_code_ = exit_code_from(status);
    return exit_code_;
}

void kill_child(ProcessId id) {
    kill_live_child(id, [id] { ::kill(static_cast<pid_t>(id), SIGKILL); });
}

void stop_tied_children() {
    kill_tied_children([](ProcessId id) { ::kill(static_cast<pid_t>(id), SIGKILL); });
}

}  // namespace vantrel
