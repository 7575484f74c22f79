#include "app/ops/logs.h"

#include "base/files.h"
#include "support/app/attended_app.h"

#include <gtest/gtest.h>

namespace zorv::app {
namespace {

TEST(LiveOutput, HasTheLastWordsOfAGameWhoseFileIsGone) {
    test::AttendedApp app;
    const auto path = app.paths().stdio / "stdout_1";
    write_file(path, "hello");
    const launcher::RunningInstanceEntry game{.pid = platform::current_process_id(),
                                              .instance_id = "i",
                                              .is_java = false,
                                              .stdout_file = "stdout_1"};
    launcher::register_running_instance(game, app.paths(), app.output);
    const auto known = app.perform(FetchInstanceOutput{"i"});

    platform::File{path, platform::OpenMode::Append}.write(", crash");
    launcher::unregister_running_instance(game, app.paths(), app.output);
    remove_path(path);
    EXPECT_EQ(*app.perform(FetchInstanceOutput{"i", known}).text, "hello, crash");
}

} // namespace
} // namespace zorv::app
