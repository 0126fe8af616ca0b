#include "platform/child_process.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/live_children.h"

extern char** environ;

namespace vantrel {
namespace {

std::string system_error_text(int code) { return std::generic_category().message(code); }

// A pipe whose ends close with it unless taken. Both ends are close-on-exec;
// posix_spawn's dup2 onto 1 or 2 clears that flag for the child's copy only.
struct Pipe {
    std::array<int, 2> ends{-1, -1};
    ~Pipe() {
        for (int end : ends)
            if (end >= 0) ::close(end);
    }
    int release_read_end() { return std::exchange(ends[0], -1); }
};

// posix_spawn's attributes and file actions, destroyed with this scope.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

int connect_output(SpawnSetup& setup, ChildOutput mode, int target, Pipe& pipe) {
    if (mode == ChildOutput::Null)
        return posix_spawn_file_actions_addopen(&setup.actions, target, "/dev/null", O_WRONLY, 0);
    if (::pipe2(pipe.ends.data(), O_CLOEXEC) != 0) return errno;
    return posix_spawn_file_actions_adddup2(&setup.actions, pipe.ends[1], target);
}

int prepare(SpawnSetup& setup, ChildStreams streams, Pipe& out, Pipe& err) {
    if (streams.input == ChildInput::Null) {
        if (int rc = posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0))
            return rc;
    }
    if (int rc = connect_output(setup, streams.output, STDOUT_FILENO, out)) return rc;
    if (int rc = connect_output(setup, streams.error, STDERR_FILENO, err)) return rc;

    // Own process group; no blocked signals; and SIGPIPE back to its default
    // in case this program ignores it (an ignored signal survives exec).
    sigset_t none;
    sigset_t to_default;
    sigemptyset(&none);
    sigemptyset(&to_default);
    sigaddset(&to_default, SIGPIPE);
    if (int rc = posix_spawnattr_setflags(&setup.attributes,
                                          POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF))
        return rc;
    if (int rc = posix_spawnattr_setpgroup(&setup.attributes, 0)) return rc;
    if (int rc = posix_spawnattr_setsigmask(&setup.attributes, &none)) return rc;
    return posix_spawnattr_setsigdefault(&setup.attributes, &to_default);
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

}  // namespace

std::expected<ChildProcess, std::string> spawn_child(const std::filesystem::path& program,
                                                     const std::vector<std::string>& args, ChildStreams streams) {
    SpawnSetup setup;
    Pipe out;
    Pipe err;
    if (int rc = prepare(setup, streams, out, err)) return std::unexpected(launch_error(program, rc));

    std::vector<char*> argv;
    argv.reserve(args.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    // glibc's posix_spawn reports a failed exec (missing file, directory, no
    // execute permission) as its own result rather than as a child exiting 127.
    pid_t pid = 0;
    if (int rc = posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attributes, argv.data(), environ))
        return std::unexpected(launch_error(program, rc));
    remember_live_child(pid);

    ChildProcess child;
    child.id_ = pid;
    child.unreaped_ = true;
    if (streams.output == ChildOutput::Pipe) child.stdout_ = PipeReader(out.release_read_end());
    if (streams.error == ChildOutput::Pipe) child.stderr_ = PipeReader(err.release_read_end());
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

}  // namespace vantrel
