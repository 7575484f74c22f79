target_link_libraries(zorv_gui_test_support PUBLIC Qt6::Test GTest::gtest)
# A static Qt links only the plugins that a program names.
if(TARGET zorv_window_plugins)
    target_link_libraries(zorv_gui_test_support PUBLIC zorv_window_plugins)
endif()
