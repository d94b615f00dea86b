# The Windows release, built on request (./package.sh):
# korvant-<version>-windows-x86_64.zip in the build folder, holding one folder of that name
# with korvant.exe, m-forge.exe, korvant-page.exe, the stand-in simulator and the demo's data
# where korvant.exe finds them (beside it), the players' README.txt and the NOTICE.txt, both
# with CR LF line ends. The programs are stripped of their symbols and debugging information.
find_program(KORVANT_ZIP zip)
set(KORVANT_RELEASE_NAME korvant-${PROJECT_VERSION}-windows-x86_64)
set(release_root ${PROJECT_BINARY_DIR}/release)
set(release_folder ${release_root}/${KORVANT_RELEASE_NAME})
set(release_zip ${PROJECT_BINARY_DIR}/${KORVANT_RELEASE_NAME}.zip)
file(MAKE_DIRECTORY ${release_root})

# The two texts, with the version filled in and Windows' line ends, made when configuring.
set(release_texts ${PROJECT_BINARY_DIR}/packaging/windows)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt ${release_texts}/README.txt
               @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/NOTICE ${release_texts}/NOTICE.txt @ONLY
               NEWLINE_STYLE CRLF)

set(release_programs korvant m-forge korvant-page)
set(copy_programs)
foreach(program IN LISTS release_programs)
    list(APPEND copy_programs COMMAND ${CMAKE_STRIP} --strip-all -o
         ${release_folder}/$<TARGET_FILE_NAME:${program}> $<TARGET_FILE:${program}>)
endforeach()
cmake_path(SET release_demo NORMALIZE ${release_folder}/${KORVANT_DEMO_DATA_FROM_PROGRAMS})
cmake_path(SET release_standin NORMALIZE ${release_folder}/${KORVANT_STANDIN_FROM_PROGRAMS})
file(GLOB_RECURSE demo_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/demo/*)

if(KORVANT_ZIP)
    set(make_zip COMMAND ${KORVANT_ZIP} -q -r -X ${release_zip} ${KORVANT_RELEASE_NAME})
else()
    set(make_zip COMMAND ${CMAKE_COMMAND} -E echo "zip is missing (Debian: zip)" COMMAND false)
endif()
add_custom_command(OUTPUT ${release_zip}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${release_folder} ${release_zip}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${release_folder}
    ${copy_programs}
    COMMAND ${CMAKE_STRIP} --strip-all -o ${release_standin} $<TARGET_FILE:standin-sim>
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/demo ${release_demo}
    COMMAND ${CMAKE_COMMAND} -E copy ${release_texts}/README.txt ${release_texts}/NOTICE.txt
            ${release_folder}/
    ${make_zip}
    WORKING_DIRECTORY ${release_root}
    DEPENDS ${release_programs} standin-sim ${demo_files} ${release_texts}/README.txt
            ${release_texts}/NOTICE.txt
    COMMENT "Making ${KORVANT_RELEASE_NAME}.zip"
    VERBATIM)
add_custom_target(windows_release DEPENDS ${release_zip})
