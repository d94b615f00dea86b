# Runs PROGRAM with the arguments ARGS (a ;-list) in an empty folder WORK and checks that it
# exits STATUS, prints nothing on standard output unless OUTPUT_HAS is given (a text it must
# hold), prints exactly ERRORS_ARE on standard error when that is given, and leaves WORK as
# it found it (a file SEASON_FILE and a folder FOLDER put there first excepted). The program gets a home folder
# of its own, WORK-home (HOME, XDG_CONFIG_HOME and XDG_DATA_HOME below it), so that a run never
# writes in the home of whoever runs the tests; what it leaves there must be HOME_HOLDS (a
# ;-list of paths below that home, nothing when not given).
# EMULATOR runs a program built for another host (wine); there WITH_ENVIRONMENT, a launcher of
# the tests, gives the program its user's folders (APPDATA, LOCALAPPDATA) below that home, and
# TEST_DRIVE is the drive of the build host's root.
#   cmake -DPROGRAM=... -DARGS=... -DSTATUS=... -DWORK=... [-DERRORS_ARE=...]
#         [-DOUTPUT_HAS=...] [-DSEASON_FILE=name] [-DFOLDER=name] [-DHOME_HOLDS=...]
#         [-DEMULATOR=... -DWITH_ENVIRONMENT=... -DTEST_DRIVE=...] -P this
cmake_minimum_required(VERSION 3.25)
set(home ${WORK}-home)
file(REMOVE_RECURSE ${WORK} ${home})
file(MAKE_DIRECTORY ${WORK} ${home})
if(SEASON_FILE)
    file(WRITE ${WORK}/${SEASON_FILE} "4\r\n title\r\n")
endif()
set(expected_left ${SEASON_FILE})
if(FOLDER)
    file(MAKE_DIRECTORY "${WORK}/${FOLDER}")
    list(APPEND expected_left "${FOLDER}")
    list(SORT expected_left)
endif()
string(REPLACE "|" ";" arguments "${ARGS}")
if(WITH_ENVIRONMENT)
    # HOME stays: wine keeps its prefix below it.
    set(home_variables)
    set(program ${EMULATOR} ${WITH_ENVIRONMENT} APPDATA=${TEST_DRIVE}${home}/AppData/Roaming
                LOCALAPPDATA=${TEST_DRIVE}${home}/AppData/Local -- ${TEST_DRIVE}${PROGRAM})
else()
    set(home_variables HOME=${home} XDG_CONFIG_HOME=${home}/.config
                       XDG_DATA_HOME=${home}/.local/share)
    set(program ${EMULATOR} ${PROGRAM})
endif()
# No display reaches the program: a run that got past its arguments fails at the window.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                        --unset=SDL_VIDEODRIVER ${home_variables} ${program} ${arguments}
    WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE printed
    ERROR_VARIABLE errors
    TIMEOUT 30)
file(GLOB left RELATIVE ${WORK} ${WORK}/*)
file(GLOB_RECURSE left_at_home RELATIVE ${home} LIST_DIRECTORIES false ${home}/*)
file(REMOVE_RECURSE ${WORK} ${home})
if(NOT status STREQUAL "${STATUS}")
    message(FATAL_ERROR "${PROGRAM} ${ARGS}: exit status ${status}, not ${STATUS}\n"
                        "stdout: ${printed}\nstderr: ${errors}")
endif()
if(DEFINED ERRORS_ARE AND NOT errors STREQUAL "${ERRORS_ARE}\n")
    message(FATAL_ERROR "${PROGRAM} ${ARGS}: standard error was\n${errors}\nnot\n${ERRORS_ARE}")
endif()
if(OUTPUT_HAS)
    string(FIND "${printed}" "${OUTPUT_HAS}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${PROGRAM} ${ARGS}: standard output lacks '${OUTPUT_HAS}':\n${printed}")
    endif()
elseif(NOT printed STREQUAL "")
    message(FATAL_ERROR "${PROGRAM} ${ARGS}: printed on standard output:\n${printed}")
endif()
if(NOT left STREQUAL "${expected_left}")
    message(FATAL_ERROR "${PROGRAM} ${ARGS} left ${left} behind")
endif()
if(NOT left_at_home STREQUAL "${HOME_HOLDS}")
    message(FATAL_ERROR "${PROGRAM} ${ARGS} left '${left_at_home}' in its home folder, "
                        "not '${HOME_HOLDS}'")
endif()
