find_package(PkgConfig REQUIRED)
pkg_check_modules(httplib REQUIRED IMPORTED_TARGET cpp-httplib)
target_link_libraries(zorv_net_test_support PRIVATE PkgConfig::httplib OpenSSL::SSL)
