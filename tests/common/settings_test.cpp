/*
 * Checks how the runtime configuration and the user's IO settings are found, read and replaced by
 * defaults. Each test runs in a throwaway profile, writes files there, points environment
 * variables at them and loads afresh. A damaged file never stops loading: the problem goes to
 * standard error, which the tests capture, and the next place or the defaults are used. The last
 * test covers linking files by the configured method.
 */
#include "base/files.h"
#include "common/io_settings.h"
#include "common/runtime_config.h"
#include "platform/folders.h"
#include "support/common/throwaway_profile.h"
#include "support/platform/left_as_found.h"
#include "support/platform/on_windows.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace zorv {
namespace {

using test::ScopedVariable;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

// Each test gets a new instance of this fixture and so a new profile; no settings file carries
// over from one test to the next.
struct Settings : testing::Test {
    // Replaces the user's settings file and loads it at once, so one test can try several contents
    // in turn.
    IoConfig load_io(std::string_view file) const {
        write_file(profile.home() / ".zorv.json", file);
        return IoConfig::load();
    }

    test::ThrowawayProfile profile;
};

TEST_F(Settings, AnInvalidRuntimeConfigurationIsReportedAndTheNextPlaceUsed) {
    const auto broken = profile.root() / "broken.json";
    // The same key twice makes the whole file invalid. Neither name may be used, and the default
    // name is expected below.
    write_file(broken, R"({"launcher": {"name": "a", "name": "b"}})");
    // The place after the chosen one, where each system looks.
    const auto next_place = test::on_windows() ? "Roaming/ZorvLauncher" : ".config/zorv-launcher";
    // This file is valid: the unknown key theme is passed over, and what it leaves out comes from
    // the defaults.
    write_file(profile.home() / next_place / "zorv-config.json",
               R"({"updates": {"enabled": true}, "repositories": [{"url": "u"}], "theme": 1})");
    // Set only after both files exist, and in force until the test ends, so the broken file is the
    // first place tried.
    const ScopedVariable chosen{"ZORV_CONFIG_PATH", to_utf8(broken)};

    testing::internal::CaptureStderr();
    const auto config = load_runtime_config();
    EXPECT_THAT(
        testing::internal::GetCapturedStderr(),
        StartsWith(fmt::format("The file \"{}\" is damaged; fix or delete it\nZorv Launcher config '{}' "
                               "is invalid: duplicate field `name`",
                               to_utf8(fs::path{broken}.make_preferred()),
                               to_utf8(broken))));
    // The file sets enabled only; check_on_startup has to come from its default.
    EXPECT_TRUE(config.updates.enabled && config.updates.check_on_startup);
    // The file lists a single repository with the url "u", yet std still comes first.
    EXPECT_EQ(config.repositories.at(0).id, "std");
    EXPECT_EQ(config.launcher.name, "Zorv Launcher");
}

// An empty or relative XDG_CONFIG_HOME names a folder below the working one, not the user's.
TEST_F(Settings, TheDistributorsConfigurationIsLookedForInTheUsersFolderWhateverXdgConfigHomeSays) {
    ZORV_SKIP_ON_WINDOWS("Windows keeps it under APPDATA");
    write_file(profile.home() / ".config/zorv-launcher/zorv-config.json",
               R"({"launcher": {"name": "Ours"}})");
    for (const auto* value : {"", "relative"}) {
        const ScopedVariable config_home{"XDG_CONFIG_HOME", value};
        EXPECT_EQ(load_runtime_config().launcher.name, "Ours") << value;
    }
}

// Both files are read before there is anywhere else to say so, so standard error names them.
TEST_F(Settings, ADamagedSettingsFileIsNamedWithTheWayOut) {
    const auto runtime = profile.root() / "runtime.json";
    const ScopedVariable chosen{"ZORV_CONFIG_PATH", to_utf8(runtime)};
    // An empty file, one cut off within a string, bytes that are not UTF-8, and valid JSON of the
    // wrong type. The same contents are given to both loaders.
    const std::pair<std::string, const char*> damages[]{
        {"", "EOF while parsing a value at line 1 column 0"},
        {R"({"launcher": {"name": "tok-3f9a)", "EOF while parsing a value"},
        {std::string{"\xff\xfe\0tok-3f9a", 11}, ""},
        {R"("tok-3f9a")", "invalid type: string, expected a map"},
    };
    for (const auto& [contents, cause] : damages) {
        write_file(runtime, contents);
        // One capture spans both loads, since the check on the whole output below depends on the
        // runtime problem coming first and the IO problem second.
        testing::internal::CaptureStderr();
        std::vector<std::string> problems;
        load_runtime_config(&problems);
        const auto io = load_io(contents);
        const auto told = testing::internal::GetCapturedStderr();
        // The same, to be said again where a window's player sees it.
        ASSERT_EQ(problems.size(), 1);
        // ASSERT rather than EXPECT, because the next line reads the first element and
        // dereferences the optional.
        ASSERT_TRUE(io.problem());
        EXPECT_EQ(told, problems[0] + '\n' + *io.problem() + '\n');
        // The line as it always was, with the way out above it.
        EXPECT_THAT(
            told,
            HasSubstr(fmt::format("The file \"{}\" is damaged; fix or delete it\nZorv Launcher config "
                                  "'{}' is invalid: ",
                                  to_utf8(fs::path{runtime}.make_preferred()),
                                  to_utf8(runtime))));
        // The fallback is named at the end of a line, after the cause, and not straight after the
        // advice to fix or delete the file.
        EXPECT_THAT(told, AllOf(HasSubstr("; using defaults\n"), Not(HasSubstr("it; using defaults"))));
        EXPECT_THAT(
            told,
            HasSubstr(fmt::format("Failed to load IO config from file: The file \"{}\" is damaged; "
                                  "fix or delete it: ",
                                  to_utf8((platform::home_folder() / ".zorv.json").make_preferred()))));
        EXPECT_THAT(told, HasSubstr(cause));
        // The contents of a damaged file must not be repeated in the message, whatever the parser
        // stopped at.
        EXPECT_THAT(told, Not(HasSubstr("tok-3f9a")));
    }
}

// Keys that this copy does not read, such as the pages that older copies listed, in whatever form, are
// passed over.
TEST_F(Settings, KeysOfOtherCopiesInTheRuntimeConfigurationAreIgnored) {
    const auto runtime = profile.root() / "zorv-config.json";
    const ScopedVariable chosen{"ZORV_CONFIG_PATH", to_utf8(runtime)};
    // The unread key comes once as a list and once as an object; neither shape may count as a
    // problem or cost the launcher its name.
    for (const auto* links : {R"([{"name": "Website", "url": "https://zorv.example.org"}])",
                              R"({"Website": "https://zorv.example.org"})"}) {
        // Doubled braces are how fmt writes a single one; the lone {} takes the links.
        write_file(runtime, fmt::format(R"({{"launcher": {{"name": "Ours"}}, "links": {}}})", links));
        std::vector<std::string> problems;
        EXPECT_EQ(load_runtime_config(&problems).launcher.name, "Ours") << links;
        EXPECT_THAT(problems, testing::IsEmpty()) << links;
    }
}

TEST_F(Settings, TheConfigPathVariableIsTheRuntimeFileOrTheFolderButNeverBoth) {
    const auto place = profile.root() / "place";
    const ScopedVariable chosen{"ZORV_CONFIG_PATH", to_utf8(place)};
    // While a file is at the place, the variable names the runtime configuration, and the
    // configuration folder stays where it would be without the variable.
    write_file(place, R"({"launcher": {"name": "Mine"}})");
    EXPECT_EQ(load_runtime_config().launcher.name, "Mine");
    // Windows's is the user's own folder, which no variable moves; the folders made there go with the test.
    const test::LeftAsFound made{platform::config_home() / "zorv"};
    EXPECT_EQ(Paths::discover().config, platform::config_home() / "zorv/zorv/config");

    // With the file gone, the same value names the configuration folder instead. This has to come
    // after the checks above, which need the file.
    remove_path(place);
    EXPECT_EQ(Paths::discover().config, place);
    // A place that holds no runtime file is no damage, so the defaults are used without a word.
    testing::internal::CaptureStderr();
    EXPECT_EQ(load_runtime_config().launcher.name, "Zorv Launcher");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(Settings, TheEnvironmentWinsAndAnUnusableTransferLimitIsTheDefault) {
    struct Case {
        std::optional<std::string_view> variable;
        std::string in_file;
        std::size_t limit;
    };
    // A usable variable beats the file: "+16" gives 16 although the file says 4. An unusable one
    // does not fall back to the file: " 8" has a leading blank and "0" allows no transfer, so both
    // give the default 32 and not 4. In the file only a plain whole number counts; a negative one,
    // a quoted one and 4.0 all give 32.
    const Case cases[]{{"+16", "4", 16},
                       {{}, "4", 4},
                       {" 8", "4", 32},
                       {"0", "4", 32},
                       {{}, "-1", 32},
                       {{}, "\"4\"", 32},
                       {{}, "4.0", 32}};
    for (const auto& [variable, in_file, limit] : cases) {
        // An empty optional leaves the variable unset for this pass, so that the file decides.
        const ScopedVariable set{"ZORV_TRANSFER_LIMIT", variable};
        EXPECT_EQ(load_io(R"({"transfer_limit": )" + in_file + "}").transfer_limit(), limit) << in_file;
    }
}

TEST_F(Settings, NoLinkMethodCopiesAndAnUnknownOneHardLinks) {
    // A value that is not text counts as no method and copies. Text that names no method hard
    // links, and names are matched by case, so "Copy" is unknown.
    EXPECT_EQ(load_io(R"({"link_method": 1})").link_method(), LinkMethod::Copy);
    EXPECT_EQ(load_io(R"({"link_method": "soft"})").link_method(), LinkMethod::Soft);
    EXPECT_EQ(load_io(R"({"link_method": "Copy"})").link_method(), LinkMethod::Hard);

    testing::internal::CaptureStderr();
    // A list is not a settings object: the load fails as a whole, is reported, and the default is
    // to copy.
    EXPECT_EQ(load_io("[]").link_method(), LinkMethod::Copy);
    EXPECT_THAT(testing::internal::GetCapturedStderr(), StartsWith("Failed to load IO config from file: "));
}

TEST_F(Settings, UpdatingALinkLeavesAFileThatIsAlreadyThere) {
    const auto link = profile.root() / "link";
    // The first pass makes the link and the second finds it there. Each file holds its own name,
    // so reading through the link tells which one it leads to.
    for (const char* name : {"first", "second"}) {
        write_file(profile.root() / name, name);
        update_link(profile.root() / name, link, LinkMethod::Soft);
    }
    EXPECT_EQ(read_file(link), "first");
}

} // namespace
} // namespace zorv
