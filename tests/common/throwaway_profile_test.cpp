#include "base/safe_paths.h"
#include "platform/data_protection.h"
#include "platform/environment.h"
#include "platform/launcher_variables.h"
#include "platform/utf8.h"
#include "support/common/throwaway_profile.h"
#include "support/platform/on_windows.h"

#include <gmock/gmock.h>

#include <list>

namespace zorv {
namespace {

using test::ScopedVariable;

// Tests run beside each other, and outside a test runner, on a desktop: what its session names must not reach
// them, nor what one test leaves another.
TEST(ThrowawayProfile, KeepsTheDesktopSessionOutAndGivesItBackAfter) {
    // Each would lead the launcher into the desktop's own folders, its store or its switches.
    const auto& desktop = platform::launcher_variables;
    const test::TemporaryFolder outside;
    std::list<ScopedVariable> session;
    for (const auto name : desktop)
        session.emplace_back(std::string{name},
                             name == platform::variable::message_bus ? "unix:path=" + to_utf8(outside / "bus")
                                                                     : to_utf8(outside / name));
    {
        const test::ThrowawayProfile profile;
        // Windows's known folders follow no variable, so there the profile names folders of its own.
        for (const auto name : desktop) {
            const auto value = platform::environment_variable(name);
            EXPECT_TRUE(!value ||
                        (test::on_windows() && is_inside(platform::to_path(*value), profile.root())))
                << name << " is " << value.value_or("");
        }
        for (const auto& folder : {profile.paths().config, profile.paths().data})
            EXPECT_TRUE(is_inside(folder, profile.root())) << to_utf8(folder);
        // Where a bus is named, the launcher keeps its key in that desktop's store.
        if (!test::on_windows()) {
            const auto key_file = profile.paths().auth / "protection.key";
            EXPECT_THAT(
                platform::user_protection_in_use(key_file),
                testing::EndsWith("since the session names no message bus (DBUS_SESSION_BUS_ADDRESS)"));
        }
    }
    for (const auto name : desktop)
        EXPECT_TRUE(platform::environment_variable(name).has_value()) << name;
}

} // namespace
} // namespace zorv
