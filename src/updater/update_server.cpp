#include "updater/update_server.h"

#include "platform/https_client.h"
#include "server_base_url.h"

namespace vantrel {

std::string update_base_url() { return server_base_url("VANTREL_UPDATE_URL", "https://updates.vantrel.app"); }

std::string update_server_host() { return url_host(update_base_url()); }

}  // namespace vantrel
