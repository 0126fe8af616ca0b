#include "updater/installer_download.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fstream>
#include <system_error>
#include <thread>

#include <fmt/format.h>

#include "app_folders.h"
#include "platform/https_client.h"
#include "updater/installer_name.h"
#include "updater/sha512_digest.h"
#include "updater/update_server.h"
#include "utf8_text.h"

namespace vantrel {
namespace {

constexpr double BYTES_PER_MEGABYTE = 1024.0 * 1024.0;

std::string system_error_text() { return std::generic_category().message(errno); }

// The installer file while it is being written and hashed.
class InstallerFile {
public:
    explicit InstallerFile(std::filesystem::path target) : target_(std::move(target)) {}

    std::expected<void, std::string> create() {
        // Streams report failure without a cause, so the text comes from errno. Clearing it first
        // keeps an older, unrelated error out of the message.
        errno = 0;
        out_.open(target_, std::ios::binary | std::ios::trunc);
        if (!out_) return std::unexpected(fmt::format("Could not create update file: {}", system_error_text()));
        created_ = true;
        return {};
    }

    std::expected<void, std::string> append(std::span<const char> bytes) {
        errno = 0;
        out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out_) return std::unexpected(fmt::format("Disk write error: {}", system_error_text()));
        // Hashed and counted only after the write was accepted, so the digest and received_ cover
        // the same bytes in the same order.
        hasher_.update(bytes);
        received_ += bytes.size();
        return {};
    }

    std::expected<Sha512Digest, std::string> close() {
        errno = 0;
        out_.close();
        // Closing flushes what the stream still buffers, so a full disk may show up only here. The
        // digest is given out only once that has succeeded.
        if (!out_) return std::unexpected(fmt::format("Disk write error: {}", system_error_text()));
        return hasher_.finish();
    }

    // Removes a file this download created; a failure to remove it is ignored.
    void discard() {
        // Before create() succeeds, a file at this path is not this download's and must stay.
        // Closing comes before removal because Windows normally refuses to delete an open file.
        if (!created_) return;
        if (out_.is_open()) out_.close();
        std::error_code ignored;
        std::filesystem::remove(target_, ignored);
    }

    std::uint64_t received() const { return received_; }

private:
    std::filesystem::path target_;
    std::ofstream out_;
    Sha512Hasher hasher_;
    std::uint64_t received_ = 0;
    bool created_ = false;
};

std::string download_failure_text(const HttpsFailure& failure) {
    switch (failure.stage) {
        case HttpsFailureStage::Request:
            return fmt::format("Download failed: {}", failure.message);
        case HttpsFailureStage::Body:
            return fmt::format("Network interrupted: {}", failure.message);
        case HttpsFailureStage::Handler:
            break;
    }
    return failure.message;  // the file's own text: creating or writing it failed
}

}  // namespace

std::uint64_t content_length_bytes(std::optional<std::string_view> value) {
    if (!value) return 0;
    std::string_view digits = *value;
    // from_chars accepts no plus sign, so one is taken off here: "+1024" gives 1024, while "++5"
    // still fails.
    if (digits.starts_with('+')) digits.remove_prefix(1);
    std::uint64_t bytes = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), bytes);
    // The whole text must be used up: "12 " and "12a" give 0, as do "-5", a lone "+" and a number
    // too large for 64 bits.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return 0;
    return bytes;
}

DownloadProgress download_progress(std::uint64_t received, std::uint64_t total) {
    // An unknown total keeps the fraction at 0 instead of dividing by zero, and a body longer than
    // announced stops at 1. 524288 of 2097152 bytes gives 0.25, with 0.5 and 2.0 megabytes.
    const double fraction = total == 0 ? 0.0 : std::min(1.0, static_cast<double>(received) / static_cast<double>(total));
    return {static_cast<float>(fraction), static_cast<float>(static_cast<double>(received) / BYTES_PER_MEGABYTE),
            static_cast<float>(static_cast<double>(total) / BYTES_PER_MEGABYTE)};
}

std::expected<std::filesystem::path, std::string> fetch_installer(
    const UpdateInfo& info, const std::string& base_url, const std::filesystem::path& folder,
    const std::function<void(const DownloadProgress&)>& on_progress, std::chrono::milliseconds time_limit) {
    const std::string_view digest_text = trim_white_space(info.sha512);
    // Comes before anything is fetched because info.path goes into both the URL and the target
    // path. Joining an absolute path would replace `folder` altogether.
    if (!is_safe_installer_name(info.path) || digest_text.empty()) {
        return std::unexpected(std::string("Invalid update metadata."));
    }

    const std::filesystem::path target = folder / info.path;
    InstallerFile file(target);
    std::uint64_t total = 0;
    HttpsBodyHandlers handlers;
    // The handlers hold `file` and `total` by reference, so both must outlive the request. As the
    // file is opened only here, a request that fails earlier leaves an existing file of that name
    // untouched.
    handlers.on_response = [&](std::optional<std::string_view> content_length) {
        total = content_length_bytes(content_length);
        return file.create();
    };
    handlers.on_body = [&](std::span<const char> bytes) -> std::expected<void, std::string> {
        if (auto written = file.append(bytes); !written) return written;
        // Calling an empty std::function would throw, so the callback may be left out. The count
        // already includes the piece just written.
        if (on_progress) on_progress(download_progress(file.received(), total));
        return {};
    };

    const auto fetched = https_get_streamed(fmt::format("{}/{}", base_url, info.path), time_limit, handlers);
    if (!fetched) {
        file.discard();
        return std::unexpected(download_failure_text(fetched.error()));
    }

    // Must come before the comparison: it flushes the file and finishes the hash.
    const auto digest = file.close();
    if (!digest) {
        file.discard();
        return std::unexpected(digest.error());
    }
    // The manifest's digest is decoded only now, so a malformed one is noticed after the whole
    // download and the file is deleted.
    const auto expected_digest = sha512_from_base64(digest_text);
    if (!expected_digest) {
        file.discard();
        return std::unexpected(std::string("Invalid SHA-512 checksum format in update manifest."));
    }
    if (*expected_digest != *digest) {
        file.discard();
        return std::unexpected(std::string("Downloaded update failed SHA-512 security verification and was deleted."));
    }
    return target;
}

std::expected<std::filesystem::path, std::string> fetch_installer_into_updates(
    const UpdateInfo& info, const std::string& base_url, const std::function<void(const DownloadProgress&)>& on_progress) {
    const auto folder = updates_dir();
    if (!folder) return std::unexpected(folder.error());
    return fetch_installer(info, base_url, *folder, on_progress);
}

void download_installer(UpdateInfo info, Sender<UpdateEvent> sender) {
    std::thread([info = std::move(info), sender = std::move(sender), base_url = update_base_url()] {
        const auto post_progress = [&](const DownloadProgress& progress) { sender.send(progress); };
        auto installer = fetch_installer_into_updates(info, base_url, post_progress);
        if (installer) {
            sender.send(InstallerReady{std::move(*installer)});
        } else {
            sender.send(UpdateFailed{std::move(installer.error())});
        }
    }).detach();
}

}  // namespace vantrel
