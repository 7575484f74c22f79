# A message used or declared with the wrong placeholders must not compile. Each case compiles one file alone,
# and passes when the compiler stops with the error that names the mistake; case 0 shows that it compiles.
set(misuse_source "${CMAKE_CURRENT_SOURCE_DIR}/common/misuse/message_use.cpp")
set(misuses
    "0|compiles"
    "1|text_holds_a_placeholder_that_is_not_declared"
    "2|declared_placeholder_is_missing_from_text"
    "3|text_holds_a_placeholder_that_is_not_declared"
    "4|the values given are not the placeholders that the message declares"
    "5|the values given are not the placeholders that the message declares"
    "6|the values given are not the placeholders that the message declares")
foreach(misuse IN LISTS misuses)
    string(REPLACE "|" ";" parts "${misuse}")
    list(GET parts 0 number)
    list(GET parts 1 expected)
    add_test(NAME common.MessageMisuse.${number}
             COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only -DMISUSE=${number}
                     -I${PROJECT_SOURCE_DIR}/src ${misuse_source})
    if(number STREQUAL "0")
        continue()
    endif()
    set_tests_properties(common.MessageMisuse.${number} PROPERTIES PASS_REGULAR_EXPRESSION "${expected}")
endforeach()
