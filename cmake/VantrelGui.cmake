# The desktop program: Dear ImGui with its GLFW and OpenGL 3 back ends, the
# preview player (libmpv, loaded at run time) and the views.
find_package(glfw3 REQUIRED)
find_package(OpenGL REQUIRED)
find_package(Freetype REQUIRED)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)

# Debian ships the back ends as sources only.
set(IMGUI_BACKENDS_DIR /usr/share/doc/libimgui-dev/examples/backends)
add_library(vantrel_imgui_backends STATIC
  ${IMGUI_BACKENDS_DIR}/imgui_impl_glfw.cpp
  ${IMGUI_BACKENDS_DIR}/imgui_impl_opengl3.cpp)
target_include_directories(vantrel_imgui_backends SYSTEM PUBLIC /usr/include/imgui /usr/include/imgui/backends)
target_link_libraries(vantrel_imgui_backends PUBLIC PkgConfig::IMGUI PkgConfig::STB glfw OpenGL::GL Freetype::Freetype)
# The 1.86 OpenGL loader fills its 54 function pointers through a 53-entry
# array view of the same union: inside the object, but out of the array's
# bounds, which stops the sanitizer build at start-up.
if(VANTREL_SANITIZE)
  set_source_files_properties(${IMGUI_BACKENDS_DIR}/imgui_impl_opengl3.cpp PROPERTIES COMPILE_OPTIONS -fno-sanitize=bounds)
endif()

# The preview player: libmpv's headers give the types; the library itself is
# opened at run time from trusted paths, never linked.
file(GLOB PREVIEW_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/mpv/*.cpp)
list(FILTER PREVIEW_SOURCES EXCLUDE REGEX "_windows\\.cpp$")
if(PREVIEW_SOURCES)
  add_library(vantrel_preview STATIC ${PREVIEW_SOURCES})
  target_compile_options(vantrel_preview PRIVATE ${VANTREL_WARNINGS})
  target_link_libraries(vantrel_preview PUBLIC vantrel_core OpenGL::GL ${CMAKE_DL_LIBS})
endif()

# Compiles a binary file into `target` as a function returning its bytes;
# regenerated when the file changes.
function(vantrel_embed_file target function input)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/embedded/${function}.cpp)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DFUNCTION=${function}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/EmbedFile.cmake
    DEPENDS ${input} ${CMAKE_CURRENT_SOURCE_DIR}/cmake/EmbedFile.cmake
    COMMENT "Embedding ${input}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()

# Application state, frame loop and views; everything but the entry point, so
# tests can drive it.
file(GLOB GUI_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/src/app/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/ui/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/settings_ui/*.cpp)
list(FILTER GUI_SOURCES EXCLUDE REGEX "/src/app/main\\.cpp$")
list(FILTER GUI_SOURCES EXCLUDE REGEX "_windows\\.cpp$")
if(GUI_SOURCES)
  add_library(vantrel_gui STATIC ${GUI_SOURCES})
  target_compile_options(vantrel_gui PRIVATE ${VANTREL_WARNINGS})
  target_link_libraries(vantrel_gui PUBLIC vantrel_core vantrel_imgui_backends)
  if(TARGET vantrel_preview)
    target_link_libraries(vantrel_gui PUBLIC vantrel_preview)
  endif()

  # Images and fonts compiled into the program.
  find_file(VANTREL_TEXT_FONT DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED NO_DEFAULT_PATH)
  find_file(VANTREL_BOLD_TEXT_FONT DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED NO_DEFAULT_PATH)
  find_file(VANTREL_SYMBOL_FONT NAMES Symbola_hint.ttf Symbola.ttf
            PATHS /usr/share/fonts/truetype/ancient-scripts /usr/share/fonts/truetype/symbola REQUIRED NO_DEFAULT_PATH)
  vantrel_embed_file(vantrel_gui embedded_icon_png ${CMAKE_CURRENT_SOURCE_DIR}/assets/icon.png)
  vantrel_embed_file(vantrel_gui embedded_logo_jpg ${CMAKE_CURRENT_SOURCE_DIR}/assets/logo.jpg)
  vantrel_embed_file(vantrel_gui embedded_text_font ${VANTREL_TEXT_FONT})
  vantrel_embed_file(vantrel_gui embedded_bold_text_font ${VANTREL_BOLD_TEXT_FONT})
  vantrel_embed_file(vantrel_gui embedded_symbol_font ${VANTREL_SYMBOL_FONT})
endif()

if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/src/app/main.cpp)
  add_executable(vantrel ${CMAKE_CURRENT_SOURCE_DIR}/src/app/main.cpp)
  target_compile_options(vantrel PRIVATE ${VANTREL_WARNINGS})
  target_link_libraries(vantrel PRIVATE vantrel_gui)
  set_target_properties(vantrel PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
endif()
