#include "platform/live_children.h"

#include <mutex>
#include <unordered_map>
#include <vector>

namespace vantrel {
namespace {

struct LiveChildren {
    // Recursive: on Windows the kill itself starts (and reaps) a child.
    std::recursive_mutex mutex;
    std::unordered_map<ProcessId, ChildLifetime> lifetimes;
    bool closing = false;
};

LiveChildren& live_children() {
    // Never destroyed: reaper threads may still use it while the program exits.
    static auto* children = new LiveChildren;
    return *children;
}

}  // namespace

std::expected<ProcessId, std::string> start_live_child(
    ChildLifetime lifetime, const std::function<std::expected<ProcessId, std::string>()>& start) {
    auto& children = live_children();
    std::lock_guard lock(children.mutex);
    if (children.closing && lifetime == ChildLifetime::TiedToProgram)
        return std::unexpected(std::string("the program is closing"));
    auto id = start();
    if (id) children.lifetimes.emplace(*id, lifetime);
    return id;
}

void reap_live_child(ProcessId id, const std::function<void()>& reap) {
    auto& children = live_children();
    std::lock_guard lock(children.mutex);
    reap();
    children.lifetimes.erase(id);
}

void kill_live_child(ProcessId id, const std::function<void()>& kill) {
    auto& children = live_children();
    std::lock_guard lock(children.mutex);
    if (children.lifetimes.contains(id)) kill();
}

void kill_tied_children(const std::function<void(ProcessId)>& kill) {
    auto& children = live_children();
    std::lock_guard lock(children.mutex);
    children.closing = true;
    // A copy: on Windows each kill starts and reaps a child of its own.
    std::vector<ProcessId> tied;
    for (const auto& [id, lifetime] : children.lifetimes)
        if (lifetime == ChildLifetime::TiedToProgram) tied.push_back(id);
    for (ProcessId id : tied) kill(id);
}

}  // namespace vantrel
