# SPDX-License-Identifier: GPL-3.0-or-later
# What `cmake --install` puts in place, and the Debian package built from it by CPack.
include(GNUInstallDirs)

install(FILES data/morvalen.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The SOK/XSB type; Debian's shared-mime-info rebuilds its database when this folder changes.
install(FILES data/morvalen.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES data/morvalen.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(icon_dir ${CMAKE_BINARY_DIR}/icons)
add_custom_command(OUTPUT ${icon_dir}/256x256/apps/morvalen.png
  COMMAND make_icons ${icon_dir}
  DEPENDS make_icons
  COMMENT "Drawing the icon in the hicolor sizes")
add_custom_target(icons ALL DEPENDS ${icon_dir}/256x256/apps/morvalen.png)
install(DIRECTORY ${icon_dir}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

# The pages in data/ read as they are (man -l data/morvalen.1); the installed ones carry the
# version in their header.
foreach(page morvalen morvalen-cli)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS data/${page}.1)
  file(READ data/${page}.1 text)
  string(REPLACE "\"Morvalen\" \"Games\"" "\"Morvalen ${PROJECT_VERSION}\" \"Games\"" text "${text}")
  file(WRITE ${CMAKE_BINARY_DIR}/man/${page}.1 "${text}")
  install(FILES ${CMAKE_BINARY_DIR}/man/${page}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# Debian keeps each package's licence in /usr/share/doc/PACKAGE/copyright.
install(FILES data/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/morvalen)
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/morvalen/examples)
# The library searched when none is named, with its licence; found beside the programs as
# ../share/morvalen/library (DefaultLibrary).
install(DIRECTORY data/library/ DESTINATION ${CMAKE_INSTALL_DATADIR}/morvalen/library)

set(CPACK_PACKAGE_NAME morvalen)
set(CPACK_PACKAGE_VENDOR "Morvalen developers")
set(CPACK_PACKAGE_CONTACT "Morvalen developers <morvalen@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Reconstruct the Sokoban level that a solution solves")
set(CPACK_PACKAGE_DESCRIPTION
    "Paste a Sokoban solution in LURD notation and Morvalen undoes it from the solved position, shows the level it uncovers, replays the solution on it and judges it. morvalen-cli does the same for batches.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation")
include(CPack)
