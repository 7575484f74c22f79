# The static Windows libraries that scripts/windows-libraries builds, and Qt, which scripts/windows-qt builds. They are named here one by one rather
# than found, because their own CMake files hold the folder they were built in, which is not where they end up.
set(root "${ZORV_WINDOWS_LIBRARIES}")
if(NOT EXISTS "${root}/manifest.txt")
    message(FATAL_ERROR "${root} holds no Windows libraries: run scripts/setup windows, which builds them")
endif()

find_package(Threads REQUIRED)

# zorv_windows_library(<target> [FILE <library>] [DEFINES <macros>] [LINKS <libraries>])
function(zorv_windows_library target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "FILE" "DEFINES;LINKS")
    if(arg_FILE)
        add_library(${target} STATIC IMPORTED GLOBAL)
        set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${root}/lib/${arg_FILE}")
    else()
        add_library(${target} INTERFACE IMPORTED GLOBAL)
    endif()
    target_include_directories(${target} SYSTEM INTERFACE "${root}/include")
    target_compile_definitions(${target} INTERFACE ${arg_DEFINES})
    target_link_libraries(${target} INTERFACE ${arg_LINKS})
endfunction()

zorv_windows_library(ZLIB::ZLIB FILE libz.a)
zorv_windows_library(OpenSSL::Crypto FILE libcrypto.a LINKS ws2_32 gdi32 user32 crypt32 bcrypt advapi32)
zorv_windows_library(OpenSSL::SSL FILE libssl.a LINKS OpenSSL::Crypto)
zorv_windows_library(nghttp2 FILE libnghttp2.a DEFINES NGHTTP2_STATICLIB)
zorv_windows_library(CURL::libcurl FILE libcurl.a DEFINES CURL_STATICLIB
                     LINKS nghttp2 OpenSSL::SSL ZLIB::ZLIB ws2_32 iphlpapi crypt32 bcrypt advapi32)
zorv_windows_library(LibArchive::LibArchive FILE libarchive.a DEFINES LIBARCHIVE_STATIC LINKS ZLIB::ZLIB)
zorv_windows_library(fmt::fmt FILE libfmt.a)
zorv_windows_library(ICU::uc FILE libicuuc.a DEFINES U_STATIC_IMPLEMENTATION LINKS advapi32)
zorv_windows_library(nlohmann_json::nlohmann_json)
# Its parser's layout depends on whether it was built with threads, as it was.
zorv_windows_library(simdjson::simdjson FILE libsimdjson.a DEFINES SIMDJSON_THREADS_ENABLED=1 LINKS Threads::Threads)
zorv_windows_library(CLI11::CLI11)
zorv_windows_library(httplib::httplib DEFINES CPPHTTPLIB_OPENSSL_SUPPORT CPPHTTPLIB_ZLIB_SUPPORT
                     LINKS OpenSSL::SSL ZLIB::ZLIB ws2_32 crypt32)
zorv_windows_library(GTest::gtest FILE libgtest.a LINKS Threads::Threads)
zorv_windows_library(GTest::gmock FILE libgmock.a LINKS GTest::gtest)
zorv_windows_library(GTest::gmock_main FILE libgmock_main.a LINKS GTest::gmock)
zorv_windows_library(gumbo FILE libgumbo.a)
zorv_windows_library(md4c FILE libmd4c.a)
zorv_windows_library(md4c-html FILE libmd4c-html.a LINKS md4c)
zorv_windows_library(markup::markup LINKS gumbo md4c-html)

# Qt's own CMake files find the rest of Qt relative to themselves, and its tools in the root that built it.
if(ZORV_BUILD_WINDOW)
    if(NOT EXISTS "${ZORV_WINDOWS_QT}/manifest.txt")
        message(FATAL_ERROR "${ZORV_WINDOWS_QT} holds no Qt for Windows: run scripts/setup windows, which builds it")
    endif()
    list(APPEND CMAKE_PREFIX_PATH "${ZORV_WINDOWS_QT}")
    # Debian's Qt leaves the targets of its plugins and QML modules out unless asked, and a static Qt links only
    # the plugins that it knows.
    set(QT_SKIP_AUTO_PLUGIN_INCLUSION OFF)
    set(QT_SKIP_AUTO_QML_PLUGIN_INCLUSION OFF)
endif()
