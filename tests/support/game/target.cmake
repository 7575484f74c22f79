find_package(Java REQUIRED COMPONENTS Runtime Development)
include(UseJava)

set(CMAKE_JAVA_COMPILE_FLAGS --release 11)
add_jar(stand_in_game "${CMAKE_CURRENT_LIST_DIR}/java/Game.java")
add_jar(stand_in_loader "${CMAKE_CURRENT_LIST_DIR}/java/Loader.java")

add_dependencies(zorv_game_test_support stand_in_game stand_in_loader)
set_source_files_properties("${CMAKE_CURRENT_LIST_DIR}/stand_in_game.cpp" PROPERTIES COMPILE_DEFINITIONS
                            "ZORV_JAR_FOLDER=\"${CMAKE_CURRENT_BINARY_DIR}\";ZORV_JAVA=\"${Java_JAVA_EXECUTABLE}\"")
