#include "mpv/mpv_api.h"

#include <fmt/format.h>

#include "utf8_text.h"

namespace vantrel {

std::string mpv_error_text(const MpvApi& api, int code) {
    const char* text = api.error_string != nullptr ? api.error_string(code) : nullptr;
    if (text == nullptr) return fmt::format("mpv error {}", code);
    return to_valid_utf8(text);
}

}  // namespace vantrel
