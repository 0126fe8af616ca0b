// The program's HTTPS requests (update manifest, installer, reports), made
// with libcurl on Linux and the system's WinHTTP on Windows. Whatever the
// address says, only HTTPS is spoken, also after a redirect (at most 10 are
// followed); the server's certificate and host name are verified; one time
// limit covers the whole request, body included; a response status of 400 or
// above is a failure. VANTREL_CA_FILE may name a PEM file of extra
// certificate authorities to trust besides the system's. Nothing is retried.
// Safe to use from several threads at once.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vantrel {

enum class HttpsFailureStage {
    Request,  // no usable response: no connection, TLS, time-out, status 400 or above
    Body,     // the response began, then reading its body failed (time-out, connection lost)
    Handler,  // a handler below refused to go on; the text is its own
};

struct HttpsFailure {
    HttpsFailureStage stage = HttpsFailureStage::Request;
    std::string message;  // the client's error text, or the handler's
};

// What a streamed GET does with the response. An error returned by either
// handler ends the transfer with that text and stage Handler.
struct HttpsBodyHandlers {
    // Once, when the response has begun with a status below 400, before any
    // body byte: the raw value of its Content-Length header, if it has one.
    std::function<std::expected<void, std::string>(std::optional<std::string_view> content_length)> on_response;
    // For each piece of the body, in order; at most 65,536 bytes each.
    std::function<std::expected<void, std::string>(std::span<const char> bytes)> on_body;
};

// GET `url`, handing the body to `handlers` as it arrives.
std::expected<void, HttpsFailure> https_get_streamed(const std::string& url, std::chrono::milliseconds time_limit,
                                                     const HttpsBodyHandlers& handlers);

// GET `url` and return its body, which may hold at most `max_body_bytes`
// (more is a failure of stage Handler).
std::expected<std::string, HttpsFailure> https_get(const std::string& url, std::chrono::milliseconds time_limit,
                                                   std::size_t max_body_bytes);

// POST `body` with the given content type and wait for the answer, whose
// body is discarded.
std::expected<void, HttpsFailure> https_post(const std::string& url, std::string_view content_type,
                                             std::string_view body, std::chrono::milliseconds time_limit);

// The host part of `url` ("updates.example.org" for
// "https://updates.example.org:8443/x"); empty when it has none.
std::string url_host(const std::string& url);

}  // namespace vantrel
