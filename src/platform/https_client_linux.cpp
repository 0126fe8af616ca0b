/*
 * Makes GET and POST requests with libcurl, using one easy handle and one Transfer per call.
 * new_request sets the options and registers the Transfer's address with the callbacks, so it must
 * stay in place until perform returns. While curl_easy_perform runs, the callbacks announce the
 * response once, pass on body pieces and record errors in the Transfer. perform then turns that
 * record and libcurl's code into a failure stage and message.
 */
#include "platform/https_client.h"

#include <memory>
#include <mutex>

#include <curl/curl.h>
#include <fmt/format.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include "platform/curl_options.h"
#include "platform/system_environment.h"

namespace vantrel {
namespace {

// These are long because curl_easy_setopt reads numeric options as long.
constexpr long MAX_REDIRECTS = 10;
constexpr long BODY_PIECE_BYTES = 65'536;
constexpr const char* EXTRA_CA_VARIABLE = "VANTREL_CA_FILE";

struct EasyHandleDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using EasyHandle = std::unique_ptr<CURL, EasyHandleDeleter>;

struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, HeaderListDeleter>;

// libcurl's global set-up is not safe to race with a first request on
// another thread, so it happens once, before any handle exists.
void initialise_curl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// One request's state, shared with libcurl's callbacks.
struct Transfer {
    CURL* curl = nullptr;
    // Stays nullptr for a POST, whose response body is then dropped.
    const HttpsBodyHandlers* handlers = nullptr;
    std::string extra_ca_file;
    // Also decides whether a later failure counts as stage Body or Request.
    bool response_started = false;
    std::optional<std::string> handler_error;
    std::optional<std::string> ca_error;
    // libcurl writes its detailed error text here during the transfer; an empty buffer means it
    // gave none.
    char error_buffer[CURL_ERROR_SIZE] = {};

    // Reached from on_header, on_body and perform, whichever comes first. The flag is set before
    // the handler runs, so on_response is called at most once, even if it refuses.
    bool begin_response() {
        if (response_started) return true;
        response_started = true;
        if (!handlers || !handlers->on_response) return true;
        std::optional<std::string_view> content_length;
        curl_header* header = nullptr;
        // Index 0 takes the first such header and -1 the last request of a redirect chain. The
        // value belongs to libcurl, so a handler that wants to keep it must copy it.
        if (curl_easy_header(curl, "Content-Length", 0, CURLH_HEADER, -1, &header) == CURLHE_OK) {
            content_length = header->value;
        }
        return keep(handlers->on_response(content_length));
    }

    bool keep(const std::expected<void, std::string>& handled) {
        if (handled) return true;
        handler_error = handled.error();
        return false;
    }
};

// The blank line that ends a final (2xx) response's headers starts the body;
// redirects and error responses end their headers the same way and are
// skipped.
size_t on_header(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::string_view line(data, size * count);
    if (line == "\r\n" || line == "\n") {
        long status = 0;
        curl_easy_getinfo(transfer->curl, CURLINFO_RESPONSE_CODE, &status);
        // Returning 0 for a line that has bytes makes libcurl abort the transfer. A 301 passes
        // through here untouched; a 200 starts the response.
        if (status >= 200 && status < 300 && !transfer->begin_response()) return 0;
    }
    return size * count;
}

size_t on_body(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    // Covers a response on_header skipped, such as a 300 without a Location: it is not followed,
    // and its first body bytes start the response here.
    if (!transfer->begin_response()) return 0;
    if (transfer->handlers && transfer->handlers->on_body &&
        !transfer->keep(transfer->handlers->on_body(std::span<const char>(data, size * count)))) {
        return 0;
    }
    return size * count;
}

// Adds the extra certificate authorities to the ones libcurl has loaded.
CURLcode add_extra_authorities(CURL*, void* ssl_context, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    // The store still belongs to the SSL context, so it is not freed here.
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(ssl_context));
    if (X509_STORE_load_file(store, transfer->extra_ca_file.c_str()) != 1) {
        transfer->ca_error =
            fmt::format("cannot read the certificate authorities of {} ({})", EXTRA_CA_VARIABLE, transfer->extra_ca_file);
        return CURLE_SSL_CACERT_BADFILE;
    }
    return CURLE_OK;
}

std::expected<EasyHandle, HttpsFailure> new_request(const std::string& url, std::chrono::milliseconds time_limit,
                                                    Transfer& transfer) {
    initialise_curl();
    EasyHandle handle(curl_easy_init());
    if (!handle) return std::unexpected(HttpsFailure{HttpsFailureStage::Request, "cannot create an HTTPS request"});
    CURL* curl = handle.get();
    transfer.curl = curl;
    // The first protocol list covers the given address, the second the redirect targets. A time
    // limit of 0 means no limit to libcurl, so callers need a positive one.
    const CurlOption promises[] = {
        {CURLOPT_URL, "the address", url.c_str()},
        {CURLOPT_PROTOCOLS_STR, "the protocol list", "https"},
        {CURLOPT_REDIR_PROTOCOLS_STR, "the redirect protocol list", "https"},
        {CURLOPT_MAXREDIRS, "the redirect limit", MAX_REDIRECTS},
        {CURLOPT_SSL_VERIFYPEER, "certificate verification", 1L},
        {CURLOPT_SSL_VERIFYHOST, "host name verification", 2L},
        {CURLOPT_TIMEOUT_MS, "the time limit", static_cast<long>(time_limit.count())},
    };
    if (auto set = set_curl_options(curl, promises); !set)
        return std::unexpected(HttpsFailure{HttpsFailureStage::Request, std::move(set.error())});
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    // Ends a response of 400 or above with an error, so its error page does not reach on_body.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    // Time-outs must not use signals: requests run on several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, BODY_PIECE_BYTES);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, transfer.error_buffer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, on_header);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    if (auto extra = environment_variable(EXTRA_CA_VARIABLE)) {
        // Kept in the Transfer because the callback reads it later, when the TLS connection is set
        // up.
        transfer.extra_ca_file = std::move(*extra);
        curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, add_extra_authorities);
        curl_easy_setopt(curl, CURLOPT_SSL_CTX_DATA, &transfer);
    }
    return handle;
}

std::expected<void, HttpsFailure> perform(Transfer& transfer) {
    const CURLcode code = curl_easy_perform(transfer.curl);
    if (code == CURLE_OK) {
        // A response without body bytes has still begun.
        if (transfer.begin_response()) return {};
        return std::unexpected(HttpsFailure{HttpsFailureStage::Handler, *transfer.handler_error});
    }
    // Checked before libcurl's code, which after a refusing handler only reports the aborted
    // write.
    if (transfer.handler_error) {
        return std::unexpected(HttpsFailure{HttpsFailureStage::Handler, *transfer.handler_error});
    }
    // Takes the most specific text there is: the authority file error, then libcurl's detail, then
    // the general text for the code.
    std::string message = transfer.ca_error ? *transfer.ca_error
                           : transfer.error_buffer[0] != '\0' ? std::string(transfer.error_buffer)
                                                              : std::string(curl_easy_strerror(code));
    // Also what a redirect to plain HTTP ends in.
    if (code == CURLE_UNSUPPORTED_PROTOCOL) message = fmt::format("only HTTPS addresses are allowed ({})", message);
    // A time-out before the final headers is stage Request; the same time-out halfway through the
    // body is stage Body.
    const auto stage = transfer.response_started ? HttpsFailureStage::Body : HttpsFailureStage::Request;
    return std::unexpected(HttpsFailure{stage, std::move(message)});
}

}  // namespace

std::expected<void, HttpsFailure> https_get_streamed(const std::string& url, std::chrono::milliseconds time_limit,
                                                     const HttpsBodyHandlers& handlers) {
    // Declared before the handle so that it is destroyed after it, as the handle holds pointers
    // into it.
    Transfer transfer;
    transfer.handlers = &handlers;
    auto handle = new_request(url, time_limit, transfer);
    if (!handle) return std::unexpected(handle.error());
    return perform(transfer);
}

std::expected<void, HttpsFailure> https_post(const std::string& url, std::string_view content_type,
                                             std::string_view body, std::chrono::milliseconds time_limit) {
    Transfer transfer;
    auto handle = new_request(url, time_limit, transfer);
    if (!handle) return std::unexpected(handle.error());
    // libcurl does not copy the list, so `headers` must outlive perform.
    HeaderList headers(curl_slist_append(nullptr, fmt::format("Content-Type: {}", content_type).c_str()));
    curl_easy_setopt(transfer.curl, CURLOPT_HTTPHEADER, headers.get());
    // A string_view has no terminating zero and may contain zero bytes; without the size, libcurl
    // would measure the body with strlen.
    curl_easy_setopt(transfer.curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    // Makes the request a POST. The bytes are not copied, so the caller's body must stay valid
    // until perform returns.
    curl_easy_setopt(transfer.curl, CURLOPT_POSTFIELDS, body.data());
    return perform(transfer);
}

std::string url_host(const std::string& url) {
    initialise_curl();
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
    // Without flags libcurl guesses no scheme, so "updates.example.org/x" fails to parse and gives
    // an empty result.
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return {};
    char* host = nullptr;
    if (curl_url_get(parsed.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK) return {};
    // Copied first, because the string from curl_url_get must be given back with curl_free.
    std::string text(host);
    curl_free(host);
    return text;
}

}  // namespace vantrel
