# The Debian package: `cpack -G DEB` in the build folder (./package.sh does the whole run).
# korvant, m-forge and korvant-page in /usr/games, their manual pages, the NOTICE, the
# copyright file and the changelog in /usr/share/doc/korvant, the demo season's data in
# /usr/share/korvant/demo and the stand-in simulator in /usr/lib/korvant, the desktop entry,
# the icon and the AppStream metadata; the library dependencies are worked out from the
# binaries by dpkg-shlibdeps.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The changelog, gzipped as Debian keeps it; its newest entry must be this version.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^korvant \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/changelog does not begin with version ${PROJECT_VERSION}")
endif()
set(changelog_gz ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${changelog_gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
    COMMAND ${KORVANT_GZIP} -9nc ${PROJECT_SOURCE_DIR}/packaging/changelog > ${changelog_gz}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
    COMMENT "Compressing the changelog")
add_custom_target(changelog_gz ALL DEPENDS ${changelog_gz})
install(FILES ${changelog_gz} DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The AppStream metadata, for software centres.
configure_file(${PROJECT_SOURCE_DIR}/packaging/korvant.metainfo.xml
    ${PROJECT_BINARY_DIR}/packaging/org.example.korvant.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/org.example.korvant.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_PACKAGE_NAME korvant)
set(CPACK_PACKAGE_VENDOR "the korvant developers")
# The address the maintainers commit under; a packager may name another.
set(KORVANT_MAINTAINER
    "korvant maintainers <maintainers@users.noreply.c-seed-80921d56.example>"
    CACHE STRING "Maintainer of the Debian package")
set(CPACK_PACKAGE_CONTACT "${KORVANT_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "season manager for Indycar 2 with real starting grids")
# The long description, wrapped for Debian's 80 columns.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "korvant runs a championship season of the DOS racing simulator\n"
    "Indycar 2 with the car set wvydh78: it starts the simulator for\n"
    "qualifying and race, rescales the computer drivers' qualifying against\n"
    "the real qualifying of each race, captures the results and keeps the\n"
    "standings. A demo season and a stand-in for the simulator come with it\n"
    "(korvant --demo).\n"
    ".\n"
    "m-forge, its car-set tool, packs and unpacks the car set's archives and\n"
    "rewrites the player's line of the driver roster; korvant-page writes a\n"
    "season as one web page.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS dosbox)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
# Only the programs and their files: not the test tools.
set(CPACK_COMPONENTS_ALL Unspecified)
include(CPack)
