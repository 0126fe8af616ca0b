// vantrel-cli check-update, run as the built program against a loopback
// HTTPS server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/json_output.h"
#include "cli/usage_text.h"
#include "support/cli_program.h"
#include "support/https_test_server.h"
#include "support/scoped_env.h"
#include "support/temp_home.h"
#include "text_file.h"

namespace vantrel {
namespace {

using test::body_route;
using test::HttpsTestServer;
using test::ScopedEnvVar;

// Serves as the path in the manifest, the route the package is fetched from and the file name in
// the updates folder, so the three agree.
const std::string NAME = "vantrel_2.1.0_amd64.deb";
const std::string CONTENT = "a Debian package, in spirit";

// The digest defaults to the one that matches CONTENT. Tests pass another to get a manifest that
// is malformed or that does not fit the package.
std::string manifest(const std::string& version, const std::string& digest = test::sha512_base64(CONTENT)) {
    return "version: " + version + "\npath: " + NAME + "\nsha512: " + digest + "\n";
}

// Members are built in order of declaration, and trust and url read from server, so server has to
// stay above them. Each test gets its own home folder and server, so neither requests nor
// downloads carry over.
class CheckUpdateCommandTest : public testing::Test {
protected:
    test::TempHome home;
    HttpsTestServer server;
    ScopedEnvVar trust{"VANTREL_CA_FILE", server.ca_file().string()};
    ScopedEnvVar url{"VANTREL_UPDATE_URL", server.base_url()};

    std::filesystem::path installer() const { return home / ".local/share/Vantrel/updates" / NAME; }

    // Runs the command and returns its JSON, checking the exit status and
    // that the keys come in their documented order.
    Json run(const std::vector<std::string>& args, int exit_code) {
        const test::CliRun run = test::run_cli_program(args);
        // A wrong exit status does not stop the helper: the JSON is still parsed, and the output
        // is shown with the failure.
        EXPECT_EQ(run.exit_code, exit_code) << run.out << run.err;
        Json json = Json::parse(run.out);
        std::vector<std::string> keys;
        for (const auto& [key, value] : json.items()) keys.push_back(key);
        // All four keys are expected in every report, whatever the outcome; those that do not
        // apply are null, not left out.
        EXPECT_EQ(keys, (std::vector<std::string>{"status", "version", "installer", "error"}));
        return json;
    }
};

// The last three parameters are Json, so a caller can pass either a string or nullptr for a null
// value.
Json report(const char* status, Json version, Json installer, Json error) {
    return {{"status", status}, {"version", version}, {"installer", installer}, {"error", error}};
}

TEST_F(CheckUpdateCommandTest, ReportsAvailableAndUpToDate) {
    server.route("/latest-linux.yml", body_route(manifest("v2.1.0")));
    // The version is reported as the manifest spells it, with its leading "v".
    EXPECT_EQ(run({"check-update"}, 0), report("available", "v2.1.0", nullptr, nullptr));
    EXPECT_FALSE(std::filesystem::exists(installer()));

    server.route("/latest-linux.yml", body_route(manifest("2.0.0")));
    EXPECT_EQ(run({"check-update"}, 0), report("up_to_date", nullptr, nullptr, nullptr));
    // Nothing newer: --download has nothing to fetch.
    EXPECT_EQ(run({"check-update", "--download"}, 0), report("up_to_date", nullptr, nullptr, nullptr));
    // Three runs, one manifest request each: the run with --download asked for nothing more.
    EXPECT_EQ(server.requests().size(), 3u);
}

TEST_F(CheckUpdateCommandTest, DownloadLeavesTheVerifiedInstallerInTheUpdatesFolder) {
    server.route("/latest-linux.yml", body_route(manifest("2.1.0")));
    server.route("/" + NAME, body_route(CONTENT));
    EXPECT_EQ(run({"check-update", "--download"}, 0), report("ready", "2.1.0", installer().string(), nullptr));
    EXPECT_EQ(read_text_file(installer()).value(), CONTENT);
}

TEST_F(CheckUpdateCommandTest, FailuresGiveTheWindowsTextAndExitStatusOne) {
    // Only the manifest answers with an error, so there is no version to report yet.
    server.route("/latest-linux.yml", {{"status", 404}});
    EXPECT_EQ(run({"check-update"}, 1),
              report("failed", nullptr, nullptr,
                     "Could not reach update server: The requested URL returned error: 404"));

    // A checksum that is not a SHA-512 digest gets the same message as an absent one. The manifest
    // is rejected as a whole, so its version stays null.
    server.route("/latest-linux.yml", body_route(manifest("2.1.0", "not-a-digest")));
    EXPECT_EQ(run({"check-update"}, 1),
              report("failed", nullptr, nullptr,
                     "Update manifest is missing version, installer filename, or SHA-512 checksum."));

    // Here the digest is well formed but belongs to other content. The manifest passes, and the
    // mismatch shows only after the download, which is why the version is reported this time.
    server.route("/latest-linux.yml", body_route(manifest("2.1.0", test::sha512_base64("another file"))));
    server.route("/" + NAME, body_route(CONTENT));
    EXPECT_EQ(run({"check-update", "--download"}, 1),
              report("failed", "2.1.0", nullptr,
                     "Downloaded update failed SHA-512 security verification and was deleted."));
    EXPECT_FALSE(std::filesystem::exists(installer()));
}

TEST_F(CheckUpdateCommandTest, UntrustedServerAndPlainHttpAreRefused) {
    {
        // Lives only in this block, so that the plain HTTP run below does not fail for want of a
        // trusted certificate.
        ScopedEnvVar no_trust("VANTREL_CA_FILE", std::nullopt);
        const Json json = run({"check-update"}, 1);
        EXPECT_TRUE(json["error"].get<std::string>().starts_with("Could not reach update server: SSL certificate"))
            << json["error"];
    }
    server.route("/latest-linux.yml", body_route(manifest("2.1.0")));
    // The manifest route is valid, so the URL's scheme is the only thing left to refuse.
    ScopedEnvVar plain("VANTREL_UPDATE_URL", server.plain_base_url());
    const Json json = run({"check-update"}, 1);
    EXPECT_TRUE(json["error"].get<std::string>().starts_with("Could not reach update server: only HTTPS"))
        << json["error"];
    // Covers both runs: the first ended at the certificate, the second before anything was asked
    // of the server.
    EXPECT_TRUE(server.requests().empty());
}

struct ParseCase {
    std::vector<std::string> args;
    std::optional<CheckUpdateCommand> command;  // none: a usage error
};

TEST(CheckUpdateOptions, AcceptOnlyDownload) {
    // The pairs differ in one detail each. After "--" the word --download is a plain argument, and
    // the command takes none; --download is a switch and refuses a value; --json is refused too,
    // though the command's output is JSON.
    for (const ParseCase& c : {ParseCase{{"check-update"}, CheckUpdateCommand{false}},
                               ParseCase{{"check-update", "--download"}, CheckUpdateCommand{true}},
                               ParseCase{{"check-update", "--", "--download"}, std::nullopt},
                               ParseCase{{"check-update", "--download=yes"}, std::nullopt},
                               ParseCase{{"check-update", "--json"}, std::nullopt},
                               ParseCase{{"check-update", "latest.yml"}, std::nullopt}}) {
        const auto parsed = parse_command_line(c.args);
        if (c.command) {
            ASSERT_TRUE(parsed) << parsed.error();
            EXPECT_EQ(*parsed, CliCommand(*c.command));
        } else {
            EXPECT_FALSE(parsed) << c.args.back();
        }
    }
    EXPECT_NE(usage_text().find("vantrel-cli check-update [--download]"), std::string::npos);

    // The same kind of mistake through the built program: usage errors exit with 2, apart from the
    // 1 of a failed check.
    const test::CliRun wrong = test::run_cli_program({"check-update", "--now"});
    EXPECT_EQ(wrong.exit_code, 2);
    EXPECT_NE(wrong.err.find("unknown option \"--now\" for check-update"), std::string::npos) << wrong.err;
}

}  // namespace
}  // namespace vantrel
