# What `cmake --install` puts where (GNUInstallDirs), and the Debian package CPack makes of it.
# The game goes in: the executable, its content in share/gapcar (found relative to the executable), the desktop
# entry, the icon the sprite tool draws, the AppStream metainfo and a man page made from --help.
if(NOT TARGET gapcar)
  return()
endif()

set(GAPCAR_APP_ID "org.gapcar.Gapcar")
# The date of this version's release, for the metainfo, the changelog and the man page (reproducible builds).
set(GAPCAR_RELEASE_DATE "2027-01-03")
set(GAPCAR_RELEASE_DATE_RFC2822 "Sun, 03 Jan 2027 00:00:00 +0000")
set(GAPCAR_RELEASE_EPOCH 1798934400)
set(GAPCAR_MAINTAINER "The gapcar developers <maintainers@gapcar.org>")

set(dist "${PROJECT_SOURCE_DIR}/dist")
set(gen "${PROJECT_BINARY_DIR}/dist")
configure_file("${dist}/gapcar.desktop.in" "${gen}/${GAPCAR_APP_ID}.desktop" @ONLY)
configure_file("${dist}/gapcar.metainfo.xml.in" "${gen}/${GAPCAR_APP_ID}.metainfo.xml" @ONLY)
configure_file("${dist}/debian/changelog.in" "${gen}/changelog" @ONLY)

install(TARGETS gapcar RUNTIME DESTINATION "${GAPCAR_INSTALL_BINDIR}")
install(DIRECTORY "${GAPCAR_ASSETS_DIR}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/gapcar")
install(FILES "${gen}/${GAPCAR_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${gen}/${GAPCAR_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${GAPCAR_ASSETS_DIR}/sprites/AppIcon.png" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps"
  RENAME "${GAPCAR_APP_ID}.png")

# Debian wants the changelog and man pages compressed without a timestamp.
find_program(GZIP_EXECUTABLE gzip REQUIRED)
add_custom_command(OUTPUT "${gen}/changelog.gz"
  COMMAND "${GZIP_EXECUTABLE}" -9nkf "${gen}/changelog"
  DEPENDS "${gen}/changelog" VERBATIM)
set(gapcar_dist_files "${gen}/changelog.gz")

# The man page is the --help text (help2man); a build without help2man installs none and says so.
find_program(HELP2MAN_EXECUTABLE help2man)
if(HELP2MAN_EXECUTABLE)
  add_custom_command(OUTPUT "${gen}/gapcar.6.gz"
    COMMAND "${CMAKE_COMMAND}" -E env SOURCE_DATE_EPOCH=${GAPCAR_RELEASE_EPOCH} XDG_CONFIG_HOME=/nonexistent
            "${HELP2MAN_EXECUTABLE}" --no-info --section=6 --name "build a car, hold Go, cross the gaps"
            --output "${gen}/gapcar.6" "$<TARGET_FILE:gapcar>"
    COMMAND "${GZIP_EXECUTABLE}" -9nf "${gen}/gapcar.6"
    DEPENDS gapcar VERBATIM)
  list(APPEND gapcar_dist_files "${gen}/gapcar.6.gz")
  install(FILES "${gen}/gapcar.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
else()
  message(STATUS "help2man not found: no man page is made (scripts/deps.sh installs it)")
endif()
add_custom_target(gapcar_dist ALL DEPENDS ${gapcar_dist_files})
install(FILES "${gen}/changelog.gz" "${dist}/debian/copyright" DESTINATION "${CMAKE_INSTALL_DOCDIR}")

# cpack -G DEB
set(CPACK_PACKAGE_NAME gapcar)
set(CPACK_PACKAGE_VENDOR "The gapcar developers")
set(CPACK_PACKAGE_CONTACT "${GAPCAR_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual 3D physics puzzle game: build a car and cross the gaps")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${GAPCAR_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Fonts and the GL drivers are loaded at run time, so dpkg-shlibdeps cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1-mesa-dri, libegl-mesa0")
# CPack puts the summary first itself.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Each level puts your car at the head of a course of tables, gaps, slopes and\n"
  "moving props. Build the car from platforms, tyres and weights within the\n"
  "level's limits, then hold Go to drive it across to the finish. Played with\n"
  "one finger, or on the desktop with the mouse in a portrait window.")
include(CPack)

if(GAPCAR_TESTS)
  add_subdirectory(tests/packaging)
endif()
