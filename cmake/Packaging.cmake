# The Debian package: `cpack -G DEB` in the build folder (./package.sh does the whole run).
# korvant and m-forge in /usr/bin, their manual pages, the NOTICE and the copyright file in
# /usr/share/doc/korvant, the desktop entry and the icon; the library dependencies are
# worked out from the binaries by dpkg-shlibdeps.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME korvant)
set(CPACK_PACKAGE_VENDOR "the korvant developers")
set(CPACK_PACKAGE_CONTACT "the korvant developers <korvant@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "season manager for Indycar 2 with real starting grids")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "korvant runs a championship season of the DOS racing simulator Indycar 2 with the car\n"
    "set wvydh78: it starts the simulator for qualifying and race, rescales the computer\n"
    "drivers' qualifying against the real qualifying of each race, captures the results and\n"
    "keeps the standings. m-forge, its car-set tool, packs and unpacks the car set's\n"
    "archives and rewrites the player's line of the driver roster.")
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
