# The demo's files as korvant --demo finds them: its text data (demo/) in share/korvant/demo and
# the stand-in simulator in lib/korvant/, both beside the programs' folder. In the build tree
# they are staged below build/src/ (korvant is build/src/season/korvant), so that the built
# korvant finds them as the installed one does.
set(KORVANT_STAGE ${PROJECT_BINARY_DIR}/src)
add_custom_target(demo_data ALL
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/demo
            ${KORVANT_STAGE}/${KORVANT_INSTALL_DATADIR}/demo
    COMMENT "Staging the demo season's data")
set(staged_standin ${KORVANT_STAGE}/${KORVANT_INSTALL_HELPERDIR}/standin-sim)
add_custom_command(OUTPUT ${staged_standin}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:standin-sim> ${staged_standin}
    DEPENDS standin-sim
    COMMENT "Staging the stand-in simulator")
add_custom_target(demo_standin ALL DEPENDS ${staged_standin})
# korvant --demo needs both: building korvant builds them.
add_dependencies(korvant demo_data demo_standin)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/demo/ DESTINATION ${KORVANT_INSTALL_DATADIR}/demo)
install(TARGETS standin-sim RUNTIME DESTINATION ${KORVANT_INSTALL_HELPERDIR})
