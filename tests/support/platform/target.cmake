# The link to a folder, as this system makes one, a disk that is full and a file that cannot be removed.
if(WIN32)
    target_sources(zorv_platform_test_support PRIVATE "${CMAKE_CURRENT_LIST_DIR}/windows/links.cpp"
                                                      "${CMAKE_CURRENT_LIST_DIR}/windows/full_disk.cpp"
                                                      "${CMAKE_CURRENT_LIST_DIR}/windows/held_entry.cpp")
else()
    target_sources(zorv_platform_test_support PRIVATE "${CMAKE_CURRENT_LIST_DIR}/posix/links.cpp"
                                                      "${CMAKE_CURRENT_LIST_DIR}/posix/full_disk.cpp"
                                                      "${CMAKE_CURRENT_LIST_DIR}/posix/held_entry.cpp")
endif()

add_executable(stand_in_command "${CMAKE_CURRENT_LIST_DIR}/command/stand_in_command.cpp")
target_link_libraries(stand_in_command PRIVATE zorv_platform)
add_dependencies(zorv_platform_test_support stand_in_command)
set_property(SOURCE "${CMAKE_CURRENT_LIST_DIR}/stand_in_command.cpp" APPEND PROPERTY COMPILE_DEFINITIONS
             "ZORV_STAND_IN_COMMAND=\"$<TARGET_FILE:stand_in_command>\"")

# What the tests ask of the system about processes and their memory, as each system tells it, and a console
# of a program's own.
if(WIN32)
    target_sources(zorv_platform_test_support PRIVATE "${CMAKE_CURRENT_LIST_DIR}/windows/processes.cpp"
                                                      "${CMAKE_CURRENT_LIST_DIR}/windows/resident_peak.cpp"
                                                      "${CMAKE_CURRENT_LIST_DIR}/windows/console.cpp")
else()
    target_sources(zorv_platform_test_support PRIVATE "${CMAKE_CURRENT_LIST_DIR}/posix/processes.cpp"
                                                      "${CMAKE_CURRENT_LIST_DIR}/posix/resident_peak.cpp"
                                                      "${CMAKE_CURRENT_LIST_DIR}/posix/console.cpp")
endif()

# A guard that the tests leave the system's folders as they found them reports through the test.
target_link_libraries(zorv_platform_test_support PUBLIC GTest::gtest)
