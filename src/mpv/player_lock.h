// The preview player's lock. A holder that leaves by an exception may have
// left the player half-changed, so the lock then refuses every later holder
// and their operations do nothing.
#pragma once

#include <mutex>

namespace vantrel {

class PlayerLock {
public:
    // Holds the lock for its lifetime; check usable() before touching the player.
    class Held {
    public:
        explicit Held(PlayerLock& lock);
        ~Held();
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;

        bool usable() const { return usable_; }

    private:
        PlayerLock& lock_;
        int exceptions_at_entry_;
        bool usable_;
    };

private:
    std::mutex mutex_;
    bool poisoned_ = false;
};

}  // namespace vantrel
