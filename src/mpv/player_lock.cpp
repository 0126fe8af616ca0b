#include "mpv/player_lock.h"

#include <exception>

namespace vantrel {

PlayerLock::Held::Held(PlayerLock& lock) : lock_(lock), exceptions_at_entry_(std::uncaught_exceptions()) {
    lock_.mutex_.lock();
    usable_ = !lock_.poisoned_;
}

PlayerLock::Held::~Held() {
    // Leaving by an exception: whatever the holder was changing may be half done.
    if (std::uncaught_exceptions() > exceptions_at_entry_) lock_.poisoned_ = true;
    lock_.mutex_.unlock();
}

}  // namespace vantrel
