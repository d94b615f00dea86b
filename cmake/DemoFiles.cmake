# The demo's files as korvant --demo finds them: its text data (demo/) and the stand-in
# simulator where the installation puts them relative to the programs' folder
# (KORVANT_DEMO_DATA_FROM_PROGRAMS, KORVANT_STANDIN_FROM_PROGRAMS). In the build tree they are
# staged at the same places relative to the built korvant (build/src/season/), so that it
# finds them as the installed one does.
set(KORVANT_STAGE ${PROJECT_BINARY_DIR}/src/season)
cmake_path(SET staged_demo NORMALIZE ${KORVANT_STAGE}/${KORVANT_DEMO_DATA_FROM_PROGRAMS})
cmake_path(SET staged_standin NORMALIZE ${KORVANT_STAGE}/${KORVANT_STANDIN_FROM_PROGRAMS})
add_custom_target(demo_data ALL
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/demo ${staged_demo}
    COMMENT "Staging the demo season's data")
add_custom_command(OUTPUT ${staged_standin}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:standin-sim> ${staged_standin}
    DEPENDS standin-sim
    COMMENT "Staging the stand-in simulator")
add_custom_target(demo_standin ALL DEPENDS ${staged_standin})
# korvant --demo needs both: building korvant builds them.
add_dependencies(korvant demo_data demo_standin)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/demo/ DESTINATION ${KORVANT_INSTALL_DATADIR}/demo)
install(TARGETS standin-sim RUNTIME DESTINATION ${KORVANT_INSTALL_HELPERDIR})
