find_package(Java REQUIRED COMPONENTS Runtime Development)
include(UseJava)

set(CMAKE_JAVA_COMPILE_FLAGS --release 11)
add_jar(stand_in_game "${CMAKE_CURRENT_LIST_DIR}/java/Game.java")
add_jar(stand_in_loader "${CMAKE_CURRENT_LIST_DIR}/java/Loader.java")

# Where no JVM runs, as under Wine, this program is the Java of the runtimes that the vendors offer.
add_executable(stand_in_java "${CMAKE_CURRENT_LIST_DIR}/java/stand_in_java.cpp")
target_link_libraries(stand_in_java PRIVATE zorv_platform)

add_dependencies(zorv_game_test_support stand_in_game stand_in_loader stand_in_java)
set_source_files_properties("${CMAKE_CURRENT_LIST_DIR}/stand_in_game.cpp" PROPERTIES COMPILE_DEFINITIONS
                            "ZORV_JAR_FOLDER=\"${CMAKE_CURRENT_BINARY_DIR}\";ZORV_JAVA=\"${Java_JAVA_EXECUTABLE}\";ZORV_STAND_IN_JAVA=\"$<TARGET_FILE:stand_in_java>\"")
