# SPDX-License-Identifier: GPL-3.0-or-later
# Installation and the Debian package: tarvin (installed by frame/), tarvin-store
# (its front, and the Qt program that the front starts from the package's own folder),
# the desktop launcher, its entry and icon, the demo scenario and its lab task, the Russian texts
# of tarvin-store, the manual pages in English and Russian, and the package's documents.
include(GNUInstallDirs)
set(_pkg ${CMAKE_CURRENT_LIST_DIR})

install(TARGETS tarvin-store RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS tarvin-store-qt RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/tarvin)
install(PROGRAMS ${_pkg}/tarvin-desktop.sh DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME tarvin-desktop)
install(FILES ${_pkg}/tarvin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_pkg}/tarvin.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/examples/demo.tarvin ${PROJECT_SOURCE_DIR}/examples/demo-lab.task
        DESTINATION ${CMAKE_INSTALL_DATADIR}/tarvin)
install(FILES ${TARVIN_STORE_QM} DESTINATION ${CMAKE_INSTALL_DATADIR}/tarvin/translations)

# Manual pages and the changelog go in compressed as Debian keeps them: the
# best compression, no name or time stamp in the gzip header.
find_program(GZIP_EXECUTABLE gzip REQUIRED)
set(_gz)
foreach(_src man/tarvin.1 man/tarvin-store.1 man/tarvin-desktop.1 man/ru/tarvin.1 man/ru/tarvin-store.1
             man/ru/tarvin-desktop.1 changelog)
  get_filename_component(_dir ${_src} DIRECTORY)
  set(_out ${CMAKE_CURRENT_BINARY_DIR}/packaging/${_src}.gz)
  get_filename_component(_outdir ${_out} DIRECTORY)
  add_custom_command(OUTPUT ${_out}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${_outdir}
                     COMMAND sh -c "'${GZIP_EXECUTABLE}' -9nc '${_pkg}/${_src}' > '${_out}'"
                     DEPENDS ${_pkg}/${_src} VERBATIM)
  list(APPEND _gz ${_out})
endforeach()
add_custom_target(tarvin_docs ALL DEPENDS ${_gz})
set(_man ${_gz})
list(FILTER _man INCLUDE REGEX "/man/[^/]*\\.1\\.gz$")
install(FILES ${_man} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
set(_man_ru ${_gz})
list(FILTER _man_ru INCLUDE REGEX "/man/ru/[^/]*\\.1\\.gz$")
install(FILES ${_man_ru} DESTINATION ${CMAKE_INSTALL_MANDIR}/ru/man1)
# The READMEs say what the user sees; the licence's text is named in copyright.
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz ${_pkg}/copyright ${PROJECT_SOURCE_DIR}/README.md
              ${PROJECT_SOURCE_DIR}/README.ru.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The few lintian findings the package means to have, each explained there.
install(FILES ${_pkg}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME tarvin)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvin)
set(CPACK_PACKAGE_VENDOR "Tarvin project")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "teaching tool for access-control models (Модель Tarvin)")
set(CPACK_PACKAGE_DESCRIPTION
    "Модель Tarvin puts three access-control mechanisms side by side over a tree
of objects, for students and teachers of an information-security course:
mandatory control by four levels and three categories, with a base and a
current level for every subject; a discretionary access matrix of the rights
read, execute, write, modify and control, passed from subject to subject and
withdrawn with a cascade down the chain of grantors; and the list of the
accesses that subjects currently hold.
An administrator builds the model; subjects log in and try requests, each
answered in a message box. The program's texts are Russian.
The package also holds tarvin-store, a command-line tool with which a teacher
writes a model for a whole class from a text scenario and reads back what
students saved, and a demo model that the desktop menu entry starts on.")
# No person: the project itself, at an address that is reserved never to exist
# until the project has one of its own.
set(CPACK_PACKAGE_CONTACT "Tarvin project <tarvin@tarvin.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# The libraries the programs link against, as dpkg-shlibdeps finds them; Qt's
# platform plugins (which let the windows open) and its Russian texts are
# loaded at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n")
include(CPack)
