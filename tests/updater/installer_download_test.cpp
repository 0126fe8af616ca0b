/*
 * Downloads installers from a local HTTPS server and checks both the reported outcome and what
 * stays on disk. A typical test sets a route, calls fetch, which collects the progress steps, and
 * then looks at the result and the folder. Metadata is checked before any request, the body is
 * written piece by piece, and the digest is compared at the end. A failure after the file was
 * opened deletes it. The last test runs the same download through download_installer, which posts
 * progress and the outcome to a channel.
 */
#include "updater/installer_download.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/https_test_server.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/temp_home.h"
#include "text_file.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;
using test::body_route;
using test::HttpsTestServer;
using test::ScopedEnvVar;
using test::TempDir;

// The same size always gives the same bytes. Without the i / 7 term the pattern would repeat every
// 256 bytes and all 64 KiB pieces would be equal, so a swapped piece would go unnoticed. Byte 7,
// for example, is 7 * 31 + 1 = 218.
std::string installer_bytes(std::size_t size) {
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i) bytes += static_cast<char>((i * 31 + i / 7) % 256);
    return bytes;
}

const std::string NAME = "vantrel_2.1.0_amd64.deb";

// Declaration order matters: `trust` takes its value from `server`, whose certificate file the
// download has to accept. `progress` is not cleared between two calls of fetch in one test.
class InstallerDownloadTest : public testing::Test {
protected:
    HttpsTestServer server;
    ScopedEnvVar trust{"VANTREL_CA_FILE", server.ca_file().string()};
    TempDir folder;
    std::vector<DownloadProgress> progress;

    // The digest belongs to the content passed in, not to what the route serves. Tests provoke a
    // mismatch by giving the two different texts.
    UpdateInfo info_for(const std::string& content, const std::string& name = NAME) const {
        return {"2.1.0", name, test::sha512_base64(content), std::nullopt};
    }

    // The limit applies to the whole transfer, and its default keeps a hanging download from
    // blocking the test run.
    std::expected<std::filesystem::path, std::string> fetch(const UpdateInfo& info,
                                                             std::chrono::milliseconds limit = 20s) {
        return fetch_installer(
            info, server.base_url(), folder.path(), [&](const DownloadProgress& step) { progress.push_back(step); },
            limit);
    }

    bool folder_is_empty() const { return std::filesystem::is_empty(folder.path()); }
};

TEST_F(InstallerDownloadTest, VerifiedInstallerIsKeptWithProgressAfterEachPiece) {
    const std::string content = installer_bytes(300'000);
    server.route("/" + NAME, body_route(content));
    const auto installer = fetch(info_for(content));
    ASSERT_TRUE(installer) << installer.error();
    EXPECT_EQ(*installer, folder / NAME);
    EXPECT_EQ(read_text_file(*installer).value(), content);

    // 300000 / 65536 is about 4.6, so at least 5 pieces are needed.
    ASSERT_GE(progress.size(), 5u);  // pieces of at most 64 KiB
    float previous = 0.0f;
    for (const DownloadProgress& step : progress) {
        EXPECT_GT(step.megabytes_received, previous);
        // A full piece is 65536 / 1048576 = 0.0625 megabytes. The small extra allows for rounding
        // when two floats are subtracted.
        EXPECT_LE(step.megabytes_received - previous, 65'536.0f / 1'048'576.0f + 1e-6f);
        previous = step.megabytes_received;
        EXPECT_FLOAT_EQ(step.megabytes_total, 300'000.0f / 1'048'576.0f);
        EXPECT_FLOAT_EQ(step.fraction, step.megabytes_received / step.megabytes_total);
    }
    EXPECT_FLOAT_EQ(progress.back().fraction, 1.0f);
}

// An unknown total is reported as 0 and the fraction stays 0, which avoids a division by zero.
// 200000 bytes need at least 4 pieces, since three hold only 196608.
TEST_F(InstallerDownloadTest, WithoutContentLengthProgressHasNoTotalAndTheFileIsStillVerified) {
    const std::string content = installer_bytes(200'000);
    server.route("/" + NAME, {{"body_b64", test::base64_text(content)}, {"content_length", "omit"}});
    const auto installer = fetch(info_for(content));
    ASSERT_TRUE(installer) << installer.error();
    EXPECT_EQ(read_text_file(*installer).value(), content);
    ASSERT_GE(progress.size(), 4u);
    for (const DownloadProgress& step : progress) {
        EXPECT_EQ(step.fraction, 0.0f);
        EXPECT_EQ(step.megabytes_total, 0.0f);
    }
    EXPECT_FLOAT_EQ(progress.back().megabytes_received, 200'000.0f / 1'048'576.0f);
}

TEST_F(InstallerDownloadTest, ExistingFileOfThatNameIsReplaced) {
    // The old file is far longer than the 17 bytes that replace it, so old bytes would remain at
    // the end if the file were not emptied on opening.
    test::write_file(folder / NAME, installer_bytes(500'000));
    const std::string content = "the new installer";
    server.route("/" + NAME, body_route(content));
    ASSERT_TRUE(fetch(info_for(content)));
    EXPECT_EQ(read_text_file(folder / NAME).value(), content);
}

// The transfer itself succeeds here, so the digest is the only thing that can tell the two
// contents apart.
TEST_F(InstallerDownloadTest, DigestMismatchDeletesTheFile) {
    server.route("/" + NAME, body_route("tampered installer"));
    const auto installer = fetch(info_for("genuine installer"));
    ASSERT_FALSE(installer);
    EXPECT_EQ(installer.error(), "Downloaded update failed SHA-512 security verification and was deleted.");
    EXPECT_TRUE(folder_is_empty());
}

// The early metadata check refuses only a blank digest. Whether it is valid base64 comes out after
// the transfer, which is why one request is expected.
TEST_F(InstallerDownloadTest, DigestThatIsNotBase64DeletesTheFileAfterTheDownload) {
    server.route("/" + NAME, body_route("installer"));
    UpdateInfo info = info_for("installer");
    info.sha512 = "  not*base64  ";
    const auto installer = fetch(info);
    ASSERT_FALSE(installer);
    EXPECT_EQ(installer.error(), "Invalid SHA-512 checksum format in update manifest.");
    EXPECT_TRUE(folder_is_empty());
    EXPECT_EQ(server.requests().size(), 1u);

    // A digest with blanks around it is trimmed first.
    info = info_for("installer");
    info.sha512 = " " + info.sha512 + "\t";
    EXPECT_TRUE(fetch(info));
}

struct MetadataCase {
    const char* label;
    std::string path;
    std::string sha512;
};

// GoogleTest finds this function through the argument's type and prints the label instead of the
// raw bytes of the struct.
void PrintTo(const MetadataCase& c, std::ostream* out) { *out << c.label; }

class InvalidMetadata : public InstallerDownloadTest, public testing::WithParamInterface<MetadataCase> {};

// The route exists and the error alone would not show when the refusal came. The empty request
// list proves that nothing was sent.
TEST_P(InvalidMetadata, IsRefusedBeforeAnyRequest) {
    server.route("/" + GetParam().path, body_route("x"));
    const auto installer = fetch({"2.1.0", GetParam().path, GetParam().sha512, std::nullopt});
    ASSERT_FALSE(installer);
    EXPECT_EQ(installer.error(), "Invalid update metadata.");
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(folder_is_empty());
}

// Each case breaks one thing only: bad names come with a valid digest, and bad digests with a
// valid name. The labels become part of the test names, so they may hold only letters, digits and
// underscores and have to be unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, InvalidMetadata,
    testing::Values(MetadataCase{"escaping_name", "../x.deb", test::sha512_base64("x")},
                    MetadataCase{"name_with_a_blank", "a b.deb", test::sha512_base64("x")},
                    MetadataCase{"wrong_kind", "setup.exe", test::sha512_base64("x")},
                    MetadataCase{"empty_name", "", test::sha512_base64("x")},
                    MetadataCase{"empty_digest", NAME, ""}, MetadataCase{"blank_digest", NAME, " \t "}),
    [](const testing::TestParamInfo<MetadataCase>& info) { return std::string(info.param.label); });

// The body of an error answer must not be taken for the installer, or the result would be a digest
// error that hides the status.
TEST_F(InstallerDownloadTest, RequestFailureCreatesNothing) {
    server.route("/" + NAME, {{"status", 404}, {"body", "gone"}});
    const auto installer = fetch(info_for("x"));
    ASSERT_FALSE(installer);
    EXPECT_EQ(installer.error(), "Download failed: The requested URL returned error: 404");
    EXPECT_TRUE(folder_is_empty());
}

TEST_F(InstallerDownloadTest, RedirectToPlainHttpIsRefused) {
    server.route("/" + NAME, {{"status", 302}, {"location", server.plain_base_url() + "/plain/" + NAME}});
    // The plain address would deliver content with the right digest, so only the scheme can be the
    // reason for the refusal. A single recorded request shows that the redirect was not followed.
    server.route("/plain/" + NAME, body_route("x"));
    const auto installer = fetch(info_for("x"));
    ASSERT_FALSE(installer);
    EXPECT_TRUE(installer.error().starts_with("Download failed: only HTTPS")) << installer.error();
    EXPECT_TRUE(folder_is_empty());
    EXPECT_EQ(server.requests().size(), 1u);
}

// The server stops after half of the body and keeps the connection open. Receiving data at first
// must not extend the limit, so the download ends after 1.5 seconds.
TEST_F(InstallerDownloadTest, TimeLimitCoversTheWholeBodyAndDeletesThePart) {
    const std::string content = installer_bytes(200'000);
    server.route("/" + NAME, {{"body_b64", test::base64_text(content)}, {"stall_after", 100'000}});
    const auto installer = fetch(info_for(content), 1500ms);
    ASSERT_FALSE(installer);
    EXPECT_TRUE(installer.error().starts_with("Network interrupted: Operation timed out")) << installer.error();
    EXPECT_FALSE(progress.empty());  // the part before the stall arrived
    EXPECT_TRUE(folder_is_empty());
}

TEST_F(InstallerDownloadTest, LostConnectionDeletesThePart) {
    const std::string content = installer_bytes(200'000);
    // 70000 bytes are more than one piece of 65536, so the connection breaks in the middle of the
    // body and not before it.
    server.route("/" + NAME, {{"body_b64", test::base64_text(content)}, {"close_after", 70'000}});
    const auto installer = fetch(info_for(content));
    ASSERT_FALSE(installer);
    EXPECT_TRUE(installer.error().starts_with("Network interrupted: ")) << installer.error();
    EXPECT_TRUE(folder_is_empty());
}

// Opening fails because a folder has that name. Cleaning up applies only to a file the download
// itself has opened, so the folder and its content have to survive.
TEST_F(InstallerDownloadTest, FileThatCannotBeCreatedIsReportedAndNothingIsDeleted) {
    std::filesystem::create_directory(folder / NAME);
    test::write_file(folder / NAME / "keep.txt", "mine");
    server.route("/" + NAME, body_route("x"));
    const auto installer = fetch(info_for("x"));
    ASSERT_FALSE(installer);
    EXPECT_EQ(installer.error(), "Could not create update file: Is a directory");
    EXPECT_EQ(read_text_file(folder / NAME / "keep.txt").value(), "mine");
}

TEST_F(InstallerDownloadTest, WriteErrorDeletesTheFile) {
    // Writes through this name fail as on a full disk.
    std::filesystem::create_symlink("/dev/full", folder / NAME);
    const std::string content = installer_bytes(200'000);
    server.route("/" + NAME, body_route(content));
    const auto installer = fetch(info_for(content));
    ASSERT_FALSE(installer);
    EXPECT_EQ(installer.error(), "Disk write error: No space left on device");
    EXPECT_TRUE(folder_is_empty());
}

// 0 stands for unknown, so malformed text, a missing header and a value too large all end there.
// 18446744073709551615 is the largest 64-bit number and still fits, while one more does not. A
// single leading plus is allowed.
TEST(ContentLength, IsAnUnsignedDecimalOrUnknown) {
    EXPECT_EQ(content_length_bytes("1234"), 1234u);
    EXPECT_EQ(content_length_bytes("+1234"), 1234u);
    EXPECT_EQ(content_length_bytes("0"), 0u);
    EXPECT_EQ(content_length_bytes("18446744073709551615"), 18446744073709551615u);
    EXPECT_EQ(content_length_bytes("18446744073709551616"), 0u);
    EXPECT_EQ(content_length_bytes(std::nullopt), 0u);
    for (const char* invalid : {"", "+", "-5", "12a", "1 2", "0x10", "++1", "1.5"}) {
        EXPECT_EQ(content_length_bytes(invalid), 0u) << invalid;
    }
}

// 1048576 of 2097152 bytes is 1 of 2 megabytes, a fraction of 0.5. More bytes than announced, such
// as 3000 of 2000, would give 1.5 and are held at 1. With a total of 0 the received amount still
// counts.
TEST(DownloadProgressFigures, AreMegabytesOfTwoToTheTwentiethBytes) {
    const DownloadProgress half = download_progress(1'048'576, 2'097'152);
    EXPECT_FLOAT_EQ(half.fraction, 0.5f);
    EXPECT_FLOAT_EQ(half.megabytes_received, 1.0f);
    EXPECT_FLOAT_EQ(half.megabytes_total, 2.0f);
    EXPECT_FLOAT_EQ(download_progress(3'000, 2'000).fraction, 1.0f);  // more than announced
    const DownloadProgress unknown = download_progress(524'288, 0);
    EXPECT_EQ(unknown.fraction, 0.0f);
    EXPECT_FLOAT_EQ(unknown.megabytes_received, 0.5f);
    EXPECT_EQ(unknown.megabytes_total, 0.0f);
}

TEST(DownloadThread, PostsProgressThenTheInstallerInTheUpdatesFolder) {
    // The home and both variables have to be set before the download starts, since they decide the
    // folder, the server and the accepted certificate.
    test::TempHome home;
    HttpsTestServer server;
    ScopedEnvVar trust("VANTREL_CA_FILE", server.ca_file().string());
    ScopedEnvVar server_url("VANTREL_UPDATE_URL", server.base_url());
    const std::string content = installer_bytes(150'000);
    server.route("/" + NAME, body_route(content));

    auto [sender, receiver] = make_channel<UpdateEvent>();
    // The sender is moved into the call, so the test keeps none itself. The loop that follows ends
    // once receive_for gives nothing.
    download_installer({"2.1.0", NAME, test::sha512_base64(content), std::nullopt}, std::move(sender));
    std::vector<UpdateEvent> events;
    while (auto event = receiver.receive_for(30s)) events.push_back(std::move(*event));
    ASSERT_GE(events.size(), 2u);
    // The condition i + 1 < size leaves out the last event, which is the outcome and not a
    // progress step.
    for (std::size_t i = 0; i + 1 < events.size(); ++i) EXPECT_TRUE(std::holds_alternative<DownloadProgress>(events[i]));
    ASSERT_TRUE(std::holds_alternative<InstallerReady>(events.back()));
    const auto installer = std::get<InstallerReady>(events.back()).installer;
    EXPECT_EQ(installer, home / ".local/share/Vantrel/updates" / NAME);
    EXPECT_EQ(read_text_file(installer).value(), content);

    auto [failing_sender, failing_receiver] = make_channel<UpdateEvent>();
    // The same name is used again with a digest that does not fit. The verified file of the first
    // run is overwritten and then deleted, so no installer is left after the failure.
    download_installer({"2.1.0", NAME, test::sha512_base64("other"), std::nullopt}, std::move(failing_sender));
    std::optional<UpdateEvent> last;
    while (auto event = failing_receiver.receive_for(30s)) last = std::move(*event);
    ASSERT_TRUE(last && std::holds_alternative<UpdateFailed>(*last));
    EXPECT_EQ(std::get<UpdateFailed>(*last).error,
              "Downloaded update failed SHA-512 security verification and was deleted.");
    EXPECT_FALSE(std::filesystem::exists(installer));
}

}  // namespace
}  // namespace vantrel
