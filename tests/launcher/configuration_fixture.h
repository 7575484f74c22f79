#pragma once

#include "auth/sign_in_prompts.h"
#include "base/files.h"
#include "launcher/configuration/config_file.h"
#include "plugin/manager.h"
#include "support/base/failure_of.h"
#include "support/common/recording_output.h"
#include "support/common/throwaway_profile.h"
#include "support/plugin/stand_in_plugin.h"

#include <gmock/gmock.h>

namespace zorv::launcher {

class ConfigurationFixture : public testing::Test {
protected:
    void configure(std::string_view text) { write_file(file, text); }

    /// Loads the stand-in plugins that the test has made.
    void load_plugins() {
        plugins.reload(output.job());
        // Messages from loading plugins must not mix with those a test compares.
        output.clear();
    }

    // Stays first, since the members below are initialized from its paths.
    test::ThrowawayProfile profile;
    const Paths& paths = profile.paths();
    const fs::path file = get_config_path(paths);
    test::RecordingOutput output;
    auth::ReportedSignIn sign_in{output.job()};
    plugin::PluginManager plugins{paths};
};

} // namespace zorv::launcher
