// A real HTTPS server on loopback for tests of the program's network code:
// https_test_server.py run by the system's Python (also from the Windows
// tests under wine), with a certificate authority and a server certificate
// it makes with the openssl program for this server alone. Each path answers
// as its route says (a body, a status, a redirect, a missing Content-Length,
// a stall, a cut connection); every request is recorded. The server ends
// with the object.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/child_process.h"
#include "support/temp_dir.h"

namespace vantrel::test {

// Whom the server certificate names.
enum class CertifiedHost {
    Loopback,   // 127.0.0.1 and localhost: what the tests connect to
    Elsewhere,  // only a name that is not this server, for host-name checks
};

struct RecordedRequest {
    std::string method;
    std::string path;
    std::optional<std::string> content_type;
    std::string body;
};

class HttpsTestServer {
public:
    explicit HttpsTestServer(CertifiedHost host = CertifiedHost::Loopback);
    ~HttpsTestServer();
    HttpsTestServer(const HttpsTestServer&) = delete;
    HttpsTestServer& operator=(const HttpsTestServer&) = delete;

    // "https://127.0.0.1:PORT" ("https://localhost:PORT" under wine), without
    // a trailing slash.
    const std::string& base_url() const { return base_url_; }
    int port() const { return port_; }

    // "http://127.0.0.1:PORT" (or localhost): the same routes without TLS, which the
    // program must never talk to.
    const std::string& plain_base_url() const { return plain_base_url_; }

    // The PEM file of the authority that signed the server certificate.
    std::filesystem::path ca_file() const { return dir_ / "ca.pem"; }

    // How `path` answers from the next request on; see https_test_server.py.
    void route(const std::string& path, nlohmann::json behaviour);

    // Every request so far, in arrival order.
    std::vector<RecordedRequest> requests() const;

    // The requests so far, after waiting up to `timeout` for there to be at
    // least `count`.
    std::vector<RecordedRequest> wait_for_requests(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    TempDir dir_;
    nlohmann::json routes_ = nlohmann::json::object();
    std::optional<ChildProcess> child_;
    std::string base_url_;
    std::string plain_base_url_;
    int port_ = 0;
};

// A route with `body` as its whole answer.
nlohmann::json body_route(const std::string& body);

// Standard Base64 of `bytes`.
std::string base64_text(std::string_view bytes);

// The SHA-512 digest of `bytes` as the openssl program computes it, as
// standard Base64.
std::string sha512_base64(std::string_view bytes);

}  // namespace vantrel::test
