# Source lists are globbed so that adding a unit needs no edit here.
# The application state, the window, the player and the command-line program
# live in their own targets;
# files named *_linux.cpp and *_windows.cpp are the two sides of the platform
# layer, and each build takes its own.
if(WIN32)
  set(VANTREL_OTHER_PLATFORM_SUFFIX "_linux\\.cpp$")
else()
  set(VANTREL_OTHER_PLATFORM_SUFFIX "_windows\\.cpp$")
endif()

function(vantrel_collect_sources out_var root)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${root}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/src/(app|app_state|cli|ui|mpv)/")
  list(FILTER sources EXCLUDE REGEX "${VANTREL_OTHER_PLATFORM_SUFFIX}")
  set(${out_var} ${sources} PARENT_SCOPE)
endfunction()
