# Which tests the Windows build runs under wine: its own (this folder) and
# the shared ones that need neither Linux process tools, nor an X server, nor
# the fake tools among the helpers. Paths are matched from tests/.
set(WINDOWS_LINUX_ONLY_SUPPORT
    "/support/(x11_session|window_stand_in|child_processes|scoped_stdin|recording_installer|answered_consent|scripted_job_runner|job_outcome|small_disk)\\.cpp$")

# Left out: tests that expect Linux's byte names, ".deb" installers or its
# help text, and those that run the openssl program: wine starts a Linux
# program without a process handle, so its exit status cannot be read (the
# HTTPS test server works around this for itself).
set(WINDOWS_TEST_FILES
  windows/[^/]+
  strict_json number_parse path_components sip_hash channel
  ffmpeg/planning/[^/]+ "settings/(compression_enums|build_job|compression_settings|trim_and_cuts|settings_resolve|settings_text)"
  ffmpeg/tools/ffmpeg_dialect
  "platform/(https_client|sha512_hasher)"
  updater/version_number
  "cli/(settings_assignment|progress_display)")
list(JOIN WINDOWS_TEST_FILES "|" WINDOWS_TEST_SOURCES)
set(WINDOWS_TEST_SOURCES "/tests/(${WINDOWS_TEST_SOURCES})_test\\.cpp$")

# Ctrl-C from a terminal reaches a program under wine as a signal to its
# process, which only a Linux-side script can send, to wine's own loader.
add_test(NAME CliProgram.CtrlCFromATerminalStopsTheEncode
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/ctrl_c_under_wine.sh /usr/lib/wine/wine64
                 ${CMAKE_BINARY_DIR}/vantrel-cli.exe)
set_tests_properties(CliProgram.CtrlCFromATerminalStopsTheEncode PROPERTIES TIMEOUT 600)

# Stand-ins for libmpv-2.dll: one with every entry point the program
# resolves, one without mpv_render_context_free. Built beside the helpers,
# which every test program waits for.
foreach(library libmpv_stand_in libmpv_without_render_context_free)
  add_library(${library} SHARED ${CMAKE_CURRENT_LIST_DIR}/libraries/libmpv_stand_in.c)
  set_target_properties(${library} PROPERTIES PREFIX "" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/test_helpers)
  list(APPEND HELPER_TARGETS ${library})
endforeach()
target_compile_definitions(libmpv_without_render_context_free PRIVATE LEAVE_OUT_RENDER_CONTEXT_FREE)

# The window as a user meets it, driven from the Linux side with xdotool and
# ImageMagick: one ctest entry per test of window_under_wine.py.
set(window_script ${CMAKE_CURRENT_LIST_DIR}/window_under_wine.py)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${window_script})
file(STRINGS ${window_script} window_tests REGEX "^    def test_")
foreach(line ${window_tests})
  string(REGEX REPLACE "^    def (test_[a-z0-9_]+).*" "\\1" name "${line}")
  add_test(NAME WindowUnderWine.${name}
           COMMAND python3 -B -m unittest window_under_wine.WindowUnderWine.${name}
           WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR})
  set_tests_properties(WindowUnderWine.${name} PROPERTIES TIMEOUT 600 LABELS window RESOURCE_LOCK x_windows
    ENVIRONMENT "VANTREL_WINDOWS_BUILD=${CMAKE_BINARY_DIR}")
endforeach()
