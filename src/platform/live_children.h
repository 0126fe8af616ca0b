// The children started by spawn_child and not reaped yet. Starting, reaping
// and killing by id all run under one lock: once a child is reaped its id
// leaves the set in the same step, so a later kill can never reach a process
// that the system gave the same id; and a child started while the program
// closes is either refused or already known when its tied children are stopped.
#pragma once

#include <expected>
#include <functional>
#include <string>

#include "platform/child_process.h"

namespace vantrel {

// Runs `start` under the lock and remembers the child it started. A tied
// child is refused without running `start` once stop_tied_children has run.
std::expected<ProcessId, std::string> start_live_child(
    ChildLifetime lifetime, const std::function<std::expected<ProcessId, std::string>()>& start);

// Runs `reap` under the lock, then forgets the id.
void reap_live_child(ProcessId id, const std::function<void()>& reap);

// Runs `kill` under the lock, only when `id` is a live child.
void kill_live_child(ProcessId id, const std::function<void()>& kill);

// From now on tied children are refused; runs `kill` for each tied child
// still alive, under the lock.
void kill_tied_children(const std::function<void(ProcessId)>& kill);

}  // namespace vantrel
