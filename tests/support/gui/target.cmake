target_link_libraries(zorv_gui_test_support PUBLIC Qt6::Test GTest::gtest)
