# Proves that CheckLayers.cmake fails on includes against the layers'
# direction, naming file and line, and passes those that follow it: each case
# plants one include into a scratch tree of allowed ones.
#   cmake -DCHECK=<CheckLayers.cmake> -DWORK_DIR=<scratch folder> -P CheckLayersTest.cmake
cmake_minimum_required(VERSION 3.25)

set(tree "${WORK_DIR}/src")

# A tree in which every layer uses what it may, with blank lines, a
# commented-out include and a line-continued macro around the includes.
function(write_allowed_tree)
  file(REMOVE_RECURSE "${tree}")
  file(WRITE "${tree}/app/main.cpp"
       "#include <GLFW/glfw3.h>\n#include <GL/gl.h>\n#include <imgui.h>\n#include \"mpv/preview_player.h\"\n"
       "#include \"ui/main_window.h\"\n#include \"app_state/main_app.h\"\n")
  file(WRITE "${tree}/mpv/player.cpp"
       "#include <mpv/client.h>\n#include <mpv/render_gl.h>\n#include <GL/gl.h>\n"
       "#include \"app_state/preview_control.h\"\n#include \"platform/shared_library.h\"\n")
  file(WRITE "${tree}/ui/view.cpp"
       "// #include \"app/app_shell.h\" is for the shell only\n\n#include <imgui.h>\n#include <imgui_internal.h>\n"
       "#include <ft2build.h>\n#include \"app_state/main_app.h\"\n#include \"settings/form.h\"\n"
       "#include \"utf8_text.h\"\n")
  file(WRITE "${tree}/ui/look/theme.h" "#pragma once\n#include <imgui.h>\n")
  file(WRITE "${tree}/app_state/state.cpp"
       "#define JOINED(a, b) \\\n    a##b\n\n#include \"app_state/state.h\"\n#include \"job_control/job_state.h\"\n"
       "#include \"ffmpeg/probe.h\"\n#include <vector>\n")
  file(WRITE "${tree}/cli/main.cpp"
       "#include \"job_control/start.h\"\n#include \"settings/form.h\"\n#include \"ffmpeg/probe.h\"\n")
  file(WRITE "${tree}/job_control/start.cpp"
       "#include \"job_control/start.h\"\n#include \"settings/form.h\"\n#include \"ffmpeg/probe.h\"\n")
  file(WRITE "${tree}/settings/form.cpp"
       "#include \"settings/form.h\"\n#include \"ffmpeg/job.h\"\n#include \"strict_json.h\"\n")
  file(WRITE "${tree}/ffmpeg/probe.cpp" "#include \"platform/child_process.h\"\n#include <fmt/format.h>\nint a[2];\n")
  file(WRITE "${tree}/strict_json.cpp" "#include <nlohmann/json.hpp>\n")
endfunction()

function(run_check out_result out_output)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -P ${CHECK}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${out_result} "${result}" PARENT_SCOPE)
  set(${out_output} "${output}" PARENT_SCOPE)
endfunction()

write_allowed_tree()
run_check(result output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the allowed tree was refused:\n${output}")
endif()

# file in the tree | the include planted on its third line
set(cases
  "ui/view.cpp|#include \"app/app_shell.h\""
  "ui/look/theme.h|#include \"app/frame_loop.h\""
  "ui/view.cpp|#include <GL/gl.h>"
  "ui/view.cpp|#include <GLFW/glfw3.h>"
  "ui/view.cpp|#include \"mpv/preview_player.h\""
  "ui/view.cpp|#include <mpv/client.h>"
  "app_state/state.cpp|#include <imgui.h>"
  "app_state/state.h|  #  include <imgui_internal.h>"
  "app_state/state.cpp|#include <GLFW/glfw3.h>"
  "app_state/state.cpp|#include <GL/gl.h>"
  "app_state/state.cpp|#include <glad/glad.h>"
  "app_state/state.cpp|#include <mpv/client.h>"
  "app_state/state.cpp|#include <mpv/render.h>"
  "app_state/state.cpp|#include \"mpv/preview_player.h\""
  "app_state/state.cpp|#include \"ui/main_window.h\""
  "app_state/state.cpp|#include \"app/app_shell.h\""
  "ffmpeg/probe.cpp|#include \"app_state/main_app.h\""
  "ffmpeg/probe.cpp|#include \"ui/look/theme.h\""
  "ffmpeg/probe.cpp|#include \"app/app_window.h\""
  "ffmpeg/probe.cpp|#include <imgui.h>"
  "ffmpeg/probe.cpp|#include <mpv/render_gl.h>"
  "ffmpeg/probe.cpp|#include \"mpv/player_filters.h\""
  "ffmpeg/probe.cpp|#include \"settings/form.h\""
  "ffmpeg/probe.cpp|#include \"job_control/start.h\""
  "strict_json.cpp|#include \"settings/ui_settings.h\""
  "ui/view.cpp|#include \"ffmpeg/probe.h\""
  "ui/look/theme.h|#include \"ffmpeg/job/compression_job.h\""
  "ui/view.cpp|#include \"job_control/batch_queue.h\""
  "settings/form.cpp|#include \"job_control/start.h\""
  "settings/form.cpp|#include \"app_state/main_app.h\""
  "settings/form.cpp|#include \"ui/main_window.h\""
  "settings/form.cpp|#include \"app/app_shell.h\""
  "settings/form.cpp|#include <imgui.h>"
  "job_control/start.cpp|#include \"app_state/main_app.h\""
  "job_control/start.cpp|#include <GLFW/glfw3.h>"
  "strict_json.cpp|#include <GL/glext.h>"
  "cli/main.cpp|#include \"app_state/frame_update.h\""
  "mpv/player.cpp|#include \"ui/main_window.h\""
  "mpv/player.cpp|#include \"app/app_shell.h\""
)
set(failures "")
foreach(case IN LISTS cases)
  string(FIND "${case}" "|" bar)
  string(SUBSTRING "${case}" 0 ${bar} planted_file)
  math(EXPR after "${bar} + 1")
  string(SUBSTRING "${case}" ${after} -1 planted_line)

  write_allowed_tree()
  set(existing "")
  if(EXISTS "${tree}/${planted_file}")
    file(READ "${tree}/${planted_file}" existing)
  endif()
  # Two lines before the plant, one of them blank, so the line count shows.
  file(WRITE "${tree}/${planted_file}" "// planted\n\n${planted_line}\n${existing}")
  run_check(result output)
  if(result EQUAL 0)
    string(APPEND failures "not refused: ${planted_line} in ${planted_file}\n")
  elseif(NOT output MATCHES "src/${planted_file}:3: ")
    string(APPEND failures "refused without naming src/${planted_file}:3 for ${planted_line}:\n${output}\n")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
