# Source lists are globbed so that adding a unit needs no edit here.
# The application state, the window, the player and the command-line program
# live in their own targets;
# files named *_windows.cpp are the Windows side of the platform layer and are
# not built on Linux.
function(vantrel_collect_sources out_var root)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${root}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/src/(app|app_state|cli|ui|mpv)/")
  list(FILTER sources EXCLUDE REGEX "_windows\\.cpp$")
  set(${out_var} ${sources} PARENT_SCOPE)
endfunction()
