# SPDX-License-Identifier: GPL-3.0-or-later
# Installation: tarvin (installed by frame/), tarvin-store
# (its front, and the Qt program that the front starts from the package's own folder),
# the desktop launcher, its entry, icon and AppStream metadata, the demo scenario and its lab task, the Russian texts
# of tarvin-store, the manual pages in English and Russian, and the documents. The Debian package
# is made of it by debian/ (dpkg-buildpackage).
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
# The READMEs say what the user sees, with the pictures they show beside them
# (the links are relative: docs/login.png); the licence's text is named in copyright.
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz ${PROJECT_SOURCE_DIR}/debian/copyright
              ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/README.ru.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
file(GLOB _pictures ${PROJECT_SOURCE_DIR}/docs/*.png ${PROJECT_SOURCE_DIR}/docs/*.svg)
install(FILES ${_pictures} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
# What a software centre lists: the program, its summary, its pictures.
install(FILES ${_pkg}/io.github.tarvin.tarvin.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
