/*
 * Checks the text of crash reports, and that statistics and crash reports reach a local HTTPS
 * server only with consent. ReportServerTest directs the program to that server through
 * environment variables. CrashHookTest builds on it: a forked child installs the hook and dies of
 * a fault, while the parent keeps the server and reads what was recorded once the child is gone.
 * Consent is an argument for statistics but is read from disk for crashes, so a crash test must
 * store it before the child starts.
 */
#include "privacy/reports.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "privacy/crash_hook.h"
#include "privacy/privacy_prefs.h"
#include "support/child_processes.h"
#include "support/https_test_server.h"
#include "support/scoped_env.h"
#include "support/temp_home.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;
using test::body_route;
using test::HttpsTestServer;
using test::ScopedEnvVar;

const std::string CONTENT_TYPE = "application/json; charset=utf-8";

// Puts the body together by hand, so that key order and spacing are checked too. The arguments go
// in as they are, so a caller passes text already escaped for JSON. One piece needs the raw string
// delimiter x, because the bracket and quote after x86_64 would end a plain raw string.
std::string expected_crash_body(const std::string& error, const std::string& stack) {
    return R"({"appVersion":"vantrel-desktop-2.0.0","context":"unrecoverable internal fault in the desktop program",)"
           R"("error":")" + error + R"x(","os":"Linux (x86_64)","stack":")x" + stack + R"("})";
}

TEST(CrashReportBody, IsByteExactWithUserPathsRedacted) {
    test::TempHome home;
    // The location and the message have to be redacted before they are joined. An unquoted path
    // runs to the end of its line, so redacting the joined text would swallow "cannot open" along
    // with the location.
    EXPECT_EQ(crash_report_body({"cannot open " + (home / "My Videos" / "a b.mp4").string(), "/home/builder/src/app.cpp",
                                 12, 7}),
              expected_crash_body("<redacted-path>: cannot open <redacted-path>", "<redacted-path>"));
    // A relative source path stays readable. Redaction stops at the line break, so the second and
    // third lines keep their "at".
    EXPECT_EQ(crash_report_body({"bad \"value\"\n\tat E:\\Videos\\f.mp4\nat \\\\nas\\share\\g h.mkv", "src/x.cpp", 3, 1}),
              expected_crash_body(R"(src/x.cpp:3:1: bad \"value\"\n\tat <redacted-path>\nat <redacted-path>)",
                                  "src/x.cpp:3:1"));
}

TEST(CrashReportBody, CutsTextsAtWholeCharacters) {
    std::string message;
    // The letter takes two bytes, so 600 of them are 1200 bytes. A cut that counted bytes would
    // keep too few letters or split one in half.
    for (int i = 0; i < 600; ++i) message += "\xC3\xA9";  // é
    const auto body = nlohmann::json::parse(crash_report_body({message, "f", 1, 2}));
    std::string error = "f:1:2: ";
    // The limit is 500 characters and the prefix "f:1:2: " takes 7 of them, which leaves room for
    // 493 letters.
    for (int i = 0; i < 500 - 7; ++i) error += "\xC3\xA9";
    EXPECT_EQ(body.at("error"), error);

    const std::string long_file(5000, 'x');
    const auto long_location = nlohmann::json::parse(crash_report_body({"m", long_file, 1, 2}));
    // The stack text has a limit of its own, 4000 characters. The file name of 5000 fills it, so
    // line and column are cut away.
    EXPECT_EQ(long_location.at("stack"), std::string(4000, 'x'));
    EXPECT_EQ(long_location.at("error").get<std::string>().size(), 500u);
}

class ReportServerTest : public testing::Test {
protected:
    test::TempHome home;
    // Must stay above the two variables, whose initialisers ask it for its file and its address.
    HttpsTestServer server;
    ScopedEnvVar trust{"VANTREL_CA_FILE", server.ca_file().string()};
    ScopedEnvVar report_url{"VANTREL_REPORT_URL", server.base_url()};

    void SetUp() override {
        server.route("/usage", body_route("counted"));
        server.route("/report-error", body_route("thanks"));
    }

    static void store_consent(bool crash_reports) {
        // Statistics stay refused in the stored file, so a crash report that arrives can rest on
        // its own consent alone.
        PrivacyPrefs prefs{true, false, crash_reports, std::nullopt};
        ASSERT_TRUE(save_privacy_prefs(prefs));
    }
};

TEST_F(ReportServerTest, StatisticsReportIsSentOnlyWithConsent) {
    // The refused call goes first, so a report sent by mistake would have been started before the
    // one waited for below.
    send_statistics_report({true, false, true, 1});  // crash reports allowed, statistics not
    send_statistics_report({true, true, false, 1});
    const auto requests = server.wait_for_requests(1, 20s);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/usage");
    EXPECT_EQ(requests[0].content_type, CONTENT_TYPE);
    EXPECT_EQ(requests[0].body, R"({"includeInStats":true})");
    // The report without consent never arrives, however long one waits.
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(server.requests().size(), 1u);

    // Two finished jobs, two reports.
    send_statistics_report({true, true, false, 1});
    send_statistics_report({true, true, false, 1});
    // The list keeps growing: one report from before plus these two makes three. Equal reports
    // must not be merged into one.
    EXPECT_EQ(server.wait_for_requests(3, 20s).size(), 3u);
}

TEST_F(ReportServerTest, StatisticsReportReturnsAtOnceWhenTheServerStalls) {
    // The server answers only after five seconds.
    server.route("/usage", {{"stall_before", 5}, {"body", "late"}});
    // Taken before the call, so it already counts the threads of the test server; the count must
    // come back to this value once the sender has ended.
    const std::size_t threads = test::thread_count();
    const auto started = std::chrono::steady_clock::now();
    send_statistics_report({true, true, false, 1});
    // Half of the server's five seconds, so a call that waited for the answer could not pass.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2500ms);
    EXPECT_EQ(server.wait_for_requests(1, 20s).size(), 1u);
    // The sender ends once answered. This program must not end before it: its
    // connection would be taken for a leak.
    EXPECT_TRUE(test::wait_for_thread_count(threads, 30s)) << "the sender never ended";
}

// A fault on a thread of its own, as an exception nobody catches.
void fault_on_a_thread(const std::string& message) {
    // An exception that leaves a thread's function calls std::terminate. The join just holds the
    // caller until then and never returns.
    std::thread([message] { throw std::runtime_error(message); }).join();
}

class CrashHookTest : public ReportServerTest {
protected:
    void SetUp() override {
        // The routes are added there; without this call /report-error would have no answer
        // prepared.
        ReportServerTest::SetUp();
        // The child is a fork of this process: the server and the home folder stay this test's.
        GTEST_FLAG_SET(death_test_style, "fast");
    }

    std::vector<test::RecordedRequest> crash_reports() const {
        std::vector<test::RecordedRequest> reports;
        for (auto& request : server.requests()) {
            if (request.path == "/report-error") reports.push_back(request);
        }
        return reports;
    }
};

TEST_F(CrashHookTest, WithConsentOnDiskSendsTheReportThenTheDefaultHandlerEndsTheProgram) {
    store_consent(true);
    const std::string message = "cannot open " + (home / "clip.mp4").string();
    EXPECT_EXIT(
        {
            install_crash_hook();
            fault_on_a_thread(message);
        },
        testing::KilledBySignal(SIGABRT), "terminate called after throwing an instance of 'std::runtime_error'");
    // No waiting is needed: the hook sends before it lets the child end, and EXPECT_EXIT returns
    // after the child has ended.
    const auto reports = crash_reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].method, "POST");
    EXPECT_EQ(reports[0].content_type, CONTENT_TYPE);
    // A C++ exception does not carry the place it was thrown from, so the location is <unknown>
    // with line and column 0.
    EXPECT_EQ(reports[0].body, expected_crash_body("<unknown>:0:0: cannot open <redacted-path>", "<unknown>:0:0"));
}

TEST_F(CrashHookTest, WithoutConsentOnDiskSendsNothingAndStillReachesTheDefaultHandler) {
    // No privacy file at all, then one that says no.
    for (const bool write_file : {false, true}) {
        // The order of the two rounds matters, since the file written in the second one stays in
        // the home folder.
        if (write_file) store_consent(false);
        EXPECT_EXIT(
            {
                install_crash_hook();
                fault_on_a_thread("boom");
            },
            testing::KilledBySignal(SIGABRT), "what\\(\\): +boom");
    }
    EXPECT_TRUE(crash_reports().empty());
}

struct FaultCase {
    std::function<void()> fault;
    std::string default_handler_says;  // a regular expression
    std::string error;
};

TEST_F(CrashHookTest, EachKindOfFaultIsDescribed) {
    store_consent(true);
    const std::vector<FaultCase> faults = {
        {[] { fault_on_a_thread("boom"); }, "what\\(\\): +boom", "<unknown>:0:0: boom"},
        {[] { std::thread([] { throw 42; }).join(); }, "instance of 'int'",
         "<unknown>:0:0: an exception that is not a std::exception"},
        {[] { std::terminate(); }, "terminate called without an active exception",
         "<unknown>:0:0: terminate called without an active exception"},
    };
    // One child for each fault, because a fault ends its process. The children run one after
    // another, so report i belongs to fault i below.
    for (const FaultCase& fault : faults) {
        EXPECT_EXIT(
            {
                install_crash_hook();
                fault.fault();
            },
            testing::KilledBySignal(SIGABRT), fault.default_handler_says);
    }
    const auto reports = crash_reports();
    ASSERT_EQ(reports.size(), faults.size());
    for (std::size_t i = 0; i < faults.size(); ++i) {
        EXPECT_EQ(reports[i].body, expected_crash_body(faults[i].error, "<unknown>:0:0"));
    }
}

void previous_handler() {
    std::fputs("the previous handler ran\n", stderr);
    std::fflush(stderr);
    // _exit does not flush the standard streams, hence the fflush before it. Code 3 tells this
    // handler from the default one, which ends the program with SIGABRT.
    _exit(3);
}

TEST_F(CrashHookTest, ChainsToTheHandlerItReplacedEvenWhenInstalledTwice) {
    // A second install that remembered the hook itself as the previous handler would never get to
    // the real one, or would send twice. Exit code 3 and the single report rule both out.
    store_consent(true);
    EXPECT_EXIT(
        {
            std::set_terminate(previous_handler);
            install_crash_hook();
            install_crash_hook();
            fault_on_a_thread("boom");
        },
        testing::ExitedWithCode(3), "the previous handler ran");
    EXPECT_EQ(crash_reports().size(), 1u);
}

TEST_F(CrashHookTest, StalledReportServerDelaysTheEndByTheTimeLimitOnly) {
    store_consent(true);
    server.route("/report-error", {{"stall_before", 30}, {"body", "late"}});
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EXIT(
        {
            install_crash_hook();
            fault_on_a_thread("boom");
        },
        testing::KilledBySignal(SIGABRT), "boom");
    const auto elapsed = std::chrono::steady_clock::now() - started;
    // The lower bound shows that the hook did wait for the server, and the upper one is half of
    // the 30 s stall. The report counts as received although its answer came too late.
    EXPECT_GE(elapsed, 1900ms);
    EXPECT_LT(elapsed, 15s);
    EXPECT_EQ(crash_reports().size(), 1u);
}

}  // namespace
}  // namespace vantrel
