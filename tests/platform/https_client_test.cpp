/*
 * Sends real requests to a local HTTPS server and checks both what the caller gets back and what
 * the server recorded. The fixture starts the server and names its authority in VANTREL_CA_FILE,
 * so certificate checks can pass; the trust tests leave the fixture out because they vary that
 * variable themselves. Failures are table rows that set up routes, return an address and name the
 * expected stage and a piece of the message. The streaming tests log handler calls, because their
 * order and number matter as much as the bytes.
 */
#include "platform/https_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include <fmt/format.h>

#include "support/https_test_server.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace vantrel {
namespace {

using test::body_route;
using test::HttpsTestServer;
using test::ScopedEnvVar;
using namespace std::chrono_literals;

class HttpsClientTest : public testing::Test {
protected:
    // Has to be declared before trust, whose initialiser asks it for the authority file. Members
    // are built in declaration order and destroyed in reverse, so the server also outlives the
    // variable.
    HttpsTestServer server;
    ScopedEnvVar trust{"VANTREL_CA_FILE", server.ca_file().string()};

    std::string url(const std::string& path) const { return server.base_url() + path; }
};

TEST_F(HttpsClientTest, GetReturnsTheBodyAndPostSendsItsBodyWithTheContentType) {
    server.route("/manifest", body_route("version: 2.1.0\n"));
    const auto body = https_get(url("/manifest"), 5s, 1024);
    ASSERT_TRUE(body) << body.error().message;
    EXPECT_EQ(*body, "version: 2.1.0\n");

    server.route("/usage", body_route("counted"));
    const auto posted = https_post(url("/usage"), "application/json; charset=utf-8", R"({"a":1})", 5s);
    ASSERT_TRUE(posted) << posted.error().message;
    // One list holds the requests of both calls in order of arrival: the GET is at index 0 and the
    // POST at index 1.
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(requests[1].path, "/usage");
    EXPECT_EQ(requests[1].content_type, "application/json; charset=utf-8");
    EXPECT_EQ(requests[1].body, R"({"a":1})");
}

TEST_F(HttpsClientTest, BodyLimitIsInclusive) {
    // The body is 100 bytes long, so a limit of 100 just fits and a limit of 99 is one byte short.
    server.route("/hundred", {{"repeat", {{"byte", "y"}, {"count", 100}}}});
    EXPECT_TRUE(https_get(url("/hundred"), 5s, 100));
    const auto over = https_get(url("/hundred"), 5s, 99);
    ASSERT_FALSE(over);
    // Going over the limit is reported with the Handler stage, the same one a caller's own refusal
    // gets, and not with Body.
    EXPECT_EQ(over.error().stage, HttpsFailureStage::Handler);
}

// Redirect chains /hop0 -> /hop1 -> ... -> /hop{n} which answers "arrived".
void route_redirect_chain(HttpsTestServer& server, int hops) {
    // With hops = 10 the loop adds /hop0 to /hop9, which makes ten redirects; the route after the
    // loop adds /hop10, which ends the chain.
    for (int i = 0; i < hops; ++i) {
        server.route(fmt::format("/hop{}", i), {{"status", 302}, {"location", fmt::format("/hop{}", i + 1)}});
    }
    server.route(fmt::format("/hop{}", hops), body_route("arrived"));
}

TEST_F(HttpsClientTest, FollowsUpToTenRedirects) {
    // Ten is the largest number that still succeeds. The row eleven_redirects below holds the
    // other side of the limit.
    route_redirect_chain(server, 10);
    const auto body = https_get(url("/hop0"), 30s, 1024);
    ASSERT_TRUE(body) << body.error().message;
    EXPECT_EQ(*body, "arrived");
}

// One request that must fail. The rows are created before a test's server exists, so the address
// cannot be stored in them and comes from a function run inside the test.
struct FailureCase {
    const char* label;
    std::function<std::string(HttpsTestServer&)> prepare;  // returns the address to GET
    HttpsFailureStage stage;
    // Searched for as a substring, so the text around it may change without breaking the row.
    std::string message_part;
    // Long enough for every hop's handshake on a slow, sanitised or emulated
    // build; the stalling cases keep it short to show the limit holds.
    std::chrono::seconds time_limit = 30s;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the label when a row
// fails; without it the struct would be printed as raw bytes.
void PrintTo(const FailureCase& failure, std::ostream* out) { *out << failure.label; }

class HttpsFailures : public HttpsClientTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(HttpsFailures, ReportTheStageAndTheClientsText) {
    const FailureCase& failure = GetParam();
    const std::string address = failure.prepare(server);
    // A steady clock, because a change of the system time during a request would spoil the
    // measured span.
    const auto started = std::chrono::steady_clock::now();
    // The limit of 1 MiB is far above the bodies in the table, the longest of which is 1000 bytes,
    // so the size limit cannot be what fails a row.
    const auto body = https_get(address, failure.time_limit, 1 << 20);
    const auto elapsed = std::chrono::steady_clock::now() - started;
    ASSERT_FALSE(body);
    EXPECT_EQ(body.error().stage, failure.stage) << body.error().message;
    EXPECT_NE(body.error().message.find(failure.message_part), std::string::npos) << body.error().message;
    // The time limit covers the whole request, however the server stalls:
    // the run ends well before the server's stall would have.
    EXPECT_LT(elapsed, failure.time_limit + 10s);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HttpsFailures,
    testing::Values(
        FailureCase{"status_404",
                    [](HttpsTestServer& s) {
                        // The error status alone makes the request fail, although a body comes
                        // with it; the number has to appear in the message.
                        s.route("/gone", {{"status", 404}, {"body", "no"}});
                        return s.base_url() + "/gone";
                    },
                    HttpsFailureStage::Request, "404"},
        FailureCase{"status_500",
                    [](HttpsTestServer& s) {
                        s.route("/broken", {{"status", 500}, {"body", "no"}});
                        return s.base_url() + "/broken";
                    },
                    HttpsFailureStage::Request, "500"},
        FailureCase{"stalls_before_answering",
                    [](HttpsTestServer& s) {
                        // The stall lasts 30 s against a time limit of 2 s. The test allows 2 + 10
                        // = 12 s, so a client that waited for the answer would fail it.
                        s.route("/slow", {{"stall_before", 30}, {"body", "late"}});
                        return s.base_url() + "/slow";
                    },
                    HttpsFailureStage::Request, "timed out", 2s},
        FailureCase{"stalls_inside_the_body",
                    [](HttpsTestServer& s) {
                        // Here the response has already begun when the server goes quiet. The text
                        // is the same as in the row before, but the stage must now be Body.
                        s.route("/half", {{"repeat", {{"byte", "z"}, {"count", 1000}}}, {"stall_after", 10}});
                        return s.base_url() + "/half";
                    },
                    HttpsFailureStage::Body, "timed out", 2s},
        FailureCase{"connection_cut_inside_the_body",
                    [](HttpsTestServer& s) {
                        // The connection closes after 10 of the 1000 announced bytes, which leaves
                        // the 990 that the message has to mention.
                        s.route("/cut", {{"repeat", {{"byte", "z"}, {"count", 1000}}}, {"close_after", 10}});
                        return s.base_url() + "/cut";
                    },
                    HttpsFailureStage::Body, "990 bytes remaining"},
        FailureCase{"plain_http_address",
                    [](HttpsTestServer& s) {
                        // The path does have an answer on the plain address, so the row cannot
                        // pass merely because nothing was found there.
                        s.route("/a", body_route("never"));
                        return s.plain_base_url() + "/a";
                    },
                    HttpsFailureStage::Request, "only HTTPS"},
        FailureCase{"redirect_to_plain_http",
                    [](HttpsTestServer& s) {
                        s.route("/a", body_route("never"));
                        // The first request is proper HTTPS and just the redirect target is plain,
                        // so the rule must hold for followed addresses as well as for the one the
                        // caller gave.
                        s.route("/down", {{"status", 302}, {"location", s.plain_base_url() + "/a"}});
                        return s.base_url() + "/down";
                    },
                    HttpsFailureStage::Request, "only HTTPS"},
        FailureCase{"eleven_redirects",
                    [](HttpsTestServer& s) {
                        // Eleven redirects, one more than FollowsUpToTenRedirects accepts.
                        route_redirect_chain(s, 11);
                        return s.base_url() + "/hop0";
                    },
                    HttpsFailureStage::Request, "redirects"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.label); });

TEST_F(HttpsClientTest, RedirectToPlainHttpIsNeverFollowed) {
    server.route("/a", body_route("never"));
    server.route("/down", {{"status", 301}, {"location", server.plain_base_url() + "/a"}});
    // A failed result does not show that nothing was sent, so the server's record is checked after
    // both calls.
    ASSERT_FALSE(https_get(url("/down"), 5s, 1024));
    ASSERT_FALSE(https_get(server.plain_base_url() + "/a", 5s, 1024));
    // The plain listener would have recorded GET /a.
    const auto requests = server.requests();
    // The single entry is the HTTPS request for /down. Neither the redirect nor the direct plain
    // address led to a request.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/down");
}

TEST_F(HttpsClientTest, StreamedBodyArrivesInPiecesOfAtMost64KiBAfterTheResponseBegins) {
    constexpr int SIZE = 300'000;
    server.route("/big", {{"repeat", {{"byte", "x"}, {"count", SIZE}}}});
    // Both handlers write to this one list, so that the order between them can be checked and not
    // just their counts.
    std::vector<std::string> calls;
    std::string body;
    HttpsBodyHandlers handlers;
    handlers.on_response = [&](std::optional<std::string_view> length) -> std::expected<void, std::string> {
        calls.push_back(fmt::format("response {}", length.value_or("none")));
        return {};
    };
    handlers.on_body = [&](std::span<const char> bytes) -> std::expected<void, std::string> {
        // EXPECT rather than ASSERT: the ASSERT macros return without a value, which does not
        // compile in a lambda that returns std::expected.
        EXPECT_LE(bytes.size(), 65'536u);
        calls.push_back("body");
        body.append(bytes.data(), bytes.size());
        return {};
    };
    ASSERT_TRUE(https_get_streamed(url("/big"), 10s, handlers));
    EXPECT_EQ(body, std::string(SIZE, 'x'));
    // Four full pieces hold 4 x 65,536 = 262,144 bytes, short of 300,000, so a fifth is needed;
    // the call of on_response makes six.
    ASSERT_GE(calls.size(), 6u);  // 300,000 bytes need at least five pieces
    EXPECT_EQ(calls.front(), "response 300000");
    // The line above shows that the response call came first, and this one that it was not
    // repeated between the pieces.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "response 300000"), 1);
}

TEST_F(HttpsClientTest, ResponseWithoutContentLengthOrBodyStillBegins) {
    server.route("/unsized", {{"body", "abc"}, {"content_length", "omit"}});
    // With no body bytes there is no first piece to wait for, yet on_response must still be called
    // once. Its length is then "0", which is different from the "none" of an answer without the
    // header.
    server.route("/empty", {{"body", ""}});
    for (const auto& [path, expected_length, expected_body] :
         {std::tuple{"/unsized", std::string("none"), std::string("abc")},
          std::tuple{"/empty", std::string("0"), std::string()}}) {
        int responses = 0;
        std::string length;
        std::string body;
        HttpsBodyHandlers handlers;
        handlers.on_response = [&](std::optional<std::string_view> value) -> std::expected<void, std::string> {
            ++responses;
            // Copied into a string, because the value is compared after the call that lent the
            // view has ended.
            length = value.value_or("none");
            return {};
        };
        handlers.on_body = [&](std::span<const char> bytes) -> std::expected<void, std::string> {
            body.append(bytes.data(), bytes.size());
            return {};
        };
        ASSERT_TRUE(https_get_streamed(url(path), 5s, handlers)) << path;
        EXPECT_EQ(responses, 1) << path;
        EXPECT_EQ(length, expected_length) << path;
        EXPECT_EQ(body, expected_body) << path;
    }
}

TEST_F(HttpsClientTest, HandlerErrorEndsTheTransferWithItsOwnText) {
    server.route("/file", body_route("content"));
    bool body_seen = false;
    HttpsBodyHandlers handlers;
    handlers.on_response = [](std::optional<std::string_view>) -> std::expected<void, std::string> {
        // Refusing in on_response has to end the transfer before on_body sees a byte, which
        // body_seen checks below.
        return std::unexpected(std::string("no room for it"));
    };
    handlers.on_body = [&](std::span<const char>) -> std::expected<void, std::string> {
        body_seen = true;
        return {};
    };
    const auto result = https_get_streamed(url("/file"), 5s, handlers);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().stage, HttpsFailureStage::Handler);
    // Compared as a whole and not searched for: the handler's text must reach the caller with
    // nothing added around it.
    EXPECT_EQ(result.error().message, "no room for it");
    EXPECT_FALSE(body_seen);
}

// Server, route and address stay the same through the three steps and just the variable changes.
// The braces end one setting before the next begins.
TEST(HttpsClientTrust, ServerIsRefusedUnlessItsAuthorityIsTrusted) {
    HttpsTestServer server;
    server.route("/a", body_route("secret"));
    {
        ScopedEnvVar no_extra("VANTREL_CA_FILE", std::nullopt);
        const auto body = https_get(server.base_url() + "/a", 5s, 1024);
        ASSERT_FALSE(body);
        EXPECT_EQ(body.error().stage, HttpsFailureStage::Request);
        EXPECT_NE(body.error().message.find("certificate"), std::string::npos) << body.error().message;
    }
    {
        test::TempDir dir;
        test::write_file(dir / "not-a-certificate.pem", "garbage");
        // A file that cannot be read as a certificate must be reported under the variable's name.
        // If it were skipped quietly, the user would see a plain certificate failure and not learn
        // the cause.
        ScopedEnvVar bad_extra("VANTREL_CA_FILE", (dir / "not-a-certificate.pem").string());
        const auto body = https_get(server.base_url() + "/a", 5s, 1024);
        ASSERT_FALSE(body);
        EXPECT_NE(body.error().message.find("VANTREL_CA_FILE"), std::string::npos) << body.error().message;
    }
    // The success at the end shows that the two refusals came from the authority setting and not
    // from a server that did not work.
    ScopedEnvVar extra("VANTREL_CA_FILE", server.ca_file().string());
    EXPECT_TRUE(https_get(server.base_url() + "/a", 5s, 1024));
}

TEST(HttpsClientTrust, CertificateForAnotherHostIsRefused) {
    HttpsTestServer server(test::CertifiedHost::Elsewhere);
    server.route("/a", body_route("secret"));
    // The server's authority is accepted here, so the host name in the certificate is the one
    // thing left to refuse.
    ScopedEnvVar extra("VANTREL_CA_FILE", server.ca_file().string());
    const auto body = https_get(server.base_url() + "/a", 5s, 1024);
    ASSERT_FALSE(body);
    EXPECT_EQ(body.error().stage, HttpsFailureStage::Request);
    // The refusal comes during the handshake, before the request itself is sent, so the server has
    // nothing to record.
    EXPECT_TRUE(server.requests().empty());
}

TEST(UrlHost, IsTheHostPartOfTheAddress) {
    EXPECT_EQ(url_host("https://updates.example.org"), "updates.example.org");
    EXPECT_EQ(url_host("https://updates.example.org:8443/x/y"), "updates.example.org");
    // The user name before the @ and the port are both dropped from the host.
    EXPECT_EQ(url_host("https://user@127.0.0.1:18400"), "127.0.0.1");
    // Text that cannot be taken as an address gives an empty string, not an error and not the
    // input itself.
    EXPECT_EQ(url_host("not an address"), "");
}

}  // namespace
}  // namespace vantrel
