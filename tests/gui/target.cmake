# A static Qt's plugins, which the window's tests load as the program does.
zorv_link_qt_plugins(gui_tests)
