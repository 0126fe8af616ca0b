/*
 * Runs the update check against a loopback HTTPS server and pins what each manifest or transport
 * failure turns into. check_update_manifest yields a newer version, nothing when up to date, or an
 * error text; update_check_event then maps that outcome to the event for a manual or an automatic
 * check. The parameterised tests follow both steps for each row of their tables. The last test
 * goes through check_for_update, which does the same work on a thread and posts its event to a
 * channel. The fixture points the client at the server's own certificate authority through an
 * environment variable.
 */
#include "updater/update_check.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "support/https_test_server.h"
#include "support/scoped_env.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;
using test::body_route;
using test::HttpsTestServer;
using test::ScopedEnvVar;

// A SHA-512 digest is 64 bytes long, which base64 writes as 88 characters ending in "==". The
// manifests need a digest of that form to be accepted.
const std::string DIGEST = test::base64_text(std::string(64, '\x11'));
const std::string OTHER_DIGEST = test::base64_text(std::string(64, '\x22'));
const std::string MISSING = "Update manifest is missing version, installer filename, or SHA-512 checksum.";
const std::string INVALID_RESPONSE = "Invalid update manifest response.";

// Values go in without quoting or escaping, so a case can pass its own quotes, an empty value or a
// bad name. Text may also be added before or after the result to repeat a key.
std::string manifest(const std::string& version, const std::string& path = "vantrel_2.1.0_amd64.deb",
                     const std::string& digest = DIGEST) {
    return "version: " + version + "\npath: " + path + "\nsha512: " + digest + "\nreleaseDate: '2025-03-01'\n";
}

class UpdateCheckTest : public testing::Test {
protected:
    // Must stay declared before trust, whose initialiser asks the server for its CA file. Members
    // are built in this order and destroyed in reverse.
    HttpsTestServer server;
    ScopedEnvVar trust{"VANTREL_CA_FILE", server.ca_file().string()};

    void serve_manifest(const std::string& text) { server.route("/latest-linux.yml", body_route(text)); }
};

// What a check finds: the newer version's text, "up to date", or a failure text.
struct Finding {
    std::optional<std::string> newer_version;
    std::optional<std::string> failure;
};

Finding find(const std::expected<std::optional<UpdateInfo>, std::string>& outcome) {
    // The error is looked at first, since the inner optional exists only when the check succeeded.
    if (!outcome) return {std::nullopt, outcome.error()};
    if (!*outcome) return {};
    return {(*outcome)->version, std::nullopt};
}

// When rejected is set, newer_version is not compared, so those rows leave it empty.
struct ManifestCase {
    const char* label;
    std::string manifest;
    std::optional<std::string> newer_version;  // none: up to date
    bool rejected = false;                     // the "missing" failure
};

// GoogleTest finds this by argument-dependent lookup and prints the label in place of the object's
// raw bytes.
void PrintTo(const ManifestCase& c, std::ostream* out) { *out << c.label; }

class ManifestOutcomes : public UpdateCheckTest, public testing::WithParamInterface<ManifestCase> {};

TEST_P(ManifestOutcomes, GiveTheNewerVersionUpToDateOrTheMissingText) {
    serve_manifest(GetParam().manifest);
    const auto outcome = check_update_manifest(server.base_url());
    const Finding found = find(outcome);
    if (GetParam().rejected) {
        EXPECT_EQ(found.failure, MISSING);
    } else {
        EXPECT_EQ(found.failure, std::nullopt);
        EXPECT_EQ(found.newer_version, GetParam().newer_version);
    }

    // A manual check shows the failure; the automatic one stays silent.
    const UpdateEvent manual = update_check_event(outcome, true);
    // The same outcome is mapped twice, so any difference between the two events comes from the
    // manual flag alone.
    const UpdateEvent automatic = update_check_event(outcome, false);
    if (GetParam().rejected) {
        ASSERT_TRUE(std::holds_alternative<UpdateFailed>(manual));
        EXPECT_EQ(std::get<UpdateFailed>(manual).error, MISSING);
        EXPECT_TRUE(std::holds_alternative<UpToDate>(automatic));
    } else if (GetParam().newer_version) {
        ASSERT_TRUE(std::holds_alternative<UpdateAvailable>(manual));
        // The first star unwraps the expected and the second the optional; the event must carry
        // the whole UpdateInfo, not just the version.
        EXPECT_EQ(std::get<UpdateAvailable>(manual).info, **outcome);
        EXPECT_TRUE(std::holds_alternative<UpdateAvailable>(automatic));
    } else {
        ASSERT_TRUE(std::holds_alternative<UpToDate>(manual));
        EXPECT_TRUE(std::get<UpToDate>(manual).manual);
        ASSERT_TRUE(std::holds_alternative<UpToDate>(automatic));
        EXPECT_FALSE(std::get<UpToDate>(automatic).manual);
    }
}

// The rows compare against a running version of 2.0.0. Parts count as numbers, so 10.0.0 is newer
// although "1" sorts before "2", and 2.0 equals 2.0.0. A leading v does not affect the comparison
// but stays in the reported text. Of repeated keys, the first sha512 wins, even an indented one,
// but the last path wins. An empty version is merely lower, while an absent one is rejected. A
// digest of 65 bytes also takes 88 base64 characters, so its decoded length has to be checked.
INSTANTIATE_TEST_SUITE_P(
    Cases, ManifestOutcomes,
    testing::Values(
        ManifestCase{"newer_patch", manifest("2.0.1"), "2.0.1"},
        ManifestCase{"newer_minor_with_v", manifest("v2.1"), "v2.1"},
        ManifestCase{"newer_major", manifest("10.0.0"), "10.0.0"},
        ManifestCase{"equal", manifest("2.0.0"), std::nullopt},
        ManifestCase{"equal_with_v", manifest("v2.0.0"), std::nullopt},
        ManifestCase{"equal_short", manifest("2.0"), std::nullopt},
        ManifestCase{"lower", manifest("1.9.9"), std::nullopt},
        ManifestCase{"empty_version_is_lower", manifest(""), std::nullopt},
        ManifestCase{"single_quoted", manifest("'2.1.0'"), "2.1.0"},
        ManifestCase{"double_quoted", manifest("\"2.1.0\""), "2.1.0"},
        ManifestCase{"first_digest_wins", manifest("2.1.0") + "sha512: not-a-digest\n", "2.1.0"},
        ManifestCase{"first_digest_wins_even_when_bad", "sha512: not-a-digest\n" + manifest("2.1.0"), std::nullopt,
                     true},
        ManifestCase{"last_path_wins", "path: ../evil.deb\n" + manifest("2.1.0"), "2.1.0"},
        ManifestCase{"last_path_wins_even_when_bad", manifest("2.1.0") + "path: ../evil.deb\n", std::nullopt, true},
        ManifestCase{"indented_digest_in_a_list",
                     "version: 2.1.0\nfiles:\n  - url: v.deb\n    sha512: " + DIGEST + "\npath: v.deb\nsha512: bad\n",
                     "2.1.0"},
        ManifestCase{"escaping_name", manifest("2.1.0", "../x.deb"), std::nullopt, true},
        ManifestCase{"name_with_a_blank", manifest("2.1.0", "setup 2.deb"), std::nullopt, true},
        ManifestCase{"windows_installer", manifest("2.1.0", "Setup-2.1.0.exe"), std::nullopt, true},
        ManifestCase{"empty_name", manifest("2.1.0", ""), std::nullopt, true},
        ManifestCase{"digest_of_63_bytes", manifest("2.1.0", "v.deb", test::base64_text(std::string(63, 'a'))),
                     std::nullopt, true},
        ManifestCase{"digest_of_65_bytes", manifest("2.1.0", "v.deb", test::base64_text(std::string(65, 'a'))),
                     std::nullopt, true},
        ManifestCase{"url_safe_digest", manifest("2.1.0", "v.deb", std::string(86, '-') + "=="), std::nullopt, true},
        ManifestCase{"no_version", "path: v.deb\nsha512: " + DIGEST + "\n", std::nullopt, true},
        ManifestCase{"not_a_manifest", "<html>maintenance</html>", std::nullopt, true}),
    [](const testing::TestParamInfo<ManifestCase>& info) { return std::string(info.param.label); });

TEST_F(UpdateCheckTest, ReleaseDateIsCarriedAsWrittenOrAbsent) {
    serve_manifest(manifest("2.1.0"));
    auto outcome = check_update_manifest(server.base_url());
    ASSERT_TRUE(outcome && *outcome);
    // The manifest holds the date in single quotes; "as written" means the text between them, with
    // no parsing into a date.
    EXPECT_EQ(**outcome, (UpdateInfo{"2.1.0", "vantrel_2.1.0_amd64.deb", DIGEST, "2025-03-01"}));

    serve_manifest("version: 2.1.0\npath: v.deb\nsha512: " + DIGEST + "\n");
    outcome = check_update_manifest(server.base_url());
    ASSERT_TRUE(outcome && *outcome);
    EXPECT_EQ((*outcome)->release_date, std::nullopt);
}

TEST_F(UpdateCheckTest, ReadsTheLinuxManifestOnly) {
    // A manifest for a newer version is on offer here, but under the name that the Linux check
    // does not ask for.
    server.route("/latest.yml", body_route(manifest("2.1.0", "Setup.exe")));
    const auto outcome = check_update_manifest(server.base_url());
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error(), "Could not reach update server: The requested URL returned error: 404");
    // Exactly one request shows that the 404 leads neither to a retry nor to a fallback on
    // /latest.yml.
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].path, "/latest-linux.yml");
}

struct FailureCase {
    const char* label;
    nlohmann::json route;
    // Only the start is compared, because the transport's own wording may follow it.
    std::string failure_start;
    // Short for the stalling cases; room for 10 MiB over TLS on a slow, sanitised
    // build, so that the size limit and not the clock ends those.
    std::chrono::milliseconds time_limit = 1500ms;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.label; }

class ManifestFailures : public UpdateCheckTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(ManifestFailures, ShowTheirTextOnlyOnAManualCheck) {
    server.route("/latest-linux.yml", GetParam().route);
    const auto outcome = check_update_manifest(server.base_url(), GetParam().time_limit);
    ASSERT_FALSE(outcome);
    EXPECT_TRUE(outcome.error().starts_with(GetParam().failure_start)) << outcome.error();
    // An automatic check reports a failure as UpToDate, so the user is not disturbed by it.
    EXPECT_TRUE(std::holds_alternative<UpToDate>(update_check_event(outcome, false)));
    const UpdateEvent manual = update_check_event(outcome, true);
    ASSERT_TRUE(std::holds_alternative<UpdateFailed>(manual));
    EXPECT_EQ(std::get<UpdateFailed>(manual).error, outcome.error());
}

// A stall before the answer counts as an unreachable server, one inside the body as an invalid
// response. The size limit is inclusive: 10 * 1024 * 1024 bytes are read and fail only for lacking
// the fields, while one byte more is refused. Omitting the content length shows that the limit
// also holds when the size is not announced. The byte E9 followed by a line break is not valid
// UTF-8 and spoils the manifest even though it stands in a comment line.
INSTANTIATE_TEST_SUITE_P(
    Cases, ManifestFailures,
    testing::Values(
        FailureCase{"server_error", {{"status", 503}, {"body", "busy"}}, "Could not reach update server: "},
        FailureCase{"stalled_before_answering", {{"stall_before", 10}, {"body", "late"}},
                    "Could not reach update server: Operation timed out"},
        FailureCase{"stalled_inside_the_body", {{"body", manifest("2.1.0")}, {"stall_after", 10}}, INVALID_RESPONSE},
        FailureCase{"body_over_10_mib", {{"repeat", {{"byte", "#"}, {"count", 10 * 1024 * 1024 + 1}}}},
                    INVALID_RESPONSE, 60s},
        FailureCase{"body_over_10_mib_without_length",
                    {{"repeat", {{"byte", "#"}, {"count", 10 * 1024 * 1024 + 1}}}, {"content_length", "omit"}},
                    INVALID_RESPONSE, 60s},
        FailureCase{"not_utf8", body_route("version: 2.1.0\npath: v.deb\nsha512: " + DIGEST + "\n# caf\xE9\n"),
                    INVALID_RESPONSE},
        FailureCase{"exactly_10_mib_is_read", {{"repeat", {{"byte", "#"}, {"count", 10 * 1024 * 1024}}}}, MISSING, 60s}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.label); });

TEST_F(UpdateCheckTest, RedirectToPlainHttpIsRefused) {
    server.route("/latest-linux.yml", {{"status", 302}, {"location", server.plain_base_url() + "/plain.yml"}});
    // The redirect's target holds a good, newer manifest, so following it would make the check
    // succeed and the test fail.
    server.route("/plain.yml", body_route(manifest("2.1.0")));
    const auto outcome = check_update_manifest(server.base_url());
    ASSERT_FALSE(outcome);
    EXPECT_TRUE(outcome.error().starts_with("Could not reach update server: only HTTPS")) << outcome.error();
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST(UpdateCheckWithoutServer, NoConnectionIsAFailureToReachTheServer) {
    // A port nobody listens on: the check's own server is ended first.
    std::string base_url;
    {
        // The server lives only to the end of this block; its address is kept and used once the
        // port is closed.
        HttpsTestServer gone;
        base_url = gone.base_url();
    }
    const auto outcome = check_update_manifest(base_url, 2s);
    ASSERT_FALSE(outcome);
    EXPECT_TRUE(outcome.error().starts_with("Could not reach update server: ")) << outcome.error();
    // The text must be longer than its prefix, so that some reason follows the colon.
    EXPECT_GT(outcome.error().size(), std::string("Could not reach update server: ").size());
}

TEST_F(UpdateCheckTest, CheckThreadPostsOneMessageFromTheConfiguredServer) {
    // The configured address ends in a slash here, and the check must still arrive at
    // /latest-linux.yml.
    ScopedEnvVar server_url("VANTREL_UPDATE_URL", server.base_url() + "/");
    serve_manifest(manifest("2.1.0"));
    auto [sender, receiver] = make_channel<UpdateEvent>();
    check_for_update(sender, true);
    // Moving the sender leaves the test without one of its own. If it kept one, the channel would
    // stay open and the is_closed check below would fail.
    check_for_update(std::move(sender), false);
    for (int i = 0; i < 2; ++i) {
        const auto event = receiver.receive_for(20s);
        ASSERT_TRUE(event);
        ASSERT_TRUE(std::holds_alternative<UpdateAvailable>(*event));
        EXPECT_EQ(std::get<UpdateAvailable>(*event).info.version, "2.1.0");
    }
    // Both threads have ended and dropped their senders.
    EXPECT_FALSE(receiver.receive_for(5s));
    // An empty receive could also mean that the time ran out; this tells a closed channel from a
    // slow one.
    EXPECT_TRUE(receiver.is_closed());

    server.route("/latest-linux.yml", {{"status", 404}});
    auto [failing_sender, failing_receiver] = make_channel<UpdateEvent>();
    check_for_update(failing_sender, true);
    check_for_update(std::move(failing_sender), false);
    // The two threads may post in either order, so the events are counted instead of matched by
    // position. The manual check should give the one UpdateFailed and the automatic check the one
    // UpToDate.
    int failed = 0;
    int up_to_date = 0;
    for (int i = 0; i < 2; ++i) {
        const auto event = failing_receiver.receive_for(20s);
        ASSERT_TRUE(event);
        // holds_alternative gives a bool, which adds 1 or 0.
        failed += std::holds_alternative<UpdateFailed>(*event);
        up_to_date += std::holds_alternative<UpToDate>(*event);
    }
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(up_to_date, 1);
}

}  // namespace
}  // namespace vantrel
