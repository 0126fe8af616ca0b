// For tests that start the program without meaning to talk to its servers:
// the update and report addresses point at a loopback port where nothing
// listens, so the check at start fails at once, silently, and nothing leaves
// the machine. Programs the test starts inherit the setting.
#pragma once

#include "support/scoped_env.h"

namespace vantrel::test {

class OfflineServers {
public:
    OfflineServers();

private:
    ScopedEnvVar update_url_;
    ScopedEnvVar report_url_;
};

}  // namespace vantrel::test
