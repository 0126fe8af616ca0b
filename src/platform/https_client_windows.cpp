/*
 * Sends HTTPS requests through WinHTTP in blocking calls: a streamed GET, whose response goes
 * piece by piece to the caller's handlers, and a POST. Both build a request and hand it to one
 * loop that opens a session, then connects, sends, checks the status and follows redirects hop by
 * hop until a final response can be read. A single deadline, started when the loop's function is
 * entered, is shared by all hops and by the body, and is applied again before the blocking steps.
 * When VANTREL_CA_FILE is set, its certificates are loaded first and the server's chain is checked
 * here, between sending the headers and sending the body. Failures come back as a stage plus a
 * text, where the stage separates request, body and handler trouble.
 */
#include "platform/https_client.h"

#include <array>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include <windows.h>

#include <wincrypt.h>
#include <winhttp.h>

#include <fmt/format.h>

#include "platform/system_environment.h"
#include "platform/windows_text.h"
#include "utf8_text.h"

namespace vantrel {
namespace {

constexpr int MAX_REDIRECTS = 10;
// Upper bound of one read, and so of one span given to on_body.
constexpr DWORD BODY_PIECE_BYTES = 65'536;
constexpr const char* EXTRA_CA_VARIABLE = "VANTREL_CA_FILE";

using Clock = std::chrono::steady_clock;

// Owns one WinHTTP handle. Declaring the move operations removes the implicit copies, so a handle
// has one owner and is closed once.
struct InternetHandle {
    HINTERNET value = nullptr;
    InternetHandle() = default;
    explicit InternetHandle(HINTERNET owned) : value(owned) {}
    InternetHandle(InternetHandle&& other) noexcept : value(std::exchange(other.value, nullptr)) {}
    // Swapping hands the old handle to `other`, whose destructor closes it; nothing is closed
    // here.
    InternetHandle& operator=(InternetHandle&& other) noexcept {
        std::swap(value, other.value);
        return *this;
    }
    ~InternetHandle() {
        if (value != nullptr) WinHttpCloseHandle(value);
    }
};

// An in-memory store that starts empty and lives as long as one request. Copying is deleted
// because two owners would close the same store twice.
struct CertificateStore {
    HCERTSTORE value = CertOpenStore(CERT_STORE_PROV_MEMORY, 0, 0, 0, nullptr);
    CertificateStore() = default;
    CertificateStore(const CertificateStore&) = delete;
    CertificateStore& operator=(const CertificateStore&) = delete;
    ~CertificateStore() {
        if (value != nullptr) CertCloseStore(value, 0);
    }
};

// WinHTTP says ERROR_WINHTTP_TIMEOUT; a read can also end with the socket's
// own WSAETIMEDOUT (seen under wine).
bool is_time_out(DWORD error) { return error == ERROR_WINHTTP_TIMEOUT || error == WSAETIMEDOUT; }

// Fixed wording for the common failures; other codes fall through to the message table of
// winhttp.dll, and from there to the system's own text.
std::string winhttp_error_text(DWORD error) {
    switch (error) {
        case ERROR_WINHTTP_TIMEOUT:
            return "the operation timed out";
        case ERROR_WINHTTP_NAME_NOT_RESOLVED:
            return "could not resolve the host name";
        case ERROR_WINHTTP_CANNOT_CONNECT:
            return "could not connect to the server";
        case ERROR_WINHTTP_CONNECTION_ERROR:
            return "the connection to the server was reset";
        case ERROR_WINHTTP_SECURE_FAILURE:
        case ERROR_WINHTTP_SECURE_INVALID_CA:
        case ERROR_WINHTTP_SECURE_CERT_CN_INVALID:
        case ERROR_WINHTTP_SECURE_CERT_DATE_INVALID:
        case ERROR_WINHTTP_SECURE_INVALID_CERT:
            return "the server's certificate could not be verified";
        // Wine's WinHTTP also reports a refused certificate this way.
        case ERROR_WINHTTP_SECURE_CHANNEL_ERROR:
            return "no secure connection could be made with the server: the TLS handshake failed or its "
                   "certificate was refused";
        case ERROR_WINHTTP_UNRECOGNIZED_SCHEME:
            return "only HTTPS addresses are allowed";
        default:
            break;
    }
    // WinHTTP's own messages live in its module, not among the system's.
    wchar_t* buffer = nullptr;
    // With ALLOCATE_BUFFER the function allocates the text itself and writes its address into
    // `buffer`, hence the cast; LocalFree has to release it. IGNORE_INSERTS leaves placeholders
    // such as %1 alone, since no arguments are passed for them.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_IGNORE_INSERTS,
        GetModuleHandleW(L"winhttp.dll"), error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    if (length == 0) return windows_error_text(error);
    std::wstring message(buffer, length);
    LocalFree(buffer);
    // System messages end in a line break, which would split the sentence this text is placed in.
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
        message.pop_back();
    return wide_to_utf8(message);
}

// What is left of the request's one time limit.
class Deadline {
public:
    // The end is fixed once on the steady clock, so changes to the wall clock do not move it.
    // `limit_` is kept only for the message.
    explicit Deadline(std::chrono::milliseconds limit) : limit_(limit), end_(Clock::now() + limit) {}

    bool passed() const { return Clock::now() >= end_; }

    // Every blocking step of WinHTTP may take at most what is left. The wait
    // for the response headers has a limit of its own (90 s by default),
    // which the four of WinHttpSetTimeouts leave alone.
    void bound(HINTERNET handle) const {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end_ - Clock::now()).count();
        // WinHTTP takes 0 as "wait forever", so a deadline that is already over must become 1 ms,
        // not 0. With 250 ms left the limits are 250; with -30 left they are 1. The upper clamp
        // keeps the value positive when it is cast to int below.
        DWORD timeout = static_cast<DWORD>(std::max<long long>(1, std::min<long long>(left, 0x7FFFFFFF)));
        WinHttpSetTimeouts(handle, static_cast<int>(timeout), static_cast<int>(timeout), static_cast<int>(timeout),
                           static_cast<int>(timeout));
        WinHttpSetOption(handle, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &timeout, sizeof(timeout));
    }

    // Names the whole limit the caller gave, not the part spent in the step that failed.
    std::string timed_out() const { return fmt::format("timed out after {} milliseconds", limit_.count()); }

private:
    std::chrono::milliseconds limit_;
    Clock::time_point end_;
};

// Once the deadline is over, the failure is reported as a time-out whatever the error code,
// because a step cut off by its shortened limit can end with another error.
HttpsFailure step_failure(HttpsFailureStage stage, DWORD error, const Deadline& deadline) {
    if (is_time_out(error) || deadline.passed()) return {stage, deadline.timed_out()};
    return {stage, winhttp_error_text(error)};
}

struct Address {
    std::wstring host;
    INTERNET_PORT port = 0;
    std::wstring path;  // with the query
};

// Only HTTPS addresses are taken.
std::expected<Address, HttpsFailure> https_address(const std::wstring& url) {
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof(parts);
    // A length of -1 with a null pointer asks WinHttpCrackUrl to point into `url` instead of
    // copying. The parts are not null-terminated, so they are read with their lengths below and
    // copied before `url` can go away.
    parts.dwSchemeLength = static_cast<DWORD>(-1);
    parts.dwHostNameLength = static_cast<DWORD>(-1);
    parts.dwUrlPathLength = static_cast<DWORD>(-1);
    parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (!WinHttpCrackUrl(url.c_str(), static_cast<DWORD>(url.size()), 0, &parts)) {
        const DWORD error = GetLastError();
        if (error == ERROR_WINHTTP_UNRECOGNIZED_SCHEME)
            return std::unexpected(
                HttpsFailure{HttpsFailureStage::Request,
                              fmt::format("only HTTPS addresses are allowed ({})", wide_to_utf8(url))});
        return std::unexpected(
            HttpsFailure{HttpsFailureStage::Request, fmt::format("not a web address: {}", wide_to_utf8(url))});
    }
    // WinHttpCrackUrl also accepts plain http, so success alone is not enough.
    if (parts.nScheme != INTERNET_SCHEME_HTTPS)
        return std::unexpected(
            HttpsFailure{HttpsFailureStage::Request,
                              fmt::format("only HTTPS addresses are allowed ({})", wide_to_utf8(url))});
    Address address;
    address.host.assign(parts.lpszHostName, parts.dwHostNameLength);
    address.port = parts.nPort;
    address.path.assign(parts.lpszUrlPath, parts.dwUrlPathLength);
    // The extra info begins with its own question mark, so appending it gives back a path such as
    // /a/b?x=1.
    address.path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    if (address.path.empty()) address.path = L"/";
    return address;
}

// A Location header's target: absolute, scheme-relative, from the root, or
// relative to the current path.
std::wstring redirect_target(const std::wstring& location, const std::wstring& current, const Address& from) {
    if (location.find(L"://") != std::wstring::npos) return location;
    // `current` has already passed https_address, so the scheme taken over here is https.
    const std::wstring scheme = current.substr(0, current.find(L"://"));
    if (location.starts_with(L"//")) return scheme + L":" + location;
    const std::wstring origin = scheme + L"://" + from.host + L":" + std::to_wstring(from.port);
    if (location.starts_with(L"/")) return origin + location;
    // The query goes first, as it may hold slashes of its own. From /a/b?x=1/2 the path is /a/b,
    // cut after its last slash to /a/, so the location "c" gives /a/c.
    const std::wstring path = from.path.substr(0, from.path.find(L'?'));
    return origin + path.substr(0, path.rfind(L'/') + 1) + location;
}

// Asks twice: the first call has no buffer and fails with the size needed, the second fills the
// string. A header that is absent ends the first call with a different error and gives nullopt.
std::optional<std::wstring> header(HINTERNET request, DWORD which) {
    DWORD size = 0;
    WinHttpQueryHeaders(request, which, WINHTTP_HEADER_NAME_BY_INDEX, WINHTTP_NO_OUTPUT_BUFFER, &size,
                        WINHTTP_NO_HEADER_INDEX);
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0) return std::nullopt;
    std::wstring value(size / sizeof(wchar_t), L'\0');
    if (!WinHttpQueryHeaders(request, which, WINHTTP_HEADER_NAME_BY_INDEX, value.data(), &size,
                             WINHTTP_NO_HEADER_INDEX))
        return std::nullopt;
    // Sizes are in bytes. The first counts the terminating null, the second does not: for "1024"
    // that is 10 and then 8, so five characters are allocated and four kept.
    value.resize(size / sizeof(wchar_t));
    return value;
}

DWORD status_code(HINTERNET request) {
    DWORD status = 0;
    DWORD size = sizeof(status);
    WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX,
                        &status, &size, WINHTTP_NO_HEADER_INDEX);
    return status;
}

bool is_redirect(DWORD status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The certificate authorities of VANTREL_CA_FILE (PEM), added to `store`.
std::expected<void, HttpsFailure> load_extra_authorities(const std::string& file, HCERTSTORE store) {
    // Also the answer for a file that opens but yields no usable certificate.
    const auto unreadable = [&] {
        return std::unexpected(HttpsFailure{HttpsFailureStage::Request,
                                       fmt::format("cannot read the certificate authorities of {} ({})",
                                                   EXTRA_CA_VARIABLE, file)});
    };
    // A file that cannot be opened leaves `pem` empty, so no block is found and the count below
    // stays at 0.
    std::ifstream in(path_from_utf8(file), std::ios::binary);
    const std::string pem((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    constexpr std::string_view BEGIN = "-----BEGIN CERTIFICATE-----";
    constexpr std::string_view END = "-----END CERTIFICATE-----";
    int added = 0;
    // Each BEGIN/END block is decoded by itself. One that cannot be decoded or added is skipped,
    // and the rest still count; a BEGIN without an END stops the search.
    for (std::size_t begin = pem.find(BEGIN); begin != std::string::npos; begin = pem.find(BEGIN, begin + 1)) {
        const std::size_t end = pem.find(END, begin);
        if (end == std::string::npos) break;
        const std::string block = pem.substr(begin, end + END.size() - begin);
        DWORD size = 0;
        // First call for the decoded size, second for the bytes. BASE64HEADER expects the BEGIN
        // and END lines, which is why `block` includes both.
        if (!CryptStringToBinaryA(block.c_str(), static_cast<DWORD>(block.size()), CRYPT_STRING_BASE64HEADER, nullptr,
                                  &size, nullptr, nullptr))
            continue;
        std::vector<BYTE> der(size);
        if (!CryptStringToBinaryA(block.c_str(), static_cast<DWORD>(block.size()), CRYPT_STRING_BASE64HEADER,
                                  der.data(), &size, nullptr, nullptr))
            continue;
        if (CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, der.data(), size, CERT_STORE_ADD_ALWAYS,
                                             nullptr))
            ++added;
    }
    if (added == 0) return unreadable();
    return {};
}

// Compares the encoded bytes, so a certificate with the same name but another key does not match.
// The lengths must be compared first, because std::equal reads as many bytes from `b` as `a` has.
bool same_certificate(PCCERT_CONTEXT a, PCCERT_CONTEXT b) {
    return a->cbCertEncoded == b->cbCertEncoded &&
           std::equal(a->pbCertEncoded, a->pbCertEncoded + a->cbCertEncoded, b->pbCertEncoded);
}

// With extra authorities the system's own check of the issuer is off for
// the connection, and this one takes its place: the server's chain must end
// in a root the system trusts or in one of the extra authorities, and the
// usual TLS server checks (host name, validity, usage) still apply.
std::expected<void, HttpsFailure> verify_server(HINTERNET request, HCERTSTORE extra, const std::wstring& host) {
    const auto refused = [](std::string why) {
        return std::unexpected(
            HttpsFailure{HttpsFailureStage::Request, "the server's certificate could not be verified: " + why});
    };
    PCCERT_CONTEXT server = nullptr;
    DWORD size = sizeof(server);
    // WinHTTP hands over a certificate context that the caller must free.
    if (!WinHttpQueryOption(request, WINHTTP_OPTION_SERVER_CERT_CONTEXT, &server, &size) || server == nullptr)
        return refused("the server sent none");
    CERT_CHAIN_PARA chain_para{};
    chain_para.cbSize = sizeof(chain_para);
    PCCERT_CHAIN_CONTEXT chain = nullptr;
    // The extra store only helps to find issuers; being in it does not make a root trusted. A
    // chain that ends in an extra authority is therefore still reported with an untrusted root,
    // which the code below looks for.
    const BOOL built = CertGetCertificateChain(nullptr, server, nullptr, extra, &chain_para, 0, nullptr, &chain);
    // The chain holds its own reference to the server's certificate, so this one can go before the
    // result is looked at.
    CertFreeCertificateContext(server);
    if (!built || chain == nullptr) return refused("no chain");

    std::expected<void, HttpsFailure> verdict;
    const CERT_SIMPLE_CHAIN* simple = chain->rgpChain[0];
    const DWORD errors = chain->TrustStatus.dwErrorStatus;
    bool extra_root = false;
    // The status is a set of bits, and the comparison is exact on purpose: the untrusted root must
    // be the only problem. A chain that is also expired has a further bit set and is refused even
    // if its root is in the file.
    if (errors == CERT_TRUST_IS_UNTRUSTED_ROOT && simple->cElement > 0) {
        // The elements run from the server's certificate at index 0 to the root at the end.
        PCCERT_CONTEXT root = simple->rgpElement[simple->cElement - 1]->pCertContext;
        // CertEnumCertificatesInStore frees the context passed in as the previous one. Leaving the
        // loop early skips that, so the match has to be freed by hand.
        for (PCCERT_CONTEXT ca = CertEnumCertificatesInStore(extra, nullptr); ca != nullptr;
             ca = CertEnumCertificatesInStore(extra, ca)) {
            if (same_certificate(ca, root)) {
                extra_root = true;
                CertFreeCertificateContext(ca);
                break;
            }
        }
    }
    if (errors != CERT_TRUST_NO_ERROR && !extra_root) {
        verdict = refused("its issuer is not trusted");
    } else {
        // The policy structure wants a non-const pointer, so it gets a copy of the name.
        std::wstring name = host;
        SSL_EXTRA_CERT_CHAIN_POLICY_PARA ssl{};
        ssl.cbSize = sizeof(ssl);
        ssl.dwAuthType = AUTHTYPE_SERVER;
        // Forgives the unknown issuer only when that root was found among the extra authorities;
        // the name and the dates are still checked.
        ssl.fdwChecks = extra_root ? SECURITY_FLAG_IGNORE_UNKNOWN_CA : 0;
        ssl.pwszServerName = name.data();
        CERT_CHAIN_POLICY_PARA policy_para{};
        policy_para.cbSize = sizeof(policy_para);
        policy_para.pvExtraPolicyPara = &ssl;
        CERT_CHAIN_POLICY_STATUS status{};
        status.cbSize = sizeof(status);
        if (!CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_SSL, chain, &policy_para, &status) ||
            status.dwError != 0)
            verdict = refused(windows_error_text(status.dwError));
    }
    CertFreeCertificateChain(chain);
    return verdict;
}

// What one hop sends. `body` and `handlers` are borrowed and must outlive the call to perform; a
// redirect may replace the method, headers and body.
struct Request {
    const wchar_t* method = L"GET";
    std::string url;
    std::wstring headers;
    std::string_view body;
    const HttpsBodyHandlers* handlers = nullptr;
};

// Reads the body of a final response into the handlers.
std::expected<void, HttpsFailure> read_body(HINTERNET request, const HttpsBodyHandlers* handlers,
                                       const Deadline& deadline) {
    const auto content_length = header(request, WINHTTP_QUERY_CONTENT_LENGTH);
    // Runs once, before any body byte, and can end the transfer by returning an error. The length
    // is handed over as text and the view is valid only during the call; without the header it is
    // nullopt.
    if (handlers != nullptr && handlers->on_response) {
        const std::string length_text = content_length ? wide_to_utf8(*content_length) : std::string();
        auto kept = handlers->on_response(content_length ? std::optional<std::string_view>(length_text)
                                                         : std::nullopt);
        if (!kept) return std::unexpected(HttpsFailure{HttpsFailureStage::Handler, kept.error()});
    }
    // Stays empty when the length is missing or not a number; a short body can then not be told
    // from a complete one.
    std::optional<unsigned long long> expected;
    if (content_length) {
        try {
            expected = std::stoull(wide_to_utf8(*content_length));
        } catch (const std::exception&) {
        }
    }
    unsigned long long received = 0;
    // Call only when `expected` is set and larger than `received`, or the subtraction is
    // meaningless. With 1000 expected and 600 received it reports 400 bytes.
    const auto cut_short = [&] {
        return HttpsFailure{HttpsFailureStage::Body, fmt::format("the connection closed with {} bytes remaining to read",
                                                                 *expected - received)};
    };
    std::vector<char> piece(BODY_PIECE_BYTES);
    while (true) {
        // The limits set by bound apply to one read each. A server that keeps sending a little at
        // a time would never hit them, so the total is checked on each round.
        if (deadline.passed()) return std::unexpected(HttpsFailure{HttpsFailureStage::Body, deadline.timed_out()});
        deadline.bound(request);
        DWORD count = 0;
        if (!WinHttpReadData(request, piece.data(), BODY_PIECE_BYTES, &count)) {
            const DWORD error = GetLastError();
            // A connection lost before the promised length gets the message with the missing
            // bytes; time-outs and other errors go through step_failure.
            if (!is_time_out(error) && !deadline.passed() && expected && received < *expected)
                return std::unexpected(cut_short());
            return std::unexpected(step_failure(HttpsFailureStage::Body, error, deadline));
        }
        // A successful read of zero bytes marks the end of the body.
        if (count == 0) break;
        received += count;
        if (handlers != nullptr && handlers->on_body) {
            // The span points into `piece`, which the next read overwrites, so a handler has to
            // copy what it wants to keep.
            auto kept = handlers->on_body(std::span<const char>(piece.data(), count));
            if (!kept) return std::unexpected(HttpsFailure{HttpsFailureStage::Handler, kept.error()});
        }
    }
    // An orderly end can still come too early, so the count is compared here as well.
    if (expected && received < *expected) return std::unexpected(cut_short());
    return {};
}

// Carries out the whole exchange on the calling thread. `request` is taken by value because
// redirects change it.
std::expected<void, HttpsFailure> perform(Request request, std::chrono::milliseconds time_limit) {
    const Deadline deadline(time_limit);
    CertificateStore extra;
    const auto extra_file = environment_variable(EXTRA_CA_VARIABLE);
    // A file that is named but unusable fails the request; there is no quiet return to the
    // system's authorities alone.
    if (extra_file) {
        auto loaded = load_extra_authorities(*extra_file, extra.value);
        if (!loaded) return loaded;
    }

    InternetHandle session(WinHttpOpen(L"Vantrel/" VANTREL_VERSION, WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY,
                                       WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
    // Systems before Windows 8.1 know only the configured proxy.
    if (session.value == nullptr)
        session = InternetHandle(WinHttpOpen(L"Vantrel/" VANTREL_VERSION, WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                                             WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
    if (session.value == nullptr)
        return std::unexpected(HttpsFailure{HttpsFailureStage::Request, winhttp_error_text(GetLastError())});
    // Redirects are followed here, so that each hop is checked to be HTTPS.
    DWORD never = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
    // Set on the session, so the requests opened from it inherit it.
    WinHttpSetOption(session.value, WINHTTP_OPTION_REDIRECT_POLICY, &never, sizeof(never));

    std::wstring url = utf8_to_wide(request.url);
    // One round per request. The connection and request handles belong to the round and are closed
    // at its end, the request before its connection; the session stays open across hops.
    for (int hop = 0;; ++hop) {
        auto address = https_address(url);
        if (!address) return std::unexpected(address.error());
        deadline.bound(session.value);
        InternetHandle connection(WinHttpConnect(session.value, address->host.c_str(), address->port, 0));
        if (connection.value == nullptr)
            return std::unexpected(step_failure(HttpsFailureStage::Request, GetLastError(), deadline));
        InternetHandle handle(WinHttpOpenRequest(connection.value, request.method, address->path.c_str(), nullptr,
                                                 WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                                 WINHTTP_FLAG_SECURE));
        if (handle.value == nullptr)
            return std::unexpected(step_failure(HttpsFailureStage::Request, GetLastError(), deadline));
        if (extra_file) {
            // Lets the handshake finish with an issuer the system does not know, so it must be set
            // before sending. verify_server then makes up for the check that is turned off here.
            DWORD flags = SECURITY_FLAG_IGNORE_UNKNOWN_CA;
            WinHttpSetOption(handle.value, WINHTTP_OPTION_SECURITY_FLAGS, &flags, sizeof(flags));
        }
        // Time has passed since the last call, so the limits are worked out again.
        deadline.bound(handle.value);
        // The body follows only once the server has been checked.
        if (!WinHttpSendRequest(handle.value, request.headers.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS
                                                                      : request.headers.c_str(),
                                static_cast<DWORD>(request.headers.size()), WINHTTP_NO_REQUEST_DATA, 0,
                                static_cast<DWORD>(request.body.size()), 0))
            return std::unexpected(step_failure(HttpsFailureStage::Request, GetLastError(), deadline));
        if (extra_file) {
            auto verified = verify_server(handle.value, extra.value, address->host);
            if (!verified) return verified;
        }
        // A fresh view for each hop, so a 307 or 308 sends the body again from its first byte.
        std::string_view unsent = request.body;
        while (!unsent.empty()) {
            DWORD written = 0;
            deadline.bound(handle.value);
            if (!WinHttpWriteData(handle.value, unsent.data(), static_cast<DWORD>(unsent.size()), &written))
                return std::unexpected(step_failure(HttpsFailureStage::Request, GetLastError(), deadline));
            // One write may take less than it was offered, so the loop goes on with the remainder.
            unsent.remove_prefix(written);
        }
        deadline.bound(handle.value);
        if (!WinHttpReceiveResponse(handle.value, nullptr))
            return std::unexpected(step_failure(HttpsFailureStage::Request, GetLastError(), deadline));

        const DWORD status = status_code(handle.value);
        if (is_redirect(status)) {
            const auto location = header(handle.value, WINHTTP_QUERY_LOCATION);
            if (!location)
                return std::unexpected(
                    HttpsFailure{HttpsFailureStage::Request, fmt::format("a redirect ({}) without a Location", status)});
            // `hop` counts the redirects already followed. Hops 0 to 9 may each lead to another,
            // so up to eleven requests go out, and a redirect in answer to the eleventh is the
            // failure.
            if (hop == MAX_REDIRECTS)
                return std::unexpected(HttpsFailure{HttpsFailureStage::Request,
                                               fmt::format("more than {} redirects", MAX_REDIRECTS)});
            url = redirect_target(*location, url, *address);
            // As browsers do: after 301, 302 and 303 a POST goes on as a GET.
            if (status != 307 && status != 308) {
                request.method = L"GET";
                // The headers described the body, such as its Content-Type, so they go together
                // with it.
                request.headers.clear();
                request.body = {};
            }
            continue;
        }
        // Checked before read_body, so the handlers never see the text of an error page.
        if (status >= 400)
            return std::unexpected(
                HttpsFailure{HttpsFailureStage::Request, fmt::format("The requested URL returned error: {}", status)});
        return read_body(handle.value, request.handlers, deadline);
    }
}

}  // namespace

// `handlers` is passed on by address, which works because perform returns only after the last
// handler call.
std::expected<void, HttpsFailure> https_get_streamed(const std::string& url, std::chrono::milliseconds time_limit,
                                                     const HttpsBodyHandlers& handlers) {
    return perform(Request{L"GET", url, {}, {}, &handlers}, time_limit);
}

std::expected<void, HttpsFailure> https_post(const std::string& url, std::string_view content_type,
                                             std::string_view body, std::chrono::milliseconds time_limit) {
    const std::wstring headers = L"Content-Type: " + utf8_to_wide(content_type) + L"\r\n";
    // No handlers: the response body is read and dropped, yet one that is cut short still makes
    // the call fail.
    return perform(Request{L"POST", url, headers, body, nullptr}, time_limit);
}

// Gives only the host, without the port, and an empty string when the URL cannot be split. Unlike
// https_address it does not look at the scheme.
std::string url_host(const std::string& url) {
    const std::wstring wide = utf8_to_wide(url);
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof(parts);
    parts.dwHostNameLength = static_cast<DWORD>(-1);
    if (!WinHttpCrackUrl(wide.c_str(), static_cast<DWORD>(wide.size()), 0, &parts) || parts.lpszHostName == nullptr)
        return {};
    // The host pointer leads into `wide`, so the text is converted before that string goes away.
    return wide_to_utf8(std::wstring_view(parts.lpszHostName, parts.dwHostNameLength));
}

}  // namespace vantrel
