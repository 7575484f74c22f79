if(NOT TARGET httplib::httplib)
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(httplib REQUIRED IMPORTED_TARGET cpp-httplib)
    add_library(httplib::httplib ALIAS PkgConfig::httplib)
endif()
target_link_libraries(zorv_net_test_support PRIVATE httplib::httplib OpenSSL::SSL)
# The stand-in web's sockets, and the store of authorities, as this system has them.
if(WIN32)
    target_sources(zorv_net_test_support PRIVATE "${CMAKE_CURRENT_LIST_DIR}/windows/loopback.cpp"
                                                 "${CMAKE_CURRENT_LIST_DIR}/windows/system_trust.cpp")
    target_link_libraries(zorv_net_test_support PRIVATE ws2_32 crypt32)
else()
    target_sources(zorv_net_test_support PRIVATE "${CMAKE_CURRENT_LIST_DIR}/posix/loopback.cpp"
                                                 "${CMAKE_CURRENT_LIST_DIR}/posix/system_trust.cpp")
endif()
