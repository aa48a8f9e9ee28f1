# Installing ormica like a desktop program: the executable, a desktop entry and an icon, and a
# MIME type for .vsk scripts so that a file manager opens them with ormica; and a Debian package
# of the same files (`cpack -G DEB`, or `make package`).
include(GNUInstallDirs)

install(TARGETS ormica RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The widget layer and video playback, loaded by ormica on first use.
install(TARGETS vesko_widget_module vesko_video_module LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/vesko)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/ormica.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/ormica.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/ormica-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
  RENAME ormica.xml)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vesko)

# A direct install refreshes the MIME and desktop caches of its prefix; a staged one (DESTDIR, or
# CPack's, where Debian's triggers do it on the target machine) leaves them alone, since the
# generated caches belong to no package.
install(CODE [[
  if("$ENV{DESTDIR}" STREQUAL "" AND NOT CMAKE_INSTALL_PREFIX MATCHES "/_CPack_Packages/")
    find_program(VESKO_UPDATE_MIME update-mime-database)
    find_program(VESKO_UPDATE_DESKTOP update-desktop-database)
    if(VESKO_UPDATE_MIME)
      execute_process(COMMAND ${VESKO_UPDATE_MIME} "${CMAKE_INSTALL_PREFIX}/share/mime" OUTPUT_QUIET ERROR_QUIET)
    endif()
    if(VESKO_UPDATE_DESKTOP)
      execute_process(COMMAND ${VESKO_UPDATE_DESKTOP} "${CMAKE_INSTALL_PREFIX}/share/applications" OUTPUT_QUIET ERROR_QUIET)
    endif()
  endif()
]])

set(CPACK_PACKAGE_NAME vesko)
set(CPACK_PACKAGE_VENDOR "Vesko")
set(CPACK_PACKAGE_VERSION_MAJOR 1)
set(CPACK_PACKAGE_VERSION_MINOR 1)
set(CPACK_PACKAGE_VERSION_PATCH 0)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Run-time of a scripting language with Japanese word order")
set(CPACK_PACKAGE_CONTACT "Vesko developers <vesko@localhost>")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION interpreters)
# The linked libraries come from dpkg-shlibdeps; the ones opened on first use (archives, HTTP,
# readings), the Qt platform plug-ins, the sound font and the Japanese font are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qt6-qpa-plugins, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, libarchive13, libcurl4, libmecab2, mecab-ipadic-utf8, libfluidsynth3, timgm6mb-soundfont, libsdl2-2.0-0, libmpg123-0, libsndfile1, fonts-ipafont-gothic")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils, sound-theme-freedesktop")
include(CPack)
