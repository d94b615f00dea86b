# The Windows programs' resources, compiled by mingw's windres: each program gets a manifest
# (long paths, UTF-8 as its ANSI code page, per-monitor DPI awareness, no elevation) and its
# version information; korvant.exe also its icon, drawn by tools/icon.
enable_language(RC)
set(KORVANT_RC_VERSION ${PROJECT_VERSION}.0)
string(REPLACE "." "," KORVANT_RC_VERSION_COMMAS ${KORVANT_RC_VERSION})

# korvant_windows_resources(target description [ICON file]): the resources of `target`.
function(korvant_windows_resources target description)
    cmake_parse_arguments(ARG "" "ICON" "" ${ARGN})
    set(KORVANT_RC_NAME ${target})
    set(KORVANT_RC_DESCRIPTION ${description})
    set(folder ${PROJECT_BINARY_DIR}/resources/${target})
    set(KORVANT_RC_MANIFEST ${folder}/${target}.manifest)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.manifest
                   ${KORVANT_RC_MANIFEST} @ONLY)
    if(ARG_ICON)
        set(KORVANT_RC_ICON_LINE "1 ICON \"${ARG_ICON}\"")
    else()
        set(KORVANT_RC_ICON_LINE "")
    endif()
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.rc ${folder}/${target}.rc
                   @ONLY)
    target_sources(${target} PRIVATE ${folder}/${target}.rc)
    set(depends ${KORVANT_RC_MANIFEST})
    if(ARG_ICON)
        list(APPEND depends ${ARG_ICON})
        add_dependencies(${target} korvant_icon_png)
    endif()
    set_source_files_properties(${folder}/${target}.rc TARGET_DIRECTORY ${target}
                                PROPERTIES OBJECT_DEPENDS "${depends}")
endfunction()

korvant_windows_resources(korvant "korvant, the season manager for Indycar 2"
                          ICON ${KORVANT_ICON_FILE})
korvant_windows_resources(m-forge "m-forge, the car-set tool of korvant")
korvant_windows_resources(korvant-page "korvant-page, a korvant season as a web page")
korvant_windows_resources(standin-sim "standin-sim, the stand-in simulator of korvant's demo")
