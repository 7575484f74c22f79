set(packages "${PROJECT_SOURCE_DIR}/node_modules")
if(NOT EXISTS "${packages}/lucide-static")
    message(FATAL_ERROR "The icons and fonts are missing: run `npm ci` in ${PROJECT_SOURCE_DIR}")
endif()

function(zorv_embed list file alias)
    set_source_files_properties("${file}" PROPERTIES QT_RESOURCE_ALIAS "${alias}")
    set(${list} ${${list}} "${file}" PARENT_SCOPE)
endfunction()

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS assets/icons.txt)
file(STRINGS assets/icons.txt icon_lines REGEX "^[a-z]")
foreach(line IN LISTS icon_lines)
    string(REGEX MATCH "^([^ ]+) +([^ ]+)$" matched "${line}")
    zorv_embed(drawings "${packages}/lucide-static/icons/${CMAKE_MATCH_2}.svg" icons/${CMAKE_MATCH_1}.svg)
endforeach()

file(GLOB_RECURSE own_drawings CONFIGURE_DEPENDS RELATIVE "${CMAKE_CURRENT_LIST_DIR}" assets/*.svg)
foreach(drawing IN LISTS own_drawings)
    zorv_embed(drawings assets/${drawing} ${drawing})
endforeach()
zorv_embed(drawings assets/qtquickcontrols2.conf qtquickcontrols2.conf)
qt_add_resources(zorv_gui drawings PREFIX / FILES ${drawings})

foreach(font @expo-google-fonts/inter/400Regular/Inter_400Regular.ttf
             @expo-google-fonts/inter/700Bold/Inter_700Bold.ttf
             @expo-google-fonts/rubik/700Bold/Rubik_700Bold.ttf
             vazirmatn/misc/Non-Latin/fonts/ttf/Vazirmatn-NL-Regular.ttf
             vazirmatn/misc/Non-Latin/fonts/ttf/Vazirmatn-NL-Bold.ttf)
    cmake_path(GET font FILENAME name)
    zorv_embed(fonts "${packages}/${font}" fonts/${name})
endforeach()
# Uncompressed, the fonts are used where they lie in the program.
qt_add_resources(zorv_gui fonts PREFIX / OPTIONS --no-compress FILES ${fonts})
