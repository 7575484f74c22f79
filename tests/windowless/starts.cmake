# Starts the program without a window each way a player may, and checks its status and what it says. With
# WINDOW on, the program is the one with a window, which only the starts that open none are tried on.
#   cmake -DPROGRAM=<program> [-DEMULATOR=<runner>] -DFOLDER=<scratch folder> [-DWINDOW=ON] -P starts.cmake
file(REMOVE_RECURSE "${FOLDER}")
set(ENV{ZORV_CONFIG_PATH} "${FOLDER}/config")
set(ENV{ZORV_DATA_PATH} "${FOLDER}/data")

function(expect_start status output_pattern error_pattern)
    execute_process(COMMAND ${EMULATOR} "${PROGRAM}" ${ARGN} RESULT_VARIABLE ended OUTPUT_VARIABLE output
                    ERROR_VARIABLE error TIMEOUT 120)
    string(REPLACE "\r\n" "\n" output "${output}")
    string(REPLACE "\r\n" "\n" error "${error}")
    if(NOT ended STREQUAL status OR NOT output MATCHES "${output_pattern}" OR NOT error MATCHES "${error_pattern}")
        message(SEND_ERROR "Started with '${ARGN}', the program ended with ${ended} and said\n"
                           "on standard output:\n${output}\non standard error:\n${error}")
    endif()
endfunction()

# The window would open: one line says why it does not.
if(NOT WINDOW)
    expect_start(1 "^$" "^This build of Zorv Launcher has no window[^\n]*\n$")
endif()
# A launch goes as it would in the window's build.
expect_start(1 "Starting task LaunchInstance" "^Error: There is no instance 'nothing': check its id\n\nCaused by:\n    Instance does not exist\n" --launch nothing)
expect_start(0 "--launch" "^$" --help)
