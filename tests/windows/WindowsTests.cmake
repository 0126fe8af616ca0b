# Which tests the Windows build runs under wine: its own (this folder) and
# the shared ones that need neither Linux process tools, nor an X server, nor
# the fake tools among the helpers. Paths are matched from tests/.
set(WINDOWS_LINUX_ONLY_SUPPORT
    "/support/(x11_session|window_stand_in|child_processes|scoped_stdin|recording_installer|answered_consent|scripted_job_runner|job_outcome)\\.cpp$")

set(WINDOWS_TEST_FILES
  windows/[^/]+
  utf8_text strict_json number_parse path_components sip_hash channel
  ffmpeg/planning/[^/]+ ffmpeg/settings/[^/]+ ffmpeg/tools/ffmpeg_dialect
  "updater/(update_manifest|version_number|installer_name|sha512_digest)"
  platform/https_client
  "cli/(option_parsing|settings_assignment|json_output|progress_display)")
list(JOIN WINDOWS_TEST_FILES "|" WINDOWS_TEST_SOURCES)
set(WINDOWS_TEST_SOURCES "/tests/(${WINDOWS_TEST_SOURCES})_test\\.cpp$")
