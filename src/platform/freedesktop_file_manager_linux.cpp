/*
 * Builds the argument lists for two command-line bus clients, without the program's own name and
 * without running anything. Both carry the same percent-encoded URI, each wrapped in the syntax
 * its tool parses.
 */
#include "platform/freedesktop_file_manager.h"

#include <fmt/format.h>

namespace vantrel {
namespace {

constexpr const char* SERVICE = "org.freedesktop.FileManager1";
constexpr const char* OBJECT_PATH = "/org/freedesktop/FileManager1";
constexpr const char* METHOD = "org.freedesktop.FileManager1.ShowItems";

bool kept_in_uri(unsigned char byte) {
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
           byte == '-' || byte == '.' || byte == '_' || byte == '~' || byte == '/';
}

}  // namespace

std::string file_uri(const std::filesystem::path& absolute_path) {
    std::string uri = "file://";
    for (unsigned char byte : absolute_path.native()) {
        if (kept_in_uri(byte))
            uri.push_back(static_cast<char>(byte));
        else
            uri += fmt::format("%{:02X}", byte);
    }
    return uri;
}

std::vector<std::string> show_items_dbus_send_args(const std::filesystem::path& absolute_path) {
    // This timeout is in milliseconds and the gdbus one in seconds, so both wait five seconds.
    return {"--session",
            "--print-reply",
            "--reply-timeout=5000",
            fmt::format("--dest={}", SERVICE),
            OBJECT_PATH,
            METHOD,
            "array:string:" + file_uri(absolute_path),
            "string:"};
}

std::vector<std::string> show_items_gdbus_args(const std::filesystem::path& absolute_path) {
    // gdbus parses the URI as text inside a quoted array; a quote in the file name has already
    // become %27.
    return {"call",         "--session",   "--timeout", "5",
            "--dest",       SERVICE,       "--object-path", OBJECT_PATH,
            "--method",     METHOD,        fmt::format("['{}']", file_uri(absolute_path)), "''"};
}

}  // namespace vantrel
