// The exit statuses of vantrel-cli.
#pragma once

namespace vantrel {

inline constexpr int EXIT_ALL_DONE = 0;
inline constexpr int EXIT_JOB_FAILED = 1;
inline constexpr int EXIT_UPDATE_FAILED = 1;  // check-update
inline constexpr int EXIT_USAGE_ERROR = 2;
inline constexpr int EXIT_VALIDATION_ERRORS = 3;
inline constexpr int EXIT_CANCELLED = 130;  // as a shell reports a Ctrl-C

}  // namespace vantrel
