# The Windows release, built on request (./package.sh), in two forms in the build folder:
# korvant-<version>-windows-x86_64.zip, holding one folder of that name, and
# korvant-<version>-windows-x86_64-setup.exe, an installer of the same files (makensis). The
# folder holds korvant.exe, m-forge.exe, korvant-page.exe, the stand-in simulator and the
# demo's data where korvant.exe finds them (beside it), the players' README.txt, the manuals
# as text, LICENSE.txt and NOTICE.txt, all texts with CR LF line ends. The programs are
# stripped of their symbols and debugging information. Both are reproducible: the same
# sources give the same bytes in any clone and build folder (see tools/reproducible-zip.sh).
find_program(KORVANT_ZIP zip)
find_program(KORVANT_MAKENSIS makensis)
find_program(KORVANT_GROFF_FOR_RELEASE groff)
set(KORVANT_RELEASE_NAME korvant-${PROJECT_VERSION}-windows-x86_64)
set(release_root ${PROJECT_BINARY_DIR}/release)
set(release_folder ${release_root}/${KORVANT_RELEASE_NAME})
set(release_zip ${PROJECT_BINARY_DIR}/${KORVANT_RELEASE_NAME}.zip)
set(release_installer ${PROJECT_BINARY_DIR}/${KORVANT_RELEASE_NAME}-setup.exe)
file(MAKE_DIRECTORY ${release_root})

# The texts, with the version filled in and Windows' line ends, made when configuring.
set(release_texts ${PROJECT_BINARY_DIR}/packaging/windows)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt ${release_texts}/README.txt
               @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/NOTICE ${release_texts}/NOTICE.txt @ONLY
               NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${release_texts}/LICENSE.txt @ONLY
               NEWLINE_STYLE CRLF)
set(release_text_files ${release_texts}/README.txt ${release_texts}/NOTICE.txt
                       ${release_texts}/LICENSE.txt)

# The manual pages as plain text (groff, no bold or underlining), with CR LF line ends.
set(manual_commands)
foreach(page korvant.6 m-forge.1 korvant-page.1)
    string(REGEX REPLACE "\\.[0-9]+$" ".txt" text ${page})
    set(out ${release_texts}/${text})
    if(KORVANT_GROFF_FOR_RELEASE)
        add_custom_command(OUTPUT ${out}
            COMMAND sh -c "\"$0\" -man -Tascii -P-c -P-b -P-u \"$1\" | sed 's/$/\\r/' > \"$2\""
                    ${KORVANT_GROFF_FOR_RELEASE} ${PROJECT_BINARY_DIR}/man/${page} ${out}
            DEPENDS ${PROJECT_BINARY_DIR}/man/${page}
            COMMENT "The manual page ${page} as ${text}"
            VERBATIM)
    else()
        add_custom_command(OUTPUT ${out}
            COMMAND ${CMAKE_COMMAND} -E echo "groff is missing (Debian: groff-base)"
            COMMAND false
            VERBATIM)
    endif()
    list(APPEND release_text_files ${out})
endforeach()

# strip writes the time it runs into a program's header unless SOURCE_DATE_EPOCH says another:
# 0, as the linker leaves it.
set(strip_program ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0 ${CMAKE_STRIP} --strip-all)
set(release_programs korvant m-forge korvant-page)
set(copy_programs)
foreach(program IN LISTS release_programs)
    list(APPEND copy_programs COMMAND ${strip_program} -o
         ${release_folder}/$<TARGET_FILE_NAME:${program}> $<TARGET_FILE:${program}>)
endforeach()
cmake_path(SET release_demo NORMALIZE ${release_folder}/${KORVANT_DEMO_DATA_FROM_PROGRAMS})
cmake_path(SET release_standin NORMALIZE ${release_folder}/${KORVANT_STANDIN_FROM_PROGRAMS})
file(GLOB_RECURSE demo_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/demo/*)

# The release folder's files, each as a path relative to the folder, in byte order.
set(release_entries)
foreach(program IN LISTS release_programs)
    list(APPEND release_entries ${program}.exe)
endforeach()
file(RELATIVE_PATH standin_entry ${release_folder} ${release_standin})
list(APPEND release_entries ${standin_entry})
foreach(text IN LISTS release_text_files)
    get_filename_component(text_name ${text} NAME)
    list(APPEND release_entries ${text_name})
endforeach()
file(RELATIVE_PATH demo_entry ${release_folder} ${release_demo})
foreach(file IN LISTS demo_files)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR}/demo ${file})
    list(APPEND release_entries ${demo_entry}/${relative})
endforeach()
list(SORT release_entries)

# The installer's two lists: each folder's files for the install, and for the uninstall each
# file, then each folder, deepest first (a folder is removed only when it is empty).
set(release_install_list ${PROJECT_BINARY_DIR}/packaging/windows/install-files.nsh)
set(release_uninstall_list ${PROJECT_BINARY_DIR}/packaging/windows/uninstall-files.nsh)
set(install_lines "")
set(uninstall_lines "")
set(release_subfolders)
set(current_folder "-")
foreach(entry IN LISTS release_entries)
    get_filename_component(folder ${entry} DIRECTORY)
    string(REPLACE "/" "\\" windows_entry ${entry})
    if(NOT folder STREQUAL current_folder)
        set(current_folder ${folder})
        string(REPLACE "/" "\\" windows_folder "${folder}")
        if(folder STREQUAL "")
            string(APPEND install_lines "SetOutPath \"$INSTDIR\"\n")
        else()
            string(APPEND install_lines "SetOutPath \"$INSTDIR\\${windows_folder}\"\n")
            set(parent ${folder})
            while(NOT parent STREQUAL "")
                list(APPEND release_subfolders ${parent})
                get_filename_component(parent ${parent} DIRECTORY)
            endwhile()
        endif()
    endif()
    string(APPEND install_lines "File \"${release_folder}/${entry}\"\n")
    string(APPEND uninstall_lines "Delete \"$INSTDIR\\${windows_entry}\"\n")
endforeach()
list(REMOVE_DUPLICATES release_subfolders)
list(SORT release_subfolders)
list(REVERSE release_subfolders)  # a folder after the folders in it
foreach(folder IN LISTS release_subfolders)
    string(REPLACE "/" "\\" windows_folder ${folder})
    string(APPEND uninstall_lines "RMDir \"$INSTDIR\\${windows_folder}\"\n")
endforeach()
file(CONFIGURE OUTPUT ${release_install_list} CONTENT "${install_lines}" @ONLY)
file(CONFIGURE OUTPUT ${release_uninstall_list} CONTENT "${uninstall_lines}" @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/korvant.nsi
               ${PROJECT_BINARY_DIR}/packaging/windows/korvant.nsi @ONLY)

if(KORVANT_ZIP)
    set(make_zip COMMAND ${PROJECT_SOURCE_DIR}/tools/reproducible-zip.sh ${release_root}
                         ${KORVANT_RELEASE_NAME} ${release_zip})
else()
    set(make_zip COMMAND ${CMAKE_COMMAND} -E echo "zip is missing (Debian: zip)" COMMAND false)
endif()
add_custom_command(OUTPUT ${release_zip}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${release_folder} ${release_zip}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${release_folder}
    ${copy_programs}
    COMMAND ${strip_program} -o ${release_standin} $<TARGET_FILE:standin-sim>
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/demo ${release_demo}
    COMMAND ${CMAKE_COMMAND} -E copy ${release_text_files} ${release_folder}/
    ${make_zip}
    WORKING_DIRECTORY ${release_root}
    DEPENDS ${release_programs} standin-sim ${demo_files} ${release_text_files}
            ${PROJECT_SOURCE_DIR}/tools/reproducible-zip.sh
    COMMENT "Making ${KORVANT_RELEASE_NAME}.zip"
    VERBATIM)

# The installer, from the folder the zip was made of. makensis's own time stamps are left
# out (SetDateSave off), and it reads its settings from no file of the builder's.
if(KORVANT_MAKENSIS)
    set(make_installer COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 ${KORVANT_MAKENSIS}
                               -NOCD -NOCONFIG -V2 ${PROJECT_BINARY_DIR}/packaging/windows/korvant.nsi)
else()
    set(make_installer COMMAND ${CMAKE_COMMAND} -E echo "makensis is missing (Debian: nsis)"
                               COMMAND false)
endif()
add_custom_command(OUTPUT ${release_installer}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${release_installer}
    ${make_installer}
    DEPENDS ${release_zip} ${PROJECT_BINARY_DIR}/packaging/windows/korvant.nsi
            ${release_install_list} ${release_uninstall_list} ${KORVANT_ICON_FILE}
    COMMENT "Making ${KORVANT_RELEASE_NAME}-setup.exe"
    VERBATIM)
add_custom_target(windows_release DEPENDS ${release_zip} ${release_installer})
