#include "ui/look/pictographs.h"

#include "utf8_text.h"

namespace vantrel {

namespace {

std::string utf8(char32_t code_point) { return code_points_to_utf8(std::u32string_view(&code_point, 1)); }

}  // namespace

std::string to_imgui_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        // Every pictograph is a four-byte sequence starting with 0xF0.
        bool replaced = false;
        if (static_cast<unsigned char>(text[i]) == 0xF0) {
            for (const auto& pictograph : PICTOGRAPHS) {
                const std::string encoded = utf8(pictograph.code_point);
                // substr() stops at the end of the text, so a sequence cut short matches nothing
                // and is copied as it is.
                if (text.substr(i, encoded.size()) == encoded) {
                    out += utf8(pictograph.stand_in);
                    i += encoded.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) out += text[i++];
    }
    return out;
}

}  // namespace vantrel
