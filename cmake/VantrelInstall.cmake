# What `cmake --install` puts where, and the Debian package made of it:
#   bin/vantrel, bin/vantrel-cli
#   share/applications, share/metainfo   the desktop entry and the AppStream file
#   share/icons/hicolor/NxN/apps         the icon at the usual sizes, made from the logo
#   share/man/man1                       vantrel(1), and vantrel-cli(1) from its --help
# Every destination is relative, so nothing lands outside the install prefix.
# The fonts and images the program draws are compiled into it.
include(GNUInstallDirs)

set(VANTREL_APP_ID org.vantrel.Vantrel)
set(VANTREL_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(VANTREL_PACKAGING_DIR ${CMAKE_CURRENT_SOURCE_DIR}/packaging)
set(VANTREL_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)

find_program(GZIP_PROGRAM gzip REQUIRED)
find_program(HELP2MAN_PROGRAM help2man REQUIRED)

set(VANTREL_PROGRAMS vantrel-cli)
set(VANTREL_MAN_PAGES ${VANTREL_PACKAGING_OUT}/vantrel-cli.1.gz)
set(VANTREL_ICONS "")

# Man pages go in compressed, as man reads them and Debian ships them.
add_custom_command(OUTPUT ${VANTREL_PACKAGING_OUT}/vantrel-cli.1.gz
  COMMAND ${HELP2MAN_PROGRAM} --no-info --version-string=${PROJECT_VERSION}
          "--name=compress video and image files without a window"
          --include=${VANTREL_PACKAGING_DIR}/vantrel-cli.h2m
          --output=${VANTREL_PACKAGING_OUT}/vantrel-cli.1 $<TARGET_FILE:vantrel-cli>
  COMMAND ${GZIP_PROGRAM} -9nf ${VANTREL_PACKAGING_OUT}/vantrel-cli.1
  DEPENDS vantrel-cli ${VANTREL_PACKAGING_DIR}/vantrel-cli.h2m
  COMMENT "Writing the vantrel-cli man page from its --help"
  VERBATIM)

if(TARGET vantrel)
  list(APPEND VANTREL_PROGRAMS vantrel)
  configure_file(${VANTREL_PACKAGING_DIR}/vantrel.1.in ${VANTREL_PACKAGING_OUT}/vantrel.1 @ONLY)
  add_custom_command(OUTPUT ${VANTREL_PACKAGING_OUT}/vantrel.1.gz
    COMMAND ${GZIP_PROGRAM} -9nkf ${VANTREL_PACKAGING_OUT}/vantrel.1
    DEPENDS ${VANTREL_PACKAGING_OUT}/vantrel.1
    VERBATIM)
  list(APPEND VANTREL_MAN_PAGES ${VANTREL_PACKAGING_OUT}/vantrel.1.gz)

  install(FILES ${VANTREL_PACKAGING_DIR}/${VANTREL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${VANTREL_PACKAGING_DIR}/${VANTREL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

  find_program(CONVERT_PROGRAM convert REQUIRED)  # ImageMagick, run by make_icons.sh
  set(VANTREL_ICON_DIR ${VANTREL_PACKAGING_OUT}/icons/hicolor)
  foreach(size ${VANTREL_ICON_SIZES})
    list(APPEND VANTREL_ICONS ${VANTREL_ICON_DIR}/${size}x${size}/apps/${VANTREL_APP_ID}.png)
  endforeach()
  add_custom_command(OUTPUT ${VANTREL_ICONS}
    COMMAND sh ${VANTREL_PACKAGING_DIR}/make_icons.sh ${CMAKE_CURRENT_SOURCE_DIR}/assets/logo.jpg
            ${VANTREL_ICON_DIR} ${VANTREL_APP_ID} ${VANTREL_ICON_SIZES}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/assets/logo.jpg ${VANTREL_PACKAGING_DIR}/make_icons.sh
    COMMENT "Making the desktop icons"
    VERBATIM)
  install(DIRECTORY ${VANTREL_ICON_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
endif()

install(TARGETS ${VANTREL_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${VANTREL_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Everything the install rules copy, so that packaging can build just that.
add_custom_target(vantrel_install_files ALL DEPENDS ${VANTREL_MAN_PAGES} ${VANTREL_ICONS})
add_dependencies(vantrel_install_files ${VANTREL_PROGRAMS})

# --- the Debian package: `cmake --build DIR --target package` or scripts/package.sh
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop video compressor with a live preview")
set(CPACK_PACKAGE_DESCRIPTION
"Vantrel makes video and image files smaller on your own machine. Drop files
into its window, watch them in a live preview, choose the format, codec, size
target, resolution, speed, colour, crop, trim and sound, and press one button:
FFmpeg writes the smaller file into a Vantrel folder in your Downloads folder.
Several files form a batch compressed one after another.

The package also holds vantrel-cli, the same engine without a window.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Vantrel developers <packages@vantrel.org>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://vantrel.org)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)
# The libraries the programs link are found by dpkg-shlibdeps; FFmpeg runs as
# a child process and libmpv is opened at run time, so neither shows up there.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "ffmpeg, libmpv2")
# Browsing for files needs a chooser program; "Show File" opens the folder.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "zenity | kdialog, xdg-utils")
include(CPack)

if(VANTREL_BUILD_TESTS AND NOT VANTREL_SANITIZE AND TARGET vantrel)
  add_test(NAME package COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/package/package_test.sh
           ${CMAKE_BINARY_DIR} ${PROJECT_VERSION} $<TARGET_FILE:x11_close_window>)
  # It drives the unpacked program on an X server of its own, as the window tests do.
  set_tests_properties(package PROPERTIES LABELS "package;window" RESOURCE_LOCK x_windows)
endif()
