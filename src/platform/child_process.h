// Child processes started with their arguments as separate strings, never
// through a shell. On Linux each child gets its own process group, so a
// terminal's Ctrl+C reaches the program and not its encoders; on Windows no
// console window is shown. Every descriptor the program opens is
// close-on-exec, so a child inherits only its three standard streams.
// Helpers such as FFmpeg and ffprobe never outlive the program; desktop
// programs it starts for the user do.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/pipe_reader.h"

namespace vantrel {

using ProcessId = std::int64_t;

enum class ChildInput {
    Null,     // reads see end of file at once
    Inherit,  // the program's own standard input
};

enum class ChildOutput {
    Pipe,  // readable through the ChildProcess
    Null,  // discarded
};

struct ChildStreams {
    ChildInput input = ChildInput::Null;
    ChildOutput output = ChildOutput::Pipe;
    ChildOutput error = ChildOutput::Pipe;
};

enum class ChildLifetime {
    // Encoders, probes and other helpers: ended with the program, even when
    // it is killed outright (Linux: a parent-death signal set in the child
    // before it starts, sent when the thread that started it ends, so that
    // thread must wait for it), and by stop_tied_children.
    TiedToProgram,
    // Desktop programs and the installer, which stay open for the user after
    // the program has gone.
    Independent,
};

// A started child that has not been reaped yet, with the read ends of its
// piped streams. Only wait() reaps; a ChildProcess dropped before its child
// was waited for kills the child and reaps it, so no zombie is left.
class ChildProcess {
public:
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    ProcessId id() const { return id_; }

    // Closed when the stream was not piped. Move a pipe out to read it on
    // another thread.
    PipeReader& stdout_pipe() { return stdout_; }
    PipeReader& stderr_pipe() { return stderr_; }

    // Blocks until the child ends, reaps it and returns its exit code; a
    // child ended by a signal reports 128 + the signal number. Later calls
    // return the same code. Safe against a kill_child from another thread.
    std::expected<int, std::string> wait();

private:
    ChildProcess() = default;
    void kill_and_reap();

    friend std::expected<ChildProcess, std::string> spawn_child(const std::filesystem::path& program,
                                                               const std::vector<std::string>& args,
                                                               ChildStreams streams, ChildLifetime lifetime);

    ProcessId id_ = 0;
    bool unreaped_ = false;
    int exit_code_ = 0;
    PipeReader stdout_;
    PipeReader stderr_;
#ifdef _WIN32
    void* process_ = nullptr;  // HANDLE, keeps the id from being reused
#endif
};

// Starts `program` (a path, never looked up on PATH) with `args`. The child
// inherits the current folder and the environment. Fails with
// "<program>: <system error>" when the program cannot be started, for
// example when it does not exist, is a directory or is not executable, and
// with "the program is closing" for a tied child after stop_tied_children.
std::expected<ChildProcess, std::string> spawn_child(const std::filesystem::path& program,
                                                     const std::vector<std::string>& args, ChildStreams streams,
                                                     ChildLifetime lifetime = ChildLifetime::TiedToProgram);

// Ends a child started by spawn_child at once (Linux: SIGKILL; Windows:
// taskkill /F /PID). Does nothing for an id that is not an unreaped child of
// ours, so a process id reused by the system after the reap is never hit.
// Does not reap: the ChildProcess's wait() does. Failures are ignored.
void kill_child(ProcessId id);

// The program is closing: kills every tied child that is still running at
// once, and refuses to start tied children from now on. The threads that
// wait for them see them end as after kill_child.
void stop_tied_children();

// Starts `program` as an independent child with all three streams on the
// null device and does not wait for it; a background thread reaps it when it
// ends. For desktop programs and the installer, which must outlive any
// waiting and the program itself.
std::expected<void, std::string> launch_detached(const std::filesystem::path& program,
                                                 const std::vector<std::string>& args);

}  // namespace vantrel
