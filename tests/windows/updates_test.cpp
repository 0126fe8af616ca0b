// How updates reach Windows: the manifest latest.yml names an ".exe"
// installer, which vantrel-cli.exe check-update --download fetches through
// WinHTTP and checks with BCrypt's SHA-512.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/json_output.h"
#include "platform/known_folders.h"
#include "platform/update_installer.h"
#include "support/cli_program.h"
#include "support/https_test_server.h"
#include "support/scoped_env.h"
#include "text_file.h"
#include "updater/installer_name.h"
#include "utf8_text.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using test::body_route;

// Each test downloads an installer of its own name: the tests run side by
// side in one wine prefix, so they share its user's updates folder.
const std::string NAME = "Vantrel-Setup-2.1.0.exe";
const std::string REFUSED_NAME = "Vantrel-Setup-2.1.1.exe";
const std::string CONTENT = "MZ: a Windows installer, in spirit";
// CONTENT's SHA-512, from the openssl program.
const std::string CONTENT_SHA512 =
    "36wBrCQoE6f6s2bI0zpch2+CcQwJoRQmjUrkoc7sJGiFHFwqntV8Man/k/loiEoiQJr291bmsIuMLZckeVM7sw==";

// The version line is 2.1.0 for every manifest, whatever version the installer's name carries, so
// the tests vary only the name and the digest.
std::string manifest(const std::string& installer, const std::string& digest) {
    return "version: 2.1.0\npath: " + installer + "\nsha512: " + digest + "\n";
}

TEST(WindowsUpdateNames, ManifestIsLatestYmlAndInstallersEndInExe) {
    EXPECT_EQ(update_manifest_name(), "latest.yml");
    EXPECT_EQ(installer_extension(), ".exe");
    // The table pins the rules down one by one: the extension matches in any letter case, only the
    // last extension counts ("setup.exe.txt" fails), and a backslash, a drive colon or a space is
    // refused even before a proper ".exe".
    for (const auto& [name, safe] : std::vector<std::pair<std::string, bool>>{
             {NAME, true},
             {"SETUP.EXE", true},
             {"vantrel_2.1.0_amd64.deb", false},  // the Linux installer kind
             {"setup.msi", false},
             {"setup.exe.txt", false},
             {"..\\setup.exe", false},
             {"sub\\setup.exe", false},
             {"C:setup.exe", false},
             {"setup .exe", false}}) {
        EXPECT_EQ(is_safe_installer_name(name), safe) << name;
    }
}

class WindowsCheckUpdate : public testing::Test {
protected:
    // The server must stay the first member: the two variables below are built from its CA file
    // and its address.
    test::HttpsTestServer server;
    test::ScopedEnvVar trust{"VANTREL_CA_FILE", path_to_utf8(server.ca_file())};
    test::ScopedEnvVar url{"VANTREL_UPDATE_URL", server.base_url()};
    // The wine prefix is this test run's own, so its user's folders are too.
    const fs::path updates = local_app_data_folder().value() / "Vantrel" / "updates";

    // This body runs before the members are destroyed, so `updates` is still valid. The error_code
    // overload makes removing a file that isn't there harmless, and a test leaves at most one of
    // the two.
    ~WindowsCheckUpdate() override {
        std::error_code ignored;
        fs::remove(updates / NAME, ignored);
        fs::remove(updates / REFUSED_NAME, ignored);
    }

    // A wrong exit code doesn't stop the test, so the output is parsed either way. Only standard
    // output is parsed; standard error just joins the failure message.
    Json run(const std::vector<std::string>& args, int exit_code) {
        const test::CliRun run = test::run_cli_program(args);
        EXPECT_EQ(run.exit_code, exit_code) << run.out << run.err;
        return Json::parse(run.out);
    }
};

TEST_F(WindowsCheckUpdate, DownloadLeavesTheVerifiedExeInTheLocalUpdatesFolder) {
    server.route("/latest.yml", body_route(manifest(NAME, CONTENT_SHA512)));
    server.route("/" + NAME, body_route(CONTENT));
    const Json ready = run({"check-update", "--download"}, 0);
    EXPECT_EQ(ready["status"], "ready") << ready;
    EXPECT_EQ(ready["installer"], path_to_utf8(updates / NAME));
    EXPECT_EQ(read_text_file(updates / NAME).value(), CONTENT);
    const auto requests = server.requests();
    // This has to be an ASSERT, as the lines below index both entries.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, "/latest.yml");
    EXPECT_EQ(requests[1].path, "/" + NAME);
}

TEST_F(WindowsCheckUpdate, RefusesAWrongDigestALinuxPackageAndAnUntrustedServer) {
    // The digest is well formed, 64 bytes in base64 like a real SHA-512, so the manifest is
    // accepted and the refusal can come only after the download, when the digests are compared.
    server.route("/latest.yml", body_route(manifest(REFUSED_NAME, test::base64_text(std::string(64, 'x')))));
    server.route("/" + REFUSED_NAME, body_route(CONTENT));
    EXPECT_EQ(run({"check-update", "--download"}, 1)["error"],
              "Downloaded update failed SHA-512 security verification and was deleted.");
    EXPECT_FALSE(fs::exists(updates / REFUSED_NAME));

    // The digest is the right one this time, which leaves the Linux file name as the only reason
    // to refuse. No --download is needed, since the manifest itself is turned down.
    server.route("/latest.yml", body_route(manifest("vantrel_2.1.0_amd64.deb", CONTENT_SHA512)));
    EXPECT_EQ(run({"check-update"}, 1)["error"],
              "Update manifest is missing version, installer filename, or SHA-512 checksum.");

    // The update address still points at the test server, but without its CA file the certificate
    // can't be verified.
    test::ScopedEnvVar no_trust("VANTREL_CA_FILE", std::nullopt);
    const Json refused = run({"check-update"}, 1);
    EXPECT_TRUE(refused["error"].get<std::string>().starts_with("Could not reach update server: no secure connection"))
        << refused;
    // The first run asked for the manifest and the installer, the second for the manifest alone: 2
    // + 1 = 3. The third fails in the TLS handshake, before any HTTP request.
    EXPECT_EQ(server.requests().size(), 3u) << "the untrusted server is sent no request";
}

}  // namespace
}  // namespace vantrel
