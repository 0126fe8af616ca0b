# The desktop program: Dear ImGui with its GLFW and OpenGL 3 back ends, the
# preview player (libmpv, loaded at run time) and the views.
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/WindowsGuiLibraries.cmake)
else()
  include(${CMAKE_CURRENT_LIST_DIR}/LinuxGuiLibraries.cmake)
endif()

# The preview player: libmpv's headers give the types; the library itself is
# opened at run time from trusted paths, never linked. It serves the
# application state through the state's player interface.
file(GLOB PREVIEW_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/mpv/*.cpp)
list(FILTER PREVIEW_SOURCES EXCLUDE REGEX "${VANTREL_OTHER_PLATFORM_SUFFIX}")
add_library(vantrel_preview STATIC ${PREVIEW_SOURCES})
target_compile_options(vantrel_preview PRIVATE ${VANTREL_WARNINGS})
target_link_libraries(vantrel_preview PUBLIC vantrel_app_state OpenGL::GL ${CMAKE_DL_LIBS})

# Compiles a binary file into `target` as a function returning its bytes,
# declared in `header`; regenerated when the file changes.
function(vantrel_embed_file target function input header)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/embedded/${function}.cpp)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DFUNCTION=${function} -DHEADER=${header}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/EmbedFile.cmake
    DEPENDS ${input} ${CMAKE_CURRENT_SOURCE_DIR}/cmake/EmbedFile.cmake
    COMMENT "Embedding ${input}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()

# The views and their look (theme, fonts, styled widgets): Dear ImGui on top
# of the application state, without the window or the player.
file(GLOB_RECURSE UI_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/ui/*.cpp)
add_library(vantrel_ui STATIC ${UI_SOURCES})
target_compile_options(vantrel_ui PRIVATE ${VANTREL_WARNINGS})
target_link_libraries(vantrel_ui PUBLIC vantrel_app_state vantrel_toolkit)
find_file(VANTREL_TEXT_FONT DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_file(VANTREL_BOLD_TEXT_FONT DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_file(VANTREL_SYMBOL_FONT NAMES Symbola_hint.ttf Symbola.ttf
          PATHS /usr/share/fonts/truetype/ancient-scripts /usr/share/fonts/truetype/symbola
          REQUIRED NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
vantrel_embed_file(vantrel_ui embedded_text_font ${VANTREL_TEXT_FONT} ui/look/embedded_fonts.h)
vantrel_embed_file(vantrel_ui embedded_bold_text_font ${VANTREL_BOLD_TEXT_FONT} ui/look/embedded_fonts.h)
vantrel_embed_file(vantrel_ui embedded_symbol_font ${VANTREL_SYMBOL_FONT} ui/look/embedded_fonts.h)

# The shell: window, input, frame loop, textures, the desktop's file chooser
# and the start-up wiring; everything but the entry point, so tests can drive it.
file(GLOB SHELL_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/app/*.cpp)
list(FILTER SHELL_SOURCES EXCLUDE REGEX "/src/app/main\\.cpp$")
list(FILTER SHELL_SOURCES EXCLUDE REGEX "${VANTREL_OTHER_PLATFORM_SUFFIX}")
add_library(vantrel_gui STATIC ${SHELL_SOURCES})
target_compile_options(vantrel_gui PRIVATE ${VANTREL_WARNINGS})
target_link_libraries(vantrel_gui PUBLIC vantrel_ui vantrel_preview vantrel_imgui_backends
                      ${VANTREL_WINDOW_SYSTEM_LIBRARIES})
vantrel_embed_file(vantrel_gui embedded_icon_png ${CMAKE_CURRENT_SOURCE_DIR}/assets/icon.png app/embedded_images.h)
vantrel_embed_file(vantrel_gui embedded_logo_jpg ${CMAKE_CURRENT_SOURCE_DIR}/assets/logo.jpg app/embedded_images.h)

add_executable(vantrel ${CMAKE_CURRENT_SOURCE_DIR}/src/app/main.cpp)
target_compile_options(vantrel PRIVATE ${VANTREL_WARNINGS})
target_link_libraries(vantrel PRIVATE vantrel_gui)
set_target_properties(vantrel PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/WindowsProgram.cmake)
endif()
