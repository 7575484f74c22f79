add_executable(platform_probe platform/probe.cpp)
target_link_libraries(platform_probe PRIVATE zorv_platform)
add_dependencies(platform_tests platform_probe)

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    add_library(platform_library_probe MODULE platform/library_probe.cpp)
    set_target_properties(platform_library_probe PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY
                                                                         "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
    add_dependencies(platform_tests platform_library_probe)
endif()
