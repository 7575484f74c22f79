# Lets `target` and those who link it include the current folder as "<name>/...", and nothing else of its
# parent. That is what keeps a layer from including one that it does not link.
function(zorv_publish_headers target name)
    set(root "${PROJECT_BINARY_DIR}/include/${target}")
    file(MAKE_DIRECTORY "${root}")
    if(NOT IS_SYMLINK "${root}/${name}")
        file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}" "${root}/${name}" SYMBOLIC RESULT failure)
        if(failure)
            # Windows grants links only in developer mode; there the order of layers goes unchecked.
            cmake_path(GET CMAKE_CURRENT_SOURCE_DIR PARENT_PATH root)
        endif()
    endif()
    target_include_directories(${target} PUBLIC "${root}")
endfunction()

# zorv_add_layer(<name> [PUBLIC <libraries>] [PRIVATE <libraries>] [EXCLUDE <regex>])
# Makes the library zorv_<name> of every source below the current folder.
function(zorv_add_layer name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "EXCLUDE" "PUBLIC;PRIVATE")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" *.cpp *.h)
    if(arg_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "${arg_EXCLUDE}")
    endif()
    add_library(zorv_${name} STATIC ${sources} CMakeLists.txt)
    set_target_properties(zorv_${name} PROPERTIES LINKER_LANGUAGE CXX)
    zorv_publish_headers(zorv_${name} ${name})
    target_link_libraries(zorv_${name} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
endfunction()
