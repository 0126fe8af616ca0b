#include "support/offline_servers.h"

namespace vantrel::test {

namespace {

// Port 1 on loopback: no service listens there, so a connection is refused
// at once.
constexpr const char* NOWHERE = "https://127.0.0.1:1";

}  // namespace

OfflineServers::OfflineServers() : update_url_("VANTREL_UPDATE_URL", NOWHERE), report_url_("VANTREL_REPORT_URL", NOWHERE) {}

}  // namespace vantrel::test
