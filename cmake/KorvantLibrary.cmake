# korvant_include_folder(name scope): the include folder of the library `name` made of the
# current source folder of src/: a folder in the build tree holding one link, named as the
# source folder, to it. Given with `scope` (PUBLIC or INTERFACE), it reaches whoever links the
# library, so code finds the headers of exactly the libraries it links, its own included:
# an include of a folder the library does not link (upward or sideways) does not compile.
# Where the host makes no links, the whole of src/ is the include folder.
function(korvant_include_folder name scope)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
    set(root ${PROJECT_BINARY_DIR}/include/${name})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} RESULT linked SYMBOLIC)
    if(NOT linked EQUAL 0)
        message(STATUS "${name}: no link to its folder (${linked}); it sees the whole of src/")
        set(root ${PROJECT_SOURCE_DIR}/src)
    endif()
    target_include_directories(${name} ${scope} ${root})
endfunction()

# The host the programs are built for: its own files stand in host/${KORVANT_HOST}/ of a
# source or tests folder, and only that host's folder is built (see korvant_sources below).
if(WIN32)
    set(KORVANT_HOST windows)
else()
    set(KORVANT_HOST posix)
endif()

# korvant_sources(out): the sources of the current folder, the one rule that picks host files
# everywhere: every .cpp of the folder itself, and those of host/${KORVANT_HOST}/ below it.
function(korvant_sources out)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/host/${KORVANT_HOST}/*.cpp)
    set(${out} ${sources} PARENT_SCOPE)
endfunction()

# korvant_library(name DEPS ... EXCLUDE ...): a static library of the sources of a source folder
# of src/ (korvant_sources) but those named EXCLUDE (a program's main), or an interface target
# while the folder has none; it sees its own folder and the folders of its DEPS (and theirs),
# nothing else.
function(korvant_library name)
    cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
    korvant_sources(sources)
    foreach(ex IN LISTS ARG_EXCLUDE)
        list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
    endforeach()
    if(sources)
        add_library(${name} STATIC ${sources})
        korvant_include_folder(${name} PUBLIC)
        target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    else()
        add_library(${name} INTERFACE)
        korvant_include_folder(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

# korvant_test(name DEPS ... LINUX_ONLY_TESTS ...): a GoogleTest program of the sources of a
# tests folder (korvant_sources: tests of a host's own features stand in its host/ folder).
# The tests named LINUX_ONLY_TESTS (GoogleTest's "Suite.Test" patterns, for a test that shares
# its file's fixture) are not run on Windows.
function(korvant_test name)
    cmake_parse_arguments(ARG "" "" "DEPS;LINUX_ONLY_TESTS" ${ARGN})
    korvant_sources(sources)
    set(filter)
    if(WIN32)
        if(ARG_LINUX_ONLY_TESTS)
            list(JOIN ARG_LINUX_ONLY_TESTS ":" left_out)
            set(filter TEST_FILTER "-${left_out}")
        endif()
    endif()
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} test_support GTest::gtest GTest::gtest_main)
    # Each test under the name its suite gives it (NO_PRETTY_VALUES: without the printed
    # parameter appended, which would make CTest's names long and change between builds).
    # A test may take five minutes; with the sanitizers, which slow the fault and kill sweeps
    # (a run for each file call) several times over, fifteen.
    set(timeout 300)
    if(KORVANT_SANITIZE)
        set(timeout 900)
    endif()
    gtest_discover_tests(${name} ${filter} NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT ${timeout})
endfunction()
