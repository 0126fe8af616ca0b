# What the desktop program links on Linux, from Debian's packages:
#   vantrel_toolkit          Dear ImGui with its FreeType builder and stb (the views)
#   vantrel_imgui_backends   its GLFW and OpenGL 3 back ends, GLFW, OpenGL (the shell)
#   VANTREL_WINDOW_SYSTEM_LIBRARIES  what the shell calls of the window system
find_package(glfw3 REQUIRED)
find_package(OpenGL REQUIRED)
find_package(Freetype REQUIRED)
find_package(X11 REQUIRED)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)

add_library(vantrel_toolkit INTERFACE)
target_link_libraries(vantrel_toolkit INTERFACE PkgConfig::IMGUI PkgConfig::STB Freetype::Freetype)
target_include_directories(vantrel_toolkit SYSTEM INTERFACE /usr/include/imgui)

# Debian ships the back ends as sources only.
set(IMGUI_BACKENDS_DIR /usr/share/doc/libimgui-dev/examples/backends)
add_library(vantrel_imgui_backends STATIC
  ${IMGUI_BACKENDS_DIR}/imgui_impl_glfw.cpp
  ${IMGUI_BACKENDS_DIR}/imgui_impl_opengl3.cpp)
target_include_directories(vantrel_imgui_backends SYSTEM PUBLIC /usr/include/imgui /usr/include/imgui/backends)
target_link_libraries(vantrel_imgui_backends PUBLIC vantrel_toolkit glfw OpenGL::GL)
# The 1.86 OpenGL loader fills its 54 function pointers through a 53-entry
# array view of the same union: inside the object, but out of the array's
# bounds, which stops the sanitizer build at start-up.
if(VANTREL_SANITIZE)
  set_source_files_properties(${IMGUI_BACKENDS_DIR}/imgui_impl_opengl3.cpp PROPERTIES COMPILE_OPTIONS -fno-sanitize=bounds)
endif()

# Xlib itself for the drag-over watch on the window (GLFW opens its own copy).
set(VANTREL_WINDOW_SYSTEM_LIBRARIES X11::X11)
