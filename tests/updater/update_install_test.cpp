#include "updater/update_install.h"

#include "base/digest.h"
#include "base/files.h"
#include "base/text.h"
#include "support/base/failure_of.h"
#include "support/net/stand_in_web.h"
#include "support/platform/on_windows.h"
#include "support/platform/patience.h"
#include "support/updater/stand_in_launcher.h"
#include "updater/hand_over.h"

#include <fmt/chrono.h>
#include <gmock/gmock.h>

namespace zorv::updater {
namespace {

using test::StandInLauncher;
using testing::ElementsAre;
using testing::HasSubstr;

/// Windows hands an update over to a PowerShell script, and Wine has no PowerShell.
#define SKIP_WITHOUT_POWERSHELL()                                                                            \
    ZORV_SKIP_UNDER_WINE("Wine has no PowerShell, which Windows's update scripts need")

struct UpdateInstall : testing::Test {
    // Takes the digest from the very bytes it serves, so the download passes the check until a
    // test changes one of the two. Tests that need a special answer call this first and then
    // replace only the answer.
    void offer(std::string_view download) {
        manifest.sha256 = hex_digest(DigestKind::Sha256, download);
        web.serve(manifest.download_url, std::string{download});
    }
    void install() {
        install_update(
            manifest, installed, [&](double fraction) { progress.push_back(fraction); }, client, {});
    }
    // The list of files is exact, so this also fails when a staged download, a backup or a script
    // is left in the launcher's folder.
    void expect_state(std::string_view program, std::string_view version) {
        EXPECT_EQ(read_file(installed.executable), program);
        EXPECT_EQ(
            json::read_text<ZorvRuntimeConfig>(read_file(installed.runtime_config_file)).launcher.version,
            version);
        EXPECT_THAT(launcher.files(), ElementsAre("launcher", "zorv-config.json"));
    }

    test::StandInWeb web;
    net::HttpClient client;
    StandInLauncher launcher;
    // Refers into the launcher above and so has to be declared after it.
    const Installation& installed = launcher.installation();
    UpdateManifest manifest{.version = "2.0", .download_url = "https://updates.example.org/new"};
    std::vector<double> progress;
};

TEST_F(UpdateInstall, ReplacesTheProgramOnceItHasEndedAndStartsItAgain) {
    SKIP_WITHOUT_POWERSHELL();
    // The padding follows a line break and begins with #, so the shell takes it for a comment and
    // the program still runs. It makes the download long enough for several progress reports.
    const auto program = std::string{StandInLauncher::new_program} + std::string(3'000'000, '#');
    offer(program);
    // A backup left by an earlier update must neither stop this one nor survive it.
    write_file(installed.folder() / "launcher.previous", "a stale backup");
    install();
    // Until the launcher ends, the old program has to stay in place.
    EXPECT_EQ(read_file(installed.executable), StandInLauncher::old_program);
    // At least four reports and at most 102, however many pieces the three million bytes arrive
    // in. They may repeat a value but never go back.
    EXPECT_THAT(progress, testing::SizeIs(testing::AllOf(testing::Gt(3), testing::Le(102))));
    EXPECT_TRUE(std::ranges::is_sorted(progress));

    launcher.exit_and_await_update();
    expect_state(program, "2.0");
    EXPECT_TRUE(launcher.was_restarted());
    EXPECT_EQ(launcher.message_box(), std::nullopt);
}

TEST_F(UpdateInstall, ReportsNoProgressBeforeTheEndWithoutALengthAndTakesTheDigestInAnyCase) {
    SKIP_WITHOUT_POWERSHELL();
    const std::string program{StandInLauncher::new_program};
    offer(program);
    // Capitals and a trailing line break must not count as a mismatch.
    manifest.sha256 = to_ascii_upper(manifest.sha256) + "\n";
    // Without a length there is no total to take a fraction of, which leaves only the reports of 0
    // at the start and 1 at the end.
    web.serve_answer(manifest.download_url, {.body = program, .announces_length = false});
    install();
    EXPECT_THAT(progress, ElementsAre(0.0, 1.0));
    launcher.exit_and_await_update();
    expect_state(program, "2.0");
}

TEST_F(UpdateInstall, PutsTheOldProgramBackWhenTheNewOneCannotTakeItsPlace) {
    SKIP_WITHOUT_POWERSHELL();
    offer(StandInLauncher::new_program);
    install();
    // Taking the staged file away between the two halves makes the script's mv fail after the
    // download has already been accepted. The old program must then be back under its name, with
    // version 1.0 still recorded.
    ASSERT_TRUE(fs::remove(installed.folder() / "zorv-launcher.update"));
    launcher.exit_and_await_update();
    expect_state(StandInLauncher::old_program, "1.0");
    EXPECT_THAT(launcher.message_box().value(), HasSubstr("Zorv Launcher update failed: mv"));
}

TEST_F(UpdateInstall, RunsASetupProgramSilentlyAndStartsWhatItHasInstalled) {
    SKIP_WITHOUT_POWERSHELL();
    const test::TemporaryFolder data;
    const test::ScopedVariable data_home{"XDG_DATA_HOME", to_utf8(data.path())};
    // Lies ready for the setup program below, which installs it by renaming the payload folder to
    // Programs.
    write_file(data / "payload/Zorv Launcher/ZorvLauncher", StandInLauncher::new_program, executable_file);
    manifest.installer = true;
    // Moves the payload only if its arguments are exactly /S. With any others the chain stops at
    // the test and the script ends with a failure, so the restart below also proves the silent
    // call.
    offer("#!/bin/sh\n[ \"$*\" = /S ] && cd \"$XDG_DATA_HOME\" && mv payload Programs\n");
    install();
    launcher.exit_and_await_update();
    // The setup program installs into the data folder, so the launcher's own folder keeps the old
    // program while its configuration records the new version.
    expect_state(StandInLauncher::old_program, "2.0");
    EXPECT_TRUE(launcher.was_restarted());
}

TEST_F(UpdateInstall, ReportsASetupProgramThatFailsAndRecordsNoVersion) {
    SKIP_WITHOUT_POWERSHELL();
    manifest.installer = true;
    // Nothing but the exit code tells of this failure; it has to reach the message box and keep
    // version 2.0 from being recorded.
    offer("#!/bin/sh\nexit 3\n");
    install();
    launcher.exit_and_await_update();
    expect_state(StandInLauncher::old_program, "1.0");
    EXPECT_THAT(launcher.message_box().value(),
                HasSubstr("update failed: The setup program ended with exit code 3"));
}

TEST_F(UpdateInstall, LeavesNothingBehindOfABadDownload) {
    const std::string body{StandInLauncher::new_program};
    offer(body);
    // The digest stays that of the intact body. Corrupt bytes therefore arrive completely and fail
    // only at the checksum, whereas a body cut short fails while it is read. The redirect keeps
    // the host but drops to plain HTTP, which is reason enough to refuse it.
    const std::pair<test::WebAnswer, const char*> cases[]{
        {{.body = body, .announces_length = false, .fault = test::Fault::Corrupt},
         "Update checksum mismatch; the downloaded file was not installed"},
        {{.body = body, .fault = test::Fault::CutShort}, "Failed to read update bytes"},
        {{.status = 500}, "Update download returned an error"},
        {test::WebAnswer::redirect("http://updates.example.org/new"),
         "Failed to download the Zorv Launcher update: updates.example.org sent the launcher on to an "
         "address "
         "that it does not follow. Try again later: Refused the redirect from "},
    };
    for (const auto& [answer, failure] : cases) {
        web.serve_answer(manifest.download_url, answer);
        EXPECT_THAT(test::failure_of([&] { install(); }), testing::StartsWith(failure));
        // Checked after each case, so that leftovers are reported with the answer that caused
        // them.
        expect_state(StandInLauncher::old_program, "1.0");
    }
}

// The update states no size, so it is held to what any file may be: a length past it is refused before any of
// it is written.
TEST_F(UpdateInstall, IsRefusedWhenItIsLargerThanAnyFile) {
    const std::string body{StandInLauncher::new_program};
    offer(body);
    // Only the announced length is too large: 5 shifted by 30 bits is 5 GiB, or 5120 MiB, against
    // the limit of 4096. The number needs more than 32 bits, hence the 64-bit type before the
    // shift.
    web.serve_answer(manifest.download_url, {.body = body, .claimed_length = std::uint64_t{5} << 30});
    EXPECT_EQ(
        test::failure_of([&] { install(); }),
        "Failed to read update bytes: The answer from " + manifest.download_url +
            " is larger than 4096 MiB, far more than any real one; it was refused and is not tried again");
    expect_state(StandInLauncher::old_program, "1.0");
}

// A release's download is sent on from GitHub to its download host, which counts its reset as GitHub does.
TEST_F(UpdateInstall, ReadsGithubsResetOnItsDownloadHost) {
    using namespace std::chrono;
    // Again 20 seconds past a full minute, so the expected time is the next full minute, 40
    // seconds later.
    const auto reset = floor<minutes>(system_clock::now()) + hours{2} + seconds{20};
    manifest.download_url = "https://github.com/o/r/releases/download/v2.0/ZorvLauncher.exe";
    const std::string stored = "https://objects.githubusercontent.com/github-production-release-asset/1";
    web.serve_answer(manifest.download_url, test::WebAnswer::redirect(stored));
    // The limit is met only after the redirect, so the failure must name this address and not the
    // one in the manifest.
    web.serve_answer(stored,
                     {.status = 403,
                      .headers = {{"x-ratelimit-remaining", "0"},
                                  {"x-ratelimit-reset", std::to_string(reset.time_since_epoch().count())}}});
    const auto again = fmt::format("{:%Y-%m-%d %H:%M} UTC", reset + seconds{40});
    EXPECT_EQ(
        test::failure_of([&] { install(); }),
        fmt::format("Update download returned an error: GitHub's limit of requests without a sign-in is "
                    "spent. Try again from {}: HTTP status 403 for {}: GitHub's limit of requests without "
                    "a sign-in is spent; it can be asked again from {}",
                    again,
                    stored,
                    again));
    expect_state(StandInLauncher::old_program, "1.0");
}

/// What the script makes of a runtime configuration.
std::optional<std::string> recorded(std::string version, std::optional<std::string_view> config) {
    const StandInLauncher launcher;
    auto installed = launcher.installation();
    installed.process = 0;
    remove_path(installed.runtime_config_file);
    if (config)
        write_file(installed.runtime_config_file, *config);

    // As a setup program the update replaces no file itself, so a staged script that does nothing
    // and succeeds is enough to get to the recording of the version.
    const auto plan = plan_hand_over({.version = std::move(version), .installer = true}, installed);
    write_file(plan.staged_file, "#!/bin/sh\n", executable_file);
    write_file(plan.script_file, plan.script);
    auto command = plan.command;
    // Keeps the search for the installed program inside the temporary folder, away from what the
    // user running the tests has installed.
    command.environment["XDG_DATA_HOME"] = to_utf8(installed.folder());
    auto script = platform::Child::spawn(command);
    test::exit_code_of(script, "the hand-over script to end");
    // Holds for unreadable configurations too: a version that cannot be recorded is no failed
    // update.
    EXPECT_EQ(launcher.message_box(), std::nullopt);
    // Only the launcher and, if there was one, its configuration may remain; the script and the
    // staged file must be gone.
    EXPECT_EQ(launcher.files().size(), config ? 2 : 1);
    return read_file_if_present(installed.runtime_config_file);
}

TEST(UpdateScript, ChangesNothingInTheConfigurationButTheVersion) {
    SKIP_WITHOUT_POWERSHELL();
    // Only a version directly inside the outermost launcher object is replaced; those within an
    // array, deeper in the object or beside it stay. A missing one is appended after the last
    // member, a launcher that is null or absent becomes an object, and other spacing and number
    // forms are kept. The byte order mark is dropped. The escaped quote and the brace within a
    // string must not be taken for structure.
    const std::pair<std::string, std::string> cases[]{
        {"{}", R"({"launcher": {"version": "2"}})"},
        {"\xEF\xBB\xBF {\"launcher\": null }", R"( {"launcher": {"version": "2"} })"},
        {"{\n  \"launcher\": {\n    \"name\": \"زورو\"\n  }\n}",
         "{\n  \"launcher\": {\n    \"name\": \"زورو\", \"version\": \"2\"\n  }\n}"},
        {R"({"a":[{"launcher":{"version":1}},[],-1.5e3,"\"}\\\u00e9"],"launcher":{"version":"1" ,"x":{"version":true}}})",
         R"({"a":[{"launcher":{"version":1}},[],-1.5e3,"\"}\\\u00e9"],"launcher":{"version":"2" ,"x":{"version":true}}})"},
        {R"({"version": "1"})", R"({"version": "1", "launcher": {"version": "2"}})"},
    };
    // A rewritten configuration ends with a line break, which the cases leave out.
    for (const auto& [before, after] : cases)
        EXPECT_EQ(recorded("2", before), after + '\n');
    // Anything that is not exactly one well-formed JSON object comes back byte for byte, without
    // even the added line break. That includes a trailing comma, a leading zero and a second
    // document.
    for (const auto* invalid :
         {"", "[]", R"({"launcher": {"version": "1"})", R"({"a": 1,})", R"({"a": 01})", "{} {}"})
        EXPECT_EQ(recorded("2", invalid), invalid);
    // A missing configuration is not created.
    EXPECT_EQ(recorded("2", std::nullopt), std::nullopt);
}

TEST(UpdateScript, TakesAVersionAsMereText) {
    SKIP_WITHOUT_POWERSHELL();
    // Holds what a shell, printf or JSON would treat specially: quotes, a command substitution,
    // backticks, a percent sign, a backslash, and a real line break and tab. Reading the result
    // back as JSON proves both the quoting on the way into the script and the escaping on the way
    // into the file.
    const std::string version = "2 \"$(exit 1)\" '`a`' \\n & %s\n\t/ زورو";
    EXPECT_EQ(json::read_text<ZorvRuntimeConfig>(recorded(version, "{}").value()).launcher.version, version);
}

TEST(UpdateScript, GetsNoArgumentThatPowerShellCouldTakeForAnOption) {
    const Installation installed{
        .executable = "/z/Zorv.exe", .runtime_config_file = "/z/c.json", .process = 7};
    // PowerShell would bind -Target:2 to the script's parameter of that name instead of taking it
    // as the version, and it accepts an en dash like a hyphen. Leading blanks and dashes are
    // therefore dropped, and both versions arrive as Target:2.
    for (const auto* version : {"-Target:2", " –Target:2"}) {
        // Naming the system yields the Windows plan on any platform. It is only inspected, so
        // PowerShell is not needed here.
        const auto plan = plan_hand_over({.version = version}, installed, platform::windows_system);
        // Windows joins the paths with its own separator.
        auto arguments = plan.command.arguments;
        for (auto& argument : arguments)
            argument = replace_all(argument, "\\", "/");
        EXPECT_THAT(arguments,
                    ElementsAre("-NoProfile",
                                "-NonInteractive",
                                "-ExecutionPolicy",
                                "Bypass",
                                "-WindowStyle",
                                "Hidden",
                                "-File",
                                "/z/zorv-updater-7.ps1",
                                "7",
                                "/z/zorv-launcher.update.exe",
                                "/z/Zorv.exe",
                                "/z/c.json",
                                "Target:2"));
        // The arguments after the script's name carry no parameter names and are bound by
        // position, so this order has to match the list above.
        EXPECT_THAT(plan.script,
                    HasSubstr("[string]$Source, [string]$Target, [string]$Config, [string]$Version)"));
    }
}

} // namespace
} // namespace zorv::updater
