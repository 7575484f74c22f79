find_program(ZORV_NODE node REQUIRED)

set(component_sources "${CMAKE_CURRENT_LIST_DIR}/components")
set(component_folder "${CMAKE_CURRENT_BINARY_DIR}/components")

# Makes <name>.wasm of each source, as a target that a test program has to ask for.
function(zorv_add_components target)
    list(TRANSFORM ARGN PREPEND "${component_sources}/" OUTPUT_VARIABLE sources)
    list(TRANSFORM ARGN REPLACE "([^.]*)\\..*" "${component_folder}/\\1.wasm" OUTPUT_VARIABLE binaries)
    add_custom_command(OUTPUT ${binaries}
        COMMAND "${ZORV_NODE}" "${component_sources}/build.mjs" "${component_folder}" ${sources}
        DEPENDS ${sources} "${component_sources}/build.mjs" "${PROJECT_SOURCE_DIR}/src/plugin/wasm/plugin.wit"
        COMMENT "Building ${target}"
        VERBATIM)
    add_custom_target(${target} DEPENDS ${binaries})
endfunction()

file(GLOB texts CONFIGURE_DEPENDS RELATIVE "${component_sources}" "${component_sources}/*.wat")
zorv_add_components(small_components ${texts})
zorv_add_components(scripted_components scripted.js answers.qjs.js)

add_dependencies(zorv_plugin_test_support small_components)
add_dependencies(plugin_tests scripted_components)
set_source_files_properties("${CMAKE_CURRENT_LIST_DIR}/stand_in_component.cpp" PROPERTIES COMPILE_DEFINITIONS
                            "ZORV_COMPONENT_FOLDER=\"${component_folder}\";ZORV_NODE=\"${ZORV_NODE}\"")

add_executable(stand_in_hook "${CMAKE_CURRENT_LIST_DIR}/hook/stand_in_hook.cpp")
target_link_libraries(stand_in_hook PRIVATE zorv_platform)
add_dependencies(zorv_plugin_test_support stand_in_hook)
set_property(SOURCE "${CMAKE_CURRENT_LIST_DIR}/stand_in_plugin.cpp" APPEND PROPERTY COMPILE_DEFINITIONS
             "ZORV_STAND_IN_HOOK=\"$<TARGET_FILE:stand_in_hook>\"")
