// The flag that asks running work to stop: set once, never set back, shared
// between the thread that cancels and every thread of the work.
#pragma once

#include <atomic>
#include <memory>

namespace vantrel {

using CancelFlag = std::shared_ptr<std::atomic<bool>>;

inline CancelFlag make_cancel_flag() { return std::make_shared<std::atomic<bool>>(false); }

// A missing flag never asks to stop.
inline bool cancel_requested(const CancelFlag& flag) { return flag && flag->load(); }

}  // namespace vantrel
