# What the engine links on Windows: libwebp built from Debian's source package
# (scripts/build-windows.sh), stb_image compiled here from Debian's header
# (Debian's libstb ships it compiled), and the system's own HTTPS client,
# digest, certificate and shell libraries.
find_package(WebP CONFIG REQUIRED)

find_path(STB_INCLUDE_DIR stb/stb_image.h REQUIRED)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/stb_image.c
     CONTENT "#define STB_IMAGE_IMPLEMENTATION\n#include <stb/stb_image.h>\n")
add_library(stb_image STATIC ${CMAKE_BINARY_DIR}/stb_image.c)
target_include_directories(stb_image SYSTEM PUBLIC ${STB_INCLUDE_DIR})

set(VANTREL_SYSTEM_LIBRARIES WebP::webp stb_image winhttp bcrypt crypt32 shell32 ole32 uuid advapi32)
