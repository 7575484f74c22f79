# What the tests ask of the system about processes, as each system tells it.
if(WIN32)
    target_sources(zorv_platform_test_support PRIVATE "${CMAKE_CURRENT_LIST_DIR}/windows/processes.cpp")
else()
    target_sources(zorv_platform_test_support PRIVATE "${CMAKE_CURRENT_LIST_DIR}/posix/processes.cpp")
endif()
