// The children started by spawn_child and not reaped yet. Reaping and killing
// by id both run under one lock: once a child is reaped its id leaves the set
// in the same step, so a later kill can never reach a process that the system
// gave the same id.
#pragma once

#include <functional>

#include "platform/child_process.h"

namespace vantrel {

void remember_live_child(ProcessId id);

// Runs `reap` under the lock, then forgets the id.
void reap_live_child(ProcessId id, const std::function<void()>& reap);

// Runs `kill` under the lock, only when `id` is a live child.
void kill_live_child(ProcessId id, const std::function<void()>& kill);

}  // namespace vantrel
