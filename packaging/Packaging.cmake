# Installation and the Debian package: tarvin (installed by frame/), tarvin-store,
# the desktop launcher, its entry and icon, and the demo scenario.
include(GNUInstallDirs)
set(_pkg ${CMAKE_CURRENT_LIST_DIR})

install(TARGETS tarvin-store RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS ${_pkg}/tarvin-desktop.sh DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME tarvin-desktop)
install(FILES ${_pkg}/tarvin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_pkg}/tarvin.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/examples/demo.tarvin DESTINATION ${CMAKE_INSTALL_DATADIR}/tarvin)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvin)
set(CPACK_PACKAGE_VENDOR "Tarvin")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Teaching tool for access-control models (Модель Tarvin)")
set(CPACK_PACKAGE_CONTACT "Tarvin maintainers <tarvin@localhost>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tarvin maintainers <tarvin@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# The Qt 6 runtime; the platform plugins are what lets the windows open.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), qt6-qpa-plugins, libc6, libstdc++6")
include(CPack)
