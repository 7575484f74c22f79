/*
 * Writes damaged contents into the launcher's stored files and checks what the player is told, and
 * that nothing of value is lost. The first test crosses a table of readers with a table of
 * damages, and the second runs writers over a damaged file twice. Readers that throw and readers
 * that only warn are brought to the same text form, so that one set of expectations serves both.
 * The files stay in the fixture's profile from one table row to the next, which makes the order of
 * the rows matter.
 */
#include "app/launcher_data.h"
#include "auth/database.h"
#include "base/damaged_file.h"
#include "common/executable_registry.h"
#include "game/java/persistent_data.h"
#include "launcher/configuration/config_file.h"
#include "launcher/instances/data_lock.h"
#include "launcher/instances/lockfile.h"
#include "launcher/instances/running.h"
#include "platform/process_table.h"
#include "plugin/manifest.h"
#include "plugin/plugins_config.h"
#include "support/base/failure_of.h"
#include "support/common/recording_output.h"
#include "support/common/throwaway_profile.h"

#include <gmock/gmock.h>

#include <functional>

namespace zorv::app {
namespace {

using testing::HasSubstr;
using testing::Not;

// One row of the reader table. A row that gives no way_out expects the general fix_or_delete
// advice.
struct StoredFile {
    fs::path file;
    /// Reads the file and returns what the player is told: the failure, or the warnings.
    std::function<std::string()> read;
    std::string_view way_out = fix_or_delete;
};

// One way to spoil a file: kind labels a failed expectation, and cause is the parser's complaint
// that must appear in the text.
struct Damage {
    const char* kind;
    std::string contents;
    const char* cause;
};

class DamagedFiles : public testing::Test {
protected:
    /// Each warning's face as the window shows it, then the lines of the output.
    std::string warnings_of(const std::function<void()>& read) {
        // Drops what earlier calls reported, so that the returned text belongs to this read alone.
        // The check that a second write says nothing depends on it.
        output.clear();
        read();
        std::string text;
        for (const auto& message : output.messages()) {
            // A warning may carry a failure or plain text, and both get the same "Shown: " prefix.
            // Messages of other kinds add no such line.
            if (const auto* failure = message.contents.failure_if(TextKind::Warning))
                text += "Shown: " + failure->player_sentence() + '\n';
            else if (const auto* warning = message.contents.text_if(TextKind::Warning))
                text += "Shown: " + *warning + '\n';
        }
        for (const auto& line : output.lines())
            text += line + '\n';
        return text;
    }

    test::ThrowawayProfile profile;
    // Bound to profile, so it must stay declared after it: members are initialised in the order of
    // declaration.
    const Paths& paths = profile.paths();
    test::RecordingOutput output;
};

// Each reader names the file as the player would type it and says what to do, whatever the damage. No
// text of the file itself is quoted, since it may be a token.
TEST_F(DamagedFiles, NameTheFileAndTheWayOut) {
    // The face of the failure's toast, then the whole of it.
    const auto failure = [](auto read) {
        // Keeps its own copy of the reader, because the closure is stored in the table and called
        // later. A reader that accepts the damage yields "no failure", which then fails the
        // expectations with a readable text.
        return [read] {
            const auto failed = attempt(read);
            return failed ? "Shown: " + failed->player_sentence() + '\n' + failed->one_line() : "no failure";
        };
    };
    const StoredFile files[]{
        {LauncherData::path(paths.internal),
         failure([&] { LauncherData::read(paths.internal); }),
         "fix or delete it; until then the launcher uses its defaults"},
        {plugin::plugins_config_path(paths.config),
         failure([&] { plugin::load_plugins_config(paths.config); })},
        {paths.plugins / "p/plugin.json",
         failure([&] { plugin::PluginManifest::load(paths.plugins / "p/plugin.json"); })},
        {paths.internal / "auth/db.json",
         failure([&] { auth::AuthDatabase::open(paths.internal / "auth"); }),
         "fix it, or delete it and sign in to your accounts again"},
        {launcher::get_config_path(paths),
         failure([&] { launcher::open_config_file(paths); }),
         "fix it; a deleted one is made anew with only the example instance"},
        {launcher::get_config_path(paths),
         failure([&] {
             // From here on the copy lies beside the config file, and the advice changes from
             // making the file anew to restoring the copy. The row before this one needs the copy
             // to be absent, so the two cannot trade places.
             write_file(paths.config / "zorv_write_backup.json", "{}");
             launcher::open_config_file(paths);
         }),
         "fix it, or replace it with its copy zorv_write_backup.json beside it"},
        {paths.data / "instances/a/zorv_lock.json",
         failure([&] { launcher::InstanceLockfile{paths.data / "instances/a/zorv_lock.json"}; }),
         "fix it, or delete it and update the instance"},
        {paths.internal / "core_persistent.json", failure([&] { game::check_persistent_data(paths); })},
        {paths.internal / "zorv_executables.json",
         failure([&] { ExecutableRegistry::open(paths.internal); })},
        {paths.internal / "lock.json",
         [&] { return warnings_of([&] { launcher::is_instance_created("a", paths, output); }); }},
        {paths.internal / "running_instances.json",
         [&] { return warnings_of([&] { launcher::open_running_instances(paths, output); }); }},
    };
    // The column in a cause follows from the contents: the cut off text is 33 characters long, so
    // its end is reported at column 33. The wrong shape is valid JSON, a bare string, and so fails
    // on its type and not on its syntax. The junk literal is split after \x7f because the E that
    // follows is a hex digit and would join the escape.
    const Damage damages[]{
        {"empty", "", "EOF while parsing a value at line 1 column 0"},
        {"cut off", R"({"token": "tok-3f9a", "more": [1,)", "EOF while parsing a value at line 1 column 33"},
        {"binary junk",
         std::string{"\x7f"
                     "ELF\x02\x01\0\0\xff\xfe tok-3f9a",
                     16},
         "invalid syntax at line 1 column 1"},
        {"wrong shape", R"("tok-3f9a")", "invalid type: string, expected"},
    };
    for (const auto& [file, read, way_out] : files)
        for (const auto& [kind, contents, cause] : damages) {
            // Written anew for each damage, so that no round depends on what the reader before it
            // left.
            write_file(file, contents);
            const auto told = read();
            EXPECT_THAT(
                told,
                HasSubstr(fmt::format("Shown: The file \"{}\" is damaged; {}", shown_path(file), way_out)))
                << kind << '\n'
                << told;
            EXPECT_THAT(told, HasSubstr(cause)) << told;
            EXPECT_THAT(told, Not(HasSubstr("tok-3f9a"))) << told;
            // Reading alone must leave the damaged bytes in place, since the player is told to fix
            // them.
            EXPECT_EQ(read_file(file), contents) << "a reader rewrote " << to_utf8(file);
        }
}

// A file that its writer could not read is kept beside it before it is written anew, and the player is
// told once; the next write, of a sound file, says nothing.
TEST_F(DamagedFiles, AreKeptAsideBeforeTheyAreWrittenAnew) {
    // Uses this test's own process id, which belongs to a live process for as long as the test
    // runs.
    const launcher::RunningInstanceEntry game{
        .pid = platform::current_process_id(), .instance_id = "a", .is_java = false};
    const std::pair<fs::path, std::function<void()>> writers[]{
        {paths.internal / "running_instances.json",
         [&] { launcher::register_running_instance(game, paths, output); }},
        {paths.internal / "lock.json", [&] { launcher::record_instance_created("a", paths, output); }},
    };
    for (const auto& [file, write] : writers) {
        write_file(file, "{\"cut");
        // The same sentence is expected twice: once from the message shown, once from the output's
        // lines with "Warning: " before it. The += adds to the file name without a separator,
        // giving for example lock.json.damaged.
        EXPECT_EQ(warnings_of(write),
                  fmt::format("Shown: {0}\nWarning: {0}\n",
                              kept_damaged_message(file, fs::path{file} += ".damaged")));
        EXPECT_EQ(read_file(fs::path{file} += ".damaged"), "{\"cut");
        EXPECT_THAT(read_file(file), HasSubstr("\"a\""));
        // The first write left a sound file, so this one has nothing to set aside.
        EXPECT_EQ(warnings_of(write), "");
    }
}

} // namespace
} // namespace zorv::app
