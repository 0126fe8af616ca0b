# vantrel.exe as Windows expects a desktop program: the GUI subsystem (no
# console window), the program icon in Explorer, on the title bar and on the
# taskbar (GLFW gives its window class the icon resource GLFW_ICON), version
# details, and a manifest. The icon is made from the logo at build time, as
# the Linux icons are.
enable_language(RC)
set(VANTREL_WINDOWS_PACKAGING_DIR ${CMAKE_CURRENT_SOURCE_DIR}/packaging/windows)
set(VANTREL_WINDOWS_RESOURCE_DIR ${CMAKE_BINARY_DIR}/resources)
set(VANTREL_ICO ${VANTREL_WINDOWS_RESOURCE_DIR}/vantrel.ico)
set(VANTREL_ICO_SIZES 16 20 24 32 40 48 64 256)

find_program(CONVERT_PROGRAM convert REQUIRED)  # ImageMagick
set(icon_pngs "")
foreach(size ${VANTREL_ICO_SIZES})
  list(APPEND icon_pngs ${VANTREL_WINDOWS_RESOURCE_DIR}/icons/${size}x${size}/apps/vantrel.png)
endforeach()
add_custom_command(OUTPUT ${VANTREL_ICO}
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/packaging/make_icons.sh ${CMAKE_CURRENT_SOURCE_DIR}/assets/logo.jpg
          ${VANTREL_WINDOWS_RESOURCE_DIR}/icons vantrel ${VANTREL_ICO_SIZES}
  COMMAND ${CONVERT_PROGRAM} ${icon_pngs} ${VANTREL_ICO}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/assets/logo.jpg ${CMAKE_CURRENT_SOURCE_DIR}/packaging/make_icons.sh
  COMMENT "Making the program icon"
  VERBATIM)

configure_file(${VANTREL_WINDOWS_PACKAGING_DIR}/vantrel.exe.manifest.in
               ${VANTREL_WINDOWS_RESOURCE_DIR}/vantrel.exe.manifest @ONLY)
configure_file(${VANTREL_WINDOWS_PACKAGING_DIR}/vantrel.rc.in ${VANTREL_WINDOWS_RESOURCE_DIR}/vantrel.rc @ONLY)
set_source_files_properties(${VANTREL_WINDOWS_RESOURCE_DIR}/vantrel.rc PROPERTIES
  OBJECT_DEPENDS "${VANTREL_ICO};${VANTREL_WINDOWS_RESOURCE_DIR}/vantrel.exe.manifest")
# A target of its own: the resource compiler's shell would take the
# program's compile definitions (stb's "<...>" file names) apart.
add_library(vantrel_resources OBJECT ${VANTREL_WINDOWS_RESOURCE_DIR}/vantrel.rc)
target_link_libraries(vantrel PRIVATE vantrel_resources)
set_target_properties(vantrel PROPERTIES WIN32_EXECUTABLE ON)

# The setup program Vantrel-Setup-<version>.exe and its latest.yml, with
# ffmpeg.exe and ffprobe.exe from VANTREL_FFMPEG_DIR (FFmpeg is not kept in
# the repository; scripts/build-windows.sh passes the folder it fills).
set(VANTREL_FFMPEG_DIR "" CACHE PATH "The folder with the ffmpeg.exe and ffprobe.exe the setup program installs")
if(VANTREL_FFMPEG_DIR)
  find_program(MAKENSIS_PROGRAM makensis REQUIRED)
  set(VANTREL_SETUP ${CMAKE_BINARY_DIR}/Vantrel-Setup-${PROJECT_VERSION}.exe)
  add_custom_command(OUTPUT ${VANTREL_SETUP} ${CMAKE_BINARY_DIR}/latest.yml
    COMMAND sh ${VANTREL_WINDOWS_PACKAGING_DIR}/make_setup.sh ${PROJECT_VERSION} ${CMAKE_BINARY_DIR}
            ${VANTREL_FFMPEG_DIR} ${VANTREL_ICO} ${CMAKE_BINARY_DIR}
    DEPENDS vantrel vantrel-cli ${VANTREL_ICO} ${VANTREL_FFMPEG_DIR}/ffmpeg.exe ${VANTREL_FFMPEG_DIR}/ffprobe.exe
            ${VANTREL_WINDOWS_PACKAGING_DIR}/vantrel.nsi ${VANTREL_WINDOWS_PACKAGING_DIR}/make_setup.sh
    COMMENT "Making the setup program"
    VERBATIM)
  add_custom_target(vantrel_setup ALL DEPENDS ${VANTREL_SETUP})
endif()
