#include "platform/live_children.h"

#include <mutex>
#include <unordered_set>

namespace vantrel {
namespace {

struct LiveChildren {
    // Recursive: on Windows the kill itself starts (and reaps) a child.
    std::recursive_mutex mutex;
    std::unordered_set<ProcessId> ids;
};

LiveChildren& live_children() {
    // Never destroyed: reaper threads may still use it while the program exits.
    static auto* children = new LiveChildren;
    return *children;
}

}  // namespace

void remember_live_child(ProcessId id) {
    auto& children = live_children();
    std::lock_guard lock(children.mutex);
    children.ids.insert(id);
}

void reap_live_child(ProcessId id, const std::function<void()>& reap) {
    auto& children = live_children();
    std::lock_guard lock(children.mutex);
    reap();
    children.ids.erase(id);
}

void kill_live_child(ProcessId id, const std::function<void()>& kill) {
    auto& children = live_children();
    std::lock_guard lock(children.mutex);
    if (children.ids.contains(id)) kill();
}

}  // namespace vantrel
