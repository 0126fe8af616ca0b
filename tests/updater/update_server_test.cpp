/*
 * Checks that the update and report addresses come from built-in HTTPS constants unless
 * environment variables replace them, and that trailing slashes are gone either way.
 */
#include "updater/update_server.h"

#include <gtest/gtest.h>

#include "privacy/reports.h"
#include "support/scoped_env.h"

namespace vantrel {
namespace {

using test::ScopedEnvVar;

TEST(ServerAddresses, AreHttpsBuildConstantsUnlessTheEnvironmentNamesOthers) {
    {
        ScopedEnvVar no_update("VANTREL_UPDATE_URL", std::nullopt);
        ScopedEnvVar empty_report("VANTREL_REPORT_URL", "");  // empty counts as unset
        EXPECT_TRUE(update_base_url().starts_with("https://")) << update_base_url();
        EXPECT_TRUE(report_base_url().starts_with("https://")) << report_base_url();
        EXPECT_FALSE(update_base_url().ends_with('/'));
        EXPECT_FALSE(report_base_url().ends_with('/'));
        EXPECT_EQ(update_server_host(), update_base_url().substr(8));
    }
    // Both trailing slashes go, but the inner path stays; the host drops port and path.
    ScopedEnvVar update("VANTREL_UPDATE_URL", "https://mirror.example.org:8443/vantrel//");
    ScopedEnvVar report("VANTREL_REPORT_URL", "https://reports.example.org/");
    EXPECT_EQ(update_base_url(), "https://mirror.example.org:8443/vantrel");
    EXPECT_EQ(update_server_host(), "mirror.example.org");
    EXPECT_EQ(report_base_url(), "https://reports.example.org");
}

}  // namespace
}  // namespace vantrel
