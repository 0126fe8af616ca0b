// vantrel-cli.exe check-update against a loopback HTTPS server: Windows asks
// for latest.yml and takes only an installer ending in ".exe", which it keeps
// in the local application data folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/json_output.h"
#include "platform/known_folders.h"
#include "support/cli_program.h"
#include "support/https_test_server.h"
#include "support/scoped_env.h"
#include "text_file.h"
#include "utf8_text.h"

namespace vantrel {
namespace {

using test::body_route;

const std::string NAME = "Vantrel-Setup-2.1.0.exe";
// The bytes need not form a real program: these tests compare the file's contents and never start
// it.
const std::string CONTENT = "MZ a setup program, in spirit";

// The digest is computed from the content given, so a manifest made here fits its file, and a
// refusal has to come from something else, such as the name.
std::string manifest(const std::string& path, const std::string& content) {
    return "version: 2.1.0\npath: " + path + "\nsha512: " + test::sha512_base64(content) + "\n";
}

// Each test starts the real program as a child process, which takes the server's address and
// certificate authority from the environment variables set by the members below.
class CheckUpdateOnWindows : public testing::Test {
protected:
    // The download lands in the local application data folder, which outlives the test, so it is
    // removed here. The error_code overload keeps a failed removal from throwing.
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove(installer(), ignored);
    }

    std::filesystem::path installer() const {
        return local_app_data_folder().value() / "Vantrel" / "updates" / path_from_utf8(NAME);
    }

    // Uses EXPECT because GoogleTest's ASSERT macros work only in functions returning void. Output
    // that is not JSON makes the parse throw, which fails the test.
    Json run(const std::vector<std::string>& args, int exit_code) {
        const test::CliRun run = test::run_cli_program(args);
        EXPECT_EQ(run.exit_code, exit_code) << run.out << run.err;
        return Json::parse(run.out);
    }

    // Declared first because the two variables below read its CA file and address.
    test::HttpsTestServer server;
    test::ScopedEnvVar trust{"VANTREL_CA_FILE", path_to_utf8(server.ca_file())};
    test::ScopedEnvVar url{"VANTREL_UPDATE_URL", server.base_url()};
};

TEST_F(CheckUpdateOnWindows, DownloadsTheVerifiedExeNamedInLatestYml) {
    server.route("/latest.yml", body_route(manifest(NAME, CONTENT)));
    server.route("/" + NAME, body_route(CONTENT));
    const Json json = run({"check-update", "--download"}, 0);
    EXPECT_EQ(json["status"], "ready") << json;
    EXPECT_EQ(json["version"], "2.1.0");
    EXPECT_EQ(json["installer"], path_to_utf8(installer()));
    EXPECT_EQ(read_text_file(installer()).value_or(""), CONTENT);
    const auto requests = server.requests();
    // The manifest comes first and the installer second, with nothing else fetched.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, "/latest.yml");
    EXPECT_EQ(requests[1].path, "/" + NAME);
}

TEST_F(CheckUpdateOnWindows, RefusesTheLinuxManifestsAndPackages) {
    // Only the Linux manifest is there: Windows never asks for it.
    server.route("/latest-linux.yml", body_route(manifest(NAME, CONTENT)));
    EXPECT_EQ(run({"check-update"}, 1)["error"],
              "Could not reach update server: The requested URL returned error: 404");

    // The digest fits the content served, so the .deb ending is what makes this fail.
    server.route("/latest.yml", body_route(manifest("vantrel_2.1.0_amd64.deb", CONTENT)));
    server.route("/vantrel_2.1.0_amd64.deb", body_route(CONTENT));
    const Json json = run({"check-update", "--download"}, 1);
    EXPECT_EQ(json["status"], "failed");
    EXPECT_FALSE(std::filesystem::exists(local_app_data_folder().value() / "Vantrel" / "updates" /
                                         "vantrel_2.1.0_amd64.deb"));
    // The name is refused on reading the manifest, before any download starts.
    for (const auto& request : server.requests()) EXPECT_NE(request.path, "/vantrel_2.1.0_amd64.deb");
}

TEST_F(CheckUpdateOnWindows, UntrustedServerAndPlainHttpAreRefused) {
    server.route("/latest.yml", body_route(manifest(NAME, CONTENT)));
    {
        // Takes the test's certificate authority away for this block only. It is back afterwards,
        // so the next failure is due to plain HTTP alone.
        test::ScopedEnvVar no_trust("VANTREL_CA_FILE", std::nullopt);
        const std::string error = run({"check-update"}, 1)["error"];
        EXPECT_EQ(error, "Could not reach update server: the server's certificate could not be verified");
    }
    test::ScopedEnvVar plain("VANTREL_UPDATE_URL", server.plain_base_url());
    const std::string error = run({"check-update"}, 1)["error"];
    EXPECT_TRUE(error.starts_with("Could not reach update server: only HTTPS")) << error;
    // Neither attempt gets as far as an HTTP request: one ends in the TLS handshake, the other
    // before the address is contacted.
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace vantrel
