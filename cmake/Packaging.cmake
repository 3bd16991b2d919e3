# SPDX-FileCopyrightText: 2026 OrvoRadio developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: `cpack -G DEB` in a build folder configured with
# -DCMAKE_INSTALL_PREFIX=/usr (scripts/package.sh does all of it). The package installs where
# the program was built to look (its help pages), so the prefix is the package's prefix.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvoradio2)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "OrvoRadio developers")
set(CPACK_PACKAGE_CONTACT "OrvoRadio developers <orvoradio@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small internet radio player")
set(CPACK_PACKAGE_DESCRIPTION
    "OrvoRadio 2 plays HTTP and MMS radio streams and PLS, M3U, XSPF and ASX
playlists, keeps the chosen station playing when the stream drops, keeps
favorites and a list of stations to walk one by one, runs from the
notification area, and answers global hotkeys and the desktop's media
controls (MPRIS).")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/orvoradio/OrvoRadio2")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see them: libVLC's demuxers, codecs and sound
# outputs, and the SQLite driver of Qt's SQL module that keeps the songs heard (Qt's SVG icon
# engine comes with libqt6svg6, which the program links).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "vlc-plugin-base, libqt6sql6-sqlite")
# Qt's Wayland platform: on a Wayland session the program runs natively with it (the desktop
# portal's hotkeys, no XWayland); without it Qt falls back to X11 through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")

# What Debian asks of every package's documentation folder.
set(orvo_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})
add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/debian/changelog.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/debian
    COMMAND gzip -9n -c ${CMAKE_CURRENT_LIST_DIR}/debian/changelog > ${CMAKE_BINARY_DIR}/debian/changelog.gz
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/debian/changelog)
add_custom_target(orvo_debian_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/debian/changelog.gz ${CMAKE_CURRENT_LIST_DIR}/debian/copyright
        DESTINATION ${orvo_doc_dir})

include(CPack)
