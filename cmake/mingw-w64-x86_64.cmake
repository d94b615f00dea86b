# Cross-building for 64-bit Windows with Debian's mingw-w64 (package
# g++-mingw-w64-x86-64-posix). The posix thread model is the one whose libstdc++ has std::thread and
# std::mutex. Test programs run under wine through the crosscompiling emulator.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KORVANT_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KORVANT_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KORVANT_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KORVANT_MINGW_TRIPLE}-windres)

# Libraries are searched only below mingw's own root and the SDL2 and GoogleTest that
# tools/windows-deps.sh built and cached in the build folder; programs still come from the
# build host.
set(KORVANT_WINDOWS_DEPS ${CMAKE_BINARY_DIR}/deps/prefix CACHE PATH
    "SDL2 and GoogleTest built for Windows (tools/windows-deps.sh)")
set(CMAKE_FIND_ROOT_PATH /usr/${KORVANT_MINGW_TRIPLE} ${KORVANT_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One folder of programs without mingw's DLLs beside them: the runtime is linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

find_program(KORVANT_WINE NAMES wine wine64)
if(KORVANT_WINE)
    # Through a wrapper that starts a program again when wine itself failed to start it.
    get_filename_component(korvant_source_tools ${CMAKE_CURRENT_LIST_DIR}/../tools ABSOLUTE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${korvant_source_tools}/wine-run.sh)
endif()
