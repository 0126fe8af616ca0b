# What the desktop program links on Windows: GLFW, FreeType and Dear ImGui
# (with its FreeType builder and its GLFW and OpenGL 3 back ends) built from
# Debian's source packages by scripts/build-windows.sh, and the system's own
# libraries. The same targets as LinuxGuiLibraries.cmake:
#   vantrel_toolkit, vantrel_imgui_backends, VANTREL_WINDOW_SYSTEM_LIBRARIES
find_package(glfw3 REQUIRED)
find_package(OpenGL REQUIRED)
find_package(Freetype REQUIRED)
find_package(imgui CONFIG REQUIRED)

add_library(vantrel_toolkit INTERFACE)
# <stb_image.h> as Debian's pkg-config file gives it.
target_include_directories(vantrel_toolkit SYSTEM INTERFACE ${STB_INCLUDE_DIR}/stb)
target_link_libraries(vantrel_toolkit INTERFACE imgui::imgui stb_image Freetype::Freetype)

add_library(vantrel_imgui_backends INTERFACE)
target_link_libraries(vantrel_imgui_backends INTERFACE vantrel_toolkit glfw OpenGL::GL)

# COM for the file dialog, the drop target and the taskbar button.
set(VANTREL_WINDOW_SYSTEM_LIBRARIES ole32 oleaut32 uuid shell32)
