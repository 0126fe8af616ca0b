/*
 * Runs a Python HTTPS server as a child process and talks to it through files in a temporary
 * folder. The constructor makes the certificates, writes an empty route table, starts the script
 * and waits for the line with its ports. After that, route() rewrites the table and requests()
 * reads the log named on the script's command line. The openssl program makes the certificates and
 * digests, and the base64 helper puts bytes into a form that JSON can carry.
 */
#include "support/https_test_server.h"

#include <stdexcept>
#include <thread>

#include <fmt/format.h>

#include "platform/pipe_line_reader.h"
#include "text_file.h"

namespace vantrel::test {
namespace {

using std::filesystem::path;

const path OPENSSL = "/usr/bin/openssl";
const path PYTHON = "/usr/bin/python3";

path server_script() { return path(VANTREL_TEST_SUPPORT_DIR) / "https_test_server.py"; }

void run_openssl(const std::vector<std::string>& args) {
    auto child = spawn_child(OPENSSL, args, {ChildInput::Null, ChildOutput::Null, ChildOutput::Pipe});
    if (!child) throw std::runtime_error(fmt::format("cannot start openssl: {}", child.error()));
    // Read before waiting: a child that filled the pipe would block, and the wait would never end.
    const auto errors = read_to_end(child->stderr_pipe());
    const auto code = child->wait();
    // A wait that yields no exit code counts as a failure too.
    if (!code || *code != 0) {
        throw std::runtime_error(fmt::format("openssl {} failed: {}", args.front(), errors.value_or("")));
    }
}

// A throwaway authority and a server certificate it signed, both with P-256
// keys (quick to make), valid for two days.
void make_certificates(const path& dir, CertifiedHost host) {
    const std::string names =
        host == CertifiedHost::Loopback ? "IP:127.0.0.1,DNS:localhost" : "DNS:elsewhere.invalid";
    write_file(dir / "server.ext", fmt::format("subjectAltName={}\nbasicConstraints=CA:FALSE\n"
                                               "extendedKeyUsage=serverAuth\n",
                                               names));
    // -nodes leaves the keys unencrypted, so openssl does not ask for a passphrase, which it could
    // not get here with its input closed off.
    const std::vector<std::string> new_key = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    std::vector<std::string> ca = {"req", "-x509"};
    ca.insert(ca.end(), new_key.begin(), new_key.end());
    ca.insert(ca.end(), {"-keyout", (dir / "ca.key").string(), "-out", (dir / "ca.pem").string(), "-days", "2",
                         "-subj", "/CN=Vantrel test authority"});
    run_openssl(ca);
    std::vector<std::string> request = {"req"};
    request.insert(request.end(), new_key.begin(), new_key.end());
    request.insert(request.end(), {"-keyout", (dir / "server.key").string(), "-out", (dir / "server.csr").string(),
                                   "-subj", "/CN=Vantrel test server"});
    run_openssl(request);
    // Comes last because it signs the request with the authority's key and certificate. The host
    // names enter at this step through server.ext; the request carries only its subject.
    run_openssl({"x509", "-req", "-in", (dir / "server.csr").string(), "-CA", (dir / "ca.pem").string(), "-CAkey",
                 (dir / "ca.key").string(), "-CAcreateserial", "-out", (dir / "server.pem").string(), "-days", "2",
                 "-extfile", (dir / "server.ext").string()});
}

std::string bytes_from_hex(std::string_view hex) {
    std::string bytes;
    // Takes two digits at a time, so "6869" becomes "hi"; a single digit left at the end is
    // dropped.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    }
    return bytes;
}

std::vector<RecordedRequest> read_log(const path& log) {
    std::vector<RecordedRequest> requests;
    const auto text = read_text_file(log);
    // A log that cannot be read, as before the first request, counts as no requests.
    if (!text) return requests;
    std::size_t begin = 0;
    while (begin < text->size()) {
        std::size_t end = text->find('\n', begin);
        if (end == std::string::npos) break;  // a line still being written
        const auto entry = nlohmann::json::parse(text->substr(begin, end - begin));
        RecordedRequest request{entry.at("method"), entry.at("path"), std::nullopt,
                                bytes_from_hex(entry.at("body_hex").get<std::string>())};
        // A request without a content type is logged as null and keeps an empty optional.
        if (!entry.at("content_type").is_null()) request.content_type = entry.at("content_type");
        requests.push_back(std::move(request));
        begin = end + 1;
    }
    return requests;
}

}  // namespace

HttpsTestServer::HttpsTestServer(CertifiedHost host) {
    make_certificates(dir_.path(), host);
    // Written before the start so that the script finds a valid table from the beginning.
    write_file(dir_ / "routes.json", "{}");
    auto child = spawn_child(PYTHON,
                             {server_script().string(), "--cert", (dir_ / "server.pem").string(), "--key",
                              (dir_ / "server.key").string(), "--routes", (dir_ / "routes.json").string(), "--log",
                              (dir_ / "requests.jsonl").string()},
                             {ChildInput::Null, ChildOutput::Pipe, ChildOutput::Null});
    if (!child) throw std::runtime_error(fmt::format("cannot start the test server: {}", child.error()));
    child_.emplace(std::move(*child));
    PipeLineReader lines(child_->stdout_pipe());
    const auto first = lines.next_line();
    // Waiting for this line means the ports are known once the constructor returns.
    if (!first || !first->starts_with("PORT ")) throw std::runtime_error("the test server did not start");
    const std::string ports = first->substr(5);
    // stoi stops at the blank: of "PORT 5001 5002" this takes 5001 for HTTPS, and the part after
    // the blank gives 5002 for plain HTTP.
    port_ = std::stoi(ports);
    base_url_ = fmt::format("https://127.0.0.1:{}", port_);
    plain_base_url_ = fmt::format("http://127.0.0.1:{}", std::stoi(ports.substr(ports.find(' ') + 1)));
}

HttpsTestServer::~HttpsTestServer() {
    if (child_) kill_child(child_->id());
}

void HttpsTestServer::route(const std::string& path, nlohmann::json behaviour) {
    // The full table is kept here and written out each time, so earlier routes stay and a repeated
    // path replaces its old behaviour.
    routes_[path] = std::move(behaviour);
    write_file(dir_ / "routes.json", routes_.dump());
}

std::vector<RecordedRequest> HttpsTestServer::requests() const { return read_log(dir_ / "requests.jsonl"); }

std::vector<RecordedRequest> HttpsTestServer::wait_for_requests(std::size_t count,
                                                               std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    auto seen = requests();
    // Ends early once enough requests are logged. At the deadline it returns what there is, so
    // callers must check the count; the result can also hold more than asked for.
    while (seen.size() < count && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        seen = requests();
    }
    return seen;
}

// A JSON string must be valid Unicode, so the body travels as base64 and may hold any bytes.
nlohmann::json body_route(const std::string& body) { return {{"body_b64", base64_text(body)}}; }

std::string base64_text(std::string_view bytes) {
    static constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    // Three bytes make 24 bits, read out as four groups of six. A short last group is padded: "a"
    // is 0x61, which gives the groups 24 and 16 and so "YQ==". The casts to unsigned keep bytes
    // from 0x80 up from spreading their sign bit over the group.
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t group = static_cast<std::uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) group |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) group |= static_cast<std::uint8_t>(bytes[i + 2]);
        text += ALPHABET[(group >> 18) & 63];
        text += ALPHABET[(group >> 12) & 63];
        text += i + 1 < bytes.size() ? ALPHABET[(group >> 6) & 63] : '=';
        text += i + 2 < bytes.size() ? ALPHABET[group & 63] : '=';
    }
    return text;
}

std::string sha512_base64(std::string_view bytes) {
    TempDir dir;
    write_file(dir / "content", bytes);
    // -binary writes the 64 raw bytes instead of hex digits, so the result has 88 characters.
    run_openssl({"dgst", "-sha512", "-binary", "-out", (dir / "digest").string(), (dir / "content").string()});
    return base64_text(read_text_file(dir / "digest").value());
}

}  // namespace vantrel::test
