// The text of "vantrel-cli --help".
#pragma once

#include <string>

namespace vantrel {

// Commands, options, JSON output, exit statuses, every setting with the values
// it takes, the control groups and the hardware encoder names.
std::string usage_text();

}  // namespace vantrel
