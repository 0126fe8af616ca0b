/*
 * Holds the parts of ChildProcess that are the same on both systems: moving, dropping and
 * launching without waiting. The flag unreaped_ marks the one object that still owes the child a
 * reap, so a move clears it in the source.
 */
#include "platform/child_process.h"

#include <system_error>
#include <thread>
#include <utility>

namespace vantrel {

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : id_(std::exchange(other.id_, 0)),
      unreaped_(std::exchange(other.unreaped_, false)),
      exit_code_(other.exit_code_),
      stdout_(std::move(other.stdout_)),
      stderr_(std::move(other.stderr_))
#ifdef _WIN32
      ,
      process_(std::exchange(other.process_, nullptr))
#endif
{
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        // The child held so far must go before id_ is overwritten, or nothing could reap it any
        // more.
        kill_and_reap();
        id_ = std::exchange(other.id_, 0);
        unreaped_ = std::exchange(other.unreaped_, false);
        exit_code_ = other.exit_code_;
        stdout_ = std::move(other.stdout_);
        stderr_ = std::move(other.stderr_);
#ifdef _WIN32
        process_ = std::exchange(other.process_, nullptr);
#endif
    }
    return *this;
}

ChildProcess::~ChildProcess() { kill_and_reap(); }

void ChildProcess::kill_and_reap() {
    if (!unreaped_) return;
    kill_child(id_);
    (void)wait();
}

std::expected<void, std::string> launch_detached(const std::filesystem::path& program,
                                                 const std::vector<std::string>& args) {
    // With all streams on the null device there is no pipe that could fill up while the thread
    // only waits.
    auto child = spawn_child(program, args, {ChildInput::Null, ChildOutput::Null, ChildOutput::Null},
                             ChildLifetime::Independent);
    if (!child) return std::unexpected(child.error());
    try {
        // The lambda is mutable because wait() changes the ChildProcess it owns.
        std::thread([reaped = std::move(*child)]() mutable { (void)reaped.wait(); }).detach();
    } catch (const std::system_error& error) {
        // The child went down with the thread's state; nothing keeps running.
        return std::unexpected(std::string("cannot start a thread to wait for the program: ") + error.what());
    }
    return {};
}

}  // namespace vantrel
