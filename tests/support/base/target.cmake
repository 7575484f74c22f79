target_link_libraries(zorv_base_test_support PRIVATE LibArchive::LibArchive ZLIB::ZLIB)
