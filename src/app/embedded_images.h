// The images compiled into the program: the window icon and the logo. Their
// bytes are generated into the build at compile time from assets/.
#pragma once

#include <span>

namespace vantrel {

// 256 x 256 PNG, 8-bit RGB: the window icon, and the logo when the JPEG fails.
std::span<const unsigned char> embedded_icon_png();
// 1024 x 1024 baseline JPEG: the header logo, and the icon when the PNG fails.
std::span<const unsigned char> embedded_logo_jpg();

}  // namespace vantrel
