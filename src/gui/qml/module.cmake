# One QML module, Zorv, of every file below this folder and every C++ type marked QML_ELEMENT. The folders
# are for people: in the module all files lie side by side, so their names must differ.
file(GLOB_RECURSE qml_files CONFIGURE_DEPENDS RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" qml/*.qml)
foreach(file IN LISTS qml_files)
    cmake_path(GET file FILENAME name)
    set_source_files_properties(${file} PROPERTIES QT_RESOURCE_ALIAS ${name})
    file(STRINGS ${file} singleton LIMIT_COUNT 1 REGEX "^pragma Singleton")
    if(singleton)
        set_source_files_properties(${file} PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
    endif()
endforeach()

# Compiling QML ahead of time shortens the start, but costs a compiler run for each file.
if(CMAKE_BUILD_TYPE MATCHES "Rel")
    set_target_properties(zorv_gui PROPERTIES QT_QMLCACHEGEN_ARGUMENTS --only-bytecode)
else()
    set(interpreted NO_CACHEGEN)
endif()

# The lint target, zorv_gui_qmllint, runs over every file. A file whose components only views make declares
# `pragma ComponentBehavior: Bound`, so that the lint follows the ids that they read. Qt 6.4's Loader makes its
# item in a context of its own, which a bound component refuses ("Cannot instantiate bound component outside
# its creation context"), so files with Loaders stay unbound and switch the lint's `unqualified` category off
# around those components alone, and around the lines that read the preferences registered at run time.
qt_add_qml_module(zorv_gui URI Zorv VERSION 1.0 RESOURCE_PREFIX /qml OUTPUT_DIRECTORY Zorv
                  NO_PLUGIN NO_IMPORT_SCAN ${interpreted} DEPENDENCIES QtQuick QML_FILES ${qml_files})
# The lint target's command as a script, which the suite's test runs over what the build made: building the
# target from a test would write into the build folder, or build more, while other tests read it.
set(lint_command
    "$<TARGET_FILE:Qt6::qmllint>" --bare -I "${CMAKE_CURRENT_BINARY_DIR}" -I "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_QML}"
    "--resource;$<JOIN:$<TARGET_PROPERTY:zorv_gui,_qt_generated_qrc_files>,;--resource;>"
    "$<TARGET_PROPERTY:zorv_gui,QT_QML_LINT_FILES>")
file(GENERATE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/qmllint.cmake"
     CONTENT "execute_process(COMMAND [==[$<JOIN:${lint_command},]==] [==[>]==]
    WORKING_DIRECTORY [==[${CMAKE_CURRENT_SOURCE_DIR}]==] COMMAND_ERROR_IS_FATAL ANY)\n")

# The generated registrations include each header by its bare name.
file(GLOB_RECURSE header_folders "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
list(TRANSFORM header_folders REPLACE "/[^/]*$" "")
list(REMOVE_DUPLICATES header_folders)
set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/zorv_gui_qmltyperegistrations.cpp"
                            PROPERTIES INCLUDE_DIRECTORIES "${header_folders}")
