# Runs PROGRAM with ARGUMENT in an empty folder and checks that it exits 0, prints exactly
# what EXPECTED_FILE holds (with @VERSION@ for the project version) and leaves the folder
# empty: --help and --version touch no season, car set or screen. EMULATOR runs a program
# built for another host (wine). With MOST_COLUMNS, no line printed may be wider.
#   cmake -DPROGRAM=... -DARGUMENT=... -DEXPECTED_FILE=... -DVERSION=... -DWORK=...
#         [-DEMULATOR=...] [-DMOST_COLUMNS=...] -P this
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${EMULATOR} ${PROGRAM} ${ARGUMENT}
    WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE printed
    ERROR_VARIABLE errors
    TIMEOUT 30)
file(READ ${EXPECTED_FILE} expected)
string(REPLACE "@VERSION@" "${VERSION}" expected "${expected}")
file(GLOB left ${WORK}/*)
file(REMOVE_RECURSE ${WORK})
if(NOT status STREQUAL "0")
    message(FATAL_ERROR "${PROGRAM} ${ARGUMENT}: exit status ${status}, stderr: ${errors}")
endif()
if(NOT printed STREQUAL expected)
    message(FATAL_ERROR "${PROGRAM} ${ARGUMENT} printed:\n${printed}\nexpected:\n${expected}")
endif()
if(left)
    message(FATAL_ERROR "${PROGRAM} ${ARGUMENT} left files behind: ${left}")
endif()
if(MOST_COLUMNS)
    string(REPLACE "\n" ";" lines "${printed}")
    foreach(line IN LISTS lines)
        string(LENGTH "${line}" columns)
        if(columns GREATER MOST_COLUMNS)
            message(FATAL_ERROR "${PROGRAM} ${ARGUMENT}: a line of ${columns} columns: ${line}")
        endif()
    endforeach()
endif()
