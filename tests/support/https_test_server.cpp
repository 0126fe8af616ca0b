/*
 * Starts a Python HTTPS server in a temporary folder and talks to it through files there. The
 * constructor writes an empty route table, starts the server and waits for the ports file, from
 * which it builds the base URLs. After that, route rewrites the table, and requests parses the log
 * anew on each call, so no request data is held in the object. The free functions at the end
 * prepare route bodies and digests for the tests.
 */
#include "support/https_test_server.h"

#include <cstdio>
#include <stdexcept>
#include <thread>

#include <fmt/format.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include "platform/pipe_reader.h"
#include "text_file.h"
#include "utf8_text.h"

namespace vantrel::test {
namespace {

using std::filesystem::path;
using namespace std::chrono_literals;

constexpr auto SERVER_START_LIMIT = 60s;

// A Linux path, also in the Windows build.
const std::string SERVER_SCRIPT = VANTREL_TEST_SUPPORT_DIR "/https_test_server.py";

#ifdef _WIN32
// Under wine the server is a Linux program, reached through drive Z: (the
// Linux root) and given Linux paths. Wine starts it without a process handle
// to end it by, so it ends when its folder is removed. Wine's certificate
// check matches a server name only against DNS names, so the tests there
// name the loopback server "localhost", which wine resolves to 127.0.0.1.
const path PYTHON = L"Z:\\usr\\bin\\python3";
constexpr const char* LOOPBACK_NAME = "localhost";

std::string linux_path(const path& file) {
    using UnixName = char*(__cdecl*)(const wchar_t*);
    // Only wine's kernel32.dll exports this function, so a null result of the lookup is how real
    // Windows is told apart, and it leads to the exception below.
    const auto unix_name = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    char* name = unix_name != nullptr ? unix_name(std::filesystem::absolute(file).c_str()) : nullptr;
    if (name == nullptr) throw std::runtime_error("the test server runs only under wine");
    std::string text(name);
    // Wine allocates the name on the process heap and leaves it to the caller, so it is freed
    // here, after the copy into the string.
    HeapFree(GetProcessHeap(), 0, name);
    return text;
}
#else
const path PYTHON = "/usr/bin/python3";
constexpr const char* LOOPBACK_NAME = "127.0.0.1";

std::string linux_path(const path& file) { return file.string(); }
#endif

const path OPENSSL = "/usr/bin/openssl";

void run_openssl(const std::vector<std::string>& args) {
    auto child = spawn_child(OPENSSL, args, {ChildInput::Null, ChildOutput::Null, ChildOutput::Pipe});
    if (!child) throw std::runtime_error(fmt::format("cannot start openssl: {}", child.error()));
    // Reads stderr to its end before waiting. The other way round, a child that filled the pipe
    // would block on writing while this side blocked in wait.
    const auto errors = read_to_end(child->stderr_pipe());
    const auto code = child->wait();
    if (!code || *code != 0) {
        throw std::runtime_error(fmt::format("openssl {} failed: {}", args.front(), errors.value_or("")));
    }
}

// What the server wrote to its ports file once it listens or gave up.
std::string announcement(const path& ports) {
    const auto deadline = std::chrono::steady_clock::now() + SERVER_START_LIMIT;
    while (std::chrono::steady_clock::now() < deadline) {
        // The first successful read ends the wait, whatever the text says; the constructor checks
        // its form. Until then the file is tried again every 20 ms.
        if (const auto text = read_text_file(ports)) return *text;
        std::this_thread::sleep_for(20ms);
    }
    throw std::runtime_error(
        fmt::format("the test server did not start within {} s", std::chrono::seconds(SERVER_START_LIMIT).count()));
}

// Each pair of digits becomes one byte, so "4f4b" gives "OK". The log carries bodies in this form,
// which lets any byte value pass through a line of JSON. An empty text gives an empty body.
std::string bytes_from_hex(std::string_view hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    }
    return bytes;
}

std::vector<RecordedRequest> read_log(const path& log) {
    std::vector<RecordedRequest> requests;
    const auto text = read_text_file(log);
    if (!text) return requests;
    std::size_t begin = 0;
    while (begin < text->size()) {
        std::size_t end = text->find('\n', begin);
        if (end == std::string::npos) break;  // a line still being written
        const auto entry = nlohmann::json::parse(text->substr(begin, end - begin));
        RecordedRequest request{entry.at("method"), entry.at("path"), std::nullopt,
                                bytes_from_hex(entry.at("body_hex").get<std::string>())};
        // A null in the log leaves the field at nullopt, which keeps a request without a content
        // type apart from one whose content type is empty.
        if (!entry.at("content_type").is_null()) request.content_type = entry.at("content_type");
        requests.push_back(std::move(request));
        begin = end + 1;
    }
    return requests;
}

}  // namespace

// Returns only after the server has announced its ports, so a test may connect as soon as it has
// the object. A failed start, a timeout or an unexpected announcement throws.
HttpsTestServer::HttpsTestServer(CertifiedHost host) {
    write_file(dir_ / "routes.json", "{}");
    const std::vector<std::string> args = {
        SERVER_SCRIPT, "--dir", linux_path(dir_.path()), "--names",
        host == CertifiedHost::Loopback ? "IP:127.0.0.1,DNS:localhost" : "DNS:elsewhere.invalid"};
#ifdef _WIN32
    const auto started = launch_detached(PYTHON, args);
#else
    auto started = spawn_child(PYTHON, args, {ChildInput::Null, ChildOutput::Null, ChildOutput::Null});
    if (started) child_.emplace(std::move(*started));
#endif
    if (!started) throw std::runtime_error(fmt::format("cannot start the test server: {}", started.error()));
    const std::string announced = announcement(dir_ / "ports");
    unsigned https_port = 0;
    unsigned plain_port = 0;
    // Expects text such as "PORT 40001 40002", with the HTTPS port first and the plain one second.
    // Any other text is put into the exception, so what the server wrote about its failure reaches
    // the test's output.
    if (std::sscanf(announced.c_str(), "PORT %u %u", &https_port, &plain_port) != 2)
        throw std::runtime_error("the test server did not start: " + announced);
    port_ = static_cast<int>(https_port);
    base_url_ = fmt::format("https://{}:{}", LOOPBACK_NAME, https_port);
    plain_base_url_ = fmt::format("http://{}:{}", LOOPBACK_NAME, plain_port);
}

HttpsTestServer::~HttpsTestServer() {
    // The kill comes before any member is destroyed, and dir_, declared first, is destroyed last,
    // so the folder outlasts the child's handle. In the Windows build child_ stays empty and the
    // removal of the folder is what ends the server.
    if (child_) kill_child(child_->id());
}

void HttpsTestServer::route(const std::string& path, nlohmann::json behaviour) {
    // Setting a path again replaces its earlier behaviour. The file is written from the whole
    // table, so the routes set before stay in force.
    routes_[path] = std::move(behaviour);
    write_file(dir_ / "routes.json", routes_.dump());
}

std::vector<RecordedRequest> HttpsTestServer::requests() const { return read_log(dir_ / "requests.jsonl"); }

std::vector<RecordedRequest> HttpsTestServer::wait_for_requests(std::size_t count,
                                                               std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The log is read at least once, even with a timeout of zero. When time runs out the shorter
    // list is returned without an error, so the caller has to check its size.
    auto seen = requests();
    while (seen.size() < count && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        seen = requests();
    }
    return seen;
}

nlohmann::json body_route(const std::string& body) { return {{"body_b64", base64_text(body)}}; }

// Takes three bytes at a time as one 24-bit group and cuts it into four 6-bit indexes. Missing
// bytes count as zero bits and their characters become '='. For "A" (0x41) the group is 0x410000,
// the first two indexes are both 16, and the result is "QQ==".
std::string base64_text(std::string_view bytes) {
    static constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Without the cast to an unsigned byte, a char of 0xFF would widen to -1 where char is
        // signed and spoil the other bits of the group.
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
    // Content and digest go through files because run_openssl gives the child no input and
    // discards its standard output. The digest is 64 raw bytes, which become 88 Base64 characters
    // ending in "==".
    run_openssl({"dgst", "-sha512", "-binary", "-out", (dir / "digest").string(), (dir / "content").string()});
    return base64_text(read_text_file(dir / "digest").value());
}

}  // namespace vantrel::test
