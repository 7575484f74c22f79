# Debian has no Windows builds of our dependencies, but their headers serve to compile against. They are
# linked into a folder of their own, because /usr/include itself would hide MinGW's C library.
set(borrowed "${PROJECT_BINARY_DIR}/borrowed")
file(MAKE_DIRECTORY "${borrowed}/openssl")
file(GLOB openssl_headers /usr/include/openssl/*.h /usr/include/*-linux-gnu/openssl/*.h)
foreach(name CLI archive.h archive_entry.h curl fmt nlohmann unicode zconf.h zlib.h)
    file(GLOB found /usr/include/${name} /usr/include/*-linux-gnu/${name})
    list(APPEND headers ${found})
endforeach()
foreach(header IN LISTS headers openssl_headers)
    string(REGEX REPLACE "^/usr/include/([^/]+-linux-gnu/)?" "" name "${header}")
    if(NOT IS_SYMLINK "${borrowed}/${name}")
        file(CREATE_LINK "${header}" "${borrowed}/${name}" SYMBOLIC)
    endif()
endforeach()

find_package(Threads REQUIRED)
foreach(library CLI11::CLI11 CURL::libcurl ICU::uc LibArchive::LibArchive OpenSSL::Crypto OpenSSL::SSL
                ZLIB::ZLIB fmt::fmt nlohmann_json::nlohmann_json)
    add_library(${library} INTERFACE IMPORTED)
    target_include_directories(${library} INTERFACE "${borrowed}")
endforeach()

# GoogleTest comes as source too, so the tests of the one layer that needs nothing else can be linked.
set(gtest /usr/src/googletest/googletest)
set(gmock /usr/src/googletest/googlemock)
add_library(gmock_main STATIC ${gtest}/src/gtest-all.cc ${gmock}/src/gmock-all.cc ${gmock}/src/gmock_main.cc)
target_include_directories(gmock_main SYSTEM PUBLIC ${gtest}/include ${gmock}/include PRIVATE ${gtest} ${gmock})
target_compile_options(gmock_main PRIVATE -w)
add_library(GTest::gmock_main ALIAS gmock_main)
