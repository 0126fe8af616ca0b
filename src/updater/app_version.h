// The running program's version, as the build names it.
#pragma once

#include <string_view>

namespace vantrel {

inline constexpr std::string_view APP_VERSION = VANTREL_VERSION;

}  // namespace vantrel
