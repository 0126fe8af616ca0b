# Checks that the includes of every file under SOURCE_DIR follow the one-way
# direction of the layers:
#   app (the shell) -> ui (views) -> app_state (state and its changes)
#     -> job_control (jobs started from the form) -> settings (the form)
#     -> engine (ffmpeg: it takes a plain job)
# with mpv (the preview player) on the window side beside app, and cli (the
# command line) beside app_state. Views reach the engine and job control only
# through the state. Only app and mpv may use OpenGL and libmpv; only app, ui
# and mpv may use the GUI toolkit and the window system. The shared pieces
# (platform, privacy, updater and the files directly in SOURCE_DIR) keep the
# engine's rules.
#   cmake -DSOURCE_DIR=<src> -P CheckLayers.cmake
# Names every offending include as file:line and fails when there is one.
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR OR NOT IS_DIRECTORY "${SOURCE_DIR}")
  message(FATAL_ERROR "CheckLayers: SOURCE_DIR must name the source folder")
endif()

# What an include reaches, or nothing for a standard or third-party header
# that every layer may use.
function(included_kind path out_var)
  set(kind "")
  if(path MATCHES "^(imgui|imconfig|imstb)[^/]*$" OR path MATCHES "^(imgui|backends)/")
    set(kind "the GUI toolkit")
  elseif(path MATCHES "^GLFW/")
    set(kind "the window system")
  elseif(path MATCHES "^(GL|GLES[0-9]*|glad|KHR|OpenGL)/")
    set(kind "OpenGL")
  elseif(path MATCHES "^mpv/(client|render|render_gl|stream_cb)\\.h$")
    set(kind "libmpv")
  elseif(path MATCHES "^mpv/")
    set(kind "the preview player")
  elseif(path MATCHES "^app/")
    set(kind "the shell")
  elseif(path MATCHES "^ui/")
    set(kind "the views")
  elseif(path MATCHES "^app_state/")
    set(kind "the application state")
  elseif(path MATCHES "^job_control/")
    set(kind "job control")
  elseif(path MATCHES "^settings/")
    set(kind "the settings form")
  elseif(path MATCHES "^ffmpeg/")
    set(kind "the engine")
  endif()
  set(${out_var} "${kind}" PARENT_SCOPE)
endfunction()

# What each layer may not reach; below the views each layer adds to the list
# of the one above it.
set(window_only "the shell;the preview player;libmpv;OpenGL;the window system")
set(forbidden_app "")
set(forbidden_mpv "the shell;the views")
set(forbidden_ui "${window_only};job control;the engine")
set(forbidden_app_state "the views;the GUI toolkit;${window_only}")
set(forbidden_cli "the application state;${forbidden_app_state}")
set(forbidden_job_control "${forbidden_cli}")
set(forbidden_settings "job control;${forbidden_job_control}")
set(forbidden_engine "the settings form;${forbidden_settings}")

get_filename_component(root_parent "${SOURCE_DIR}/.." ABSOLUTE)
file(GLOB_RECURSE files LIST_DIRECTORIES false "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.hpp" "${SOURCE_DIR}/*.cpp"
     "${SOURCE_DIR}/*.cc")
list(SORT files)
set(violations 0)
foreach(file IN LISTS files)
  file(RELATIVE_PATH rel "${SOURCE_DIR}" "${file}")
  if(rel MATCHES "^(app|mpv|ui|app_state|cli|job_control|settings)/")
    set(layer "${CMAKE_MATCH_1}")
  else()
    set(layer "engine")
  endif()
  if(layer STREQUAL "app")
    continue()
  endif()

  # One list element per line. Characters that CMake's lists treat specially
  # are masked first, so that every line, empty ones too, keeps its number.
  file(READ "${file}" content)
  string(REPLACE "\\" "<backslash>" content "${content}")
  string(REPLACE ";" "<semicolon>" content "${content}")
  string(REPLACE "[" "<open>" content "${content}")
  string(REPLACE "]" "<close>" content "${content}")
  string(REPLACE "\n" ";" lines "${content}")

  file(RELATIVE_PATH shown "${root_parent}" "${file}")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
      continue()
    endif()
    set(included "${CMAKE_MATCH_1}")
    included_kind("${included}" kind)
    if(kind AND kind IN_LIST forbidden_${layer})
      message("${shown}:${number}: ${layer} includes ${included} (${kind})")
      math(EXPR violations "${violations} + 1")
    endif()
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "${violations} include(s) against the layers' direction")
endif()
