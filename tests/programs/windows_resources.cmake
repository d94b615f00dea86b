# Reads the resources of the Windows program PROGRAM back with windres (RC_COMPILER) and checks
# that it carries its version information (VERSION, its name NAME) and a manifest that asks for
# long paths, UTF-8 as the ANSI code page and per-monitor DPI awareness; with ICON, an icon.
#   cmake -DPROGRAM=... -DNAME=... -DVERSION=... -DRC_COMPILER=... [-DICON=ON] -P this
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${RC_COMPILER} -i ${PROGRAM} -O rc
    RESULT_VARIABLE status
    OUTPUT_VARIABLE resources
    ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "windres could not read ${PROGRAM}: ${errors}")
endif()
set(wanted
    "VALUE \"FileVersion\", \"${VERSION}\""
    "VALUE \"OriginalFilename\", \"${NAME}.exe\""
    "VALUE \"LegalCopyright\", \"Copyright (c) the korvant and m-forge developers; MIT licence"
    "1 24 /* RT_MANIFEST */"
    "<longPathAware xmlns=\"\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\"\">true</longPathAware>"
    "<activeCodePage xmlns=\"\"http://schemas.microsoft.com/SMI/2019/WindowsSettings\"\">UTF-8</activeCodePage>"
    "<dpiAwareness xmlns=\"\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\"\">PerMonitorV2</dpiAwareness>"
    "<requestedExecutionLevel level=\"\"asInvoker\"\"")
if(ICON)
    list(APPEND wanted "RT_GROUP_ICON" "\"\\100\\100\\000\\000\", 1, 32,")
endif()
foreach(text IN LISTS wanted)
    string(FIND "${resources}" "${text}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${PROGRAM}'s resources lack ${text}:\n${resources}")
    endif()
endforeach()
if(NOT ICON)
    string(FIND "${resources}" "RT_GROUP_ICON" at)
    if(NOT at EQUAL -1)
        message(FATAL_ERROR "${PROGRAM} carries an icon, which only korvant.exe should")
    endif()
endif()
