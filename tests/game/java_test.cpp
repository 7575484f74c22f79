#include "base/digest.h"
#include "base/error.h"
#include "base/files.h"
#include "base/text.h"
#include "game/java/persistent_data.h"
#include "game/java/releases.h"
#include "game/java/runtime_version.h"
#include "game/java/system_java.h"
#include "game/launchable_instance.h"
#include "net/download.h"
#include "platform/open_folder.h"
#include "support/base/archive_builder.h"
#include "support/base/failure_of.h"
#include "support/game/game_services.h"
#include "support/game/stand_in_game.h"
#include "support/platform/eventually.h"
#include "support/platform/links.h"
#include "support/platform/on_windows.h"
#include "support/platform/scoped_variable.h"
#include "support/platform/temporary_folder.h"

#include <fmt/chrono.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <system_error>
#include <thread>

namespace zorv::game {
namespace {

using enum UpdateDepth;
using json::Array;
using json::Object;
using test::failure_of;
using test::files_below;
using test::StandInJavaVendors;
using testing::Contains;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;
using testing::StartsWith;

/// Answers every kind with the same runtime.
struct FixedInstaller : CustomJavaInstaller {
    explicit FixedInstaller(std::optional<InstalledJava> given) : answer{std::move(given)} {}

    // Kind, version and depth are ignored, so a test sets the plugin's whole behaviour by what it
    // hands to the constructor.
    std::optional<InstalledJava> install(std::string_view, std::uint16_t, UpdateDepth,
                                         const std::stop_token&) const override {
        return answer;
    }

    // Empty stands for a plugin that has nothing to offer: the installation then falls back to the
    // recorded runtime, or reads the kind as a path.
    std::optional<InstalledJava> answer;
};

// Starts as Linux, with a folder of system runtimes inside the temporary profile. A test for
// another system calls `use_system` before it installs, and may then change single fields such as
// the architecture.
struct Java : testing::Test, test::GameServices {
    Java() { use_system(platform::linux_system); }

    void use_system(const platform::System& chosen) {
        system = chosen;
        // The assignment above also replaced the folder in which runtimes are looked for, so it is
        // pointed back into the profile. Without this a test would search the folder that the
        // chosen system names and find whatever is installed there.
        system.java_folder = java_folder;
    }

    // Gives the folder of the runtime that was chosen, or lets the failure through for
    // `failure_of` to catch. `plugin_answer` is what a custom installer would give, and matters
    // for kinds that are neither a vendor nor the system.
    fs::path install(std::string kind, UpdateDepth depth = Shallow, std::uint16_t major = 21,
                     std::optional<InstalledJava> plugin_answer = {}) {
        // Requests are forgotten first, so `web.requests()` after a call covers that call alone. A
        // test that wants to look at the requests of an earlier install must do so before the next
        // one.
        web.forget_requests();
        // New game files stand for a new operation. A runtime that is reused here was therefore
        // found through what an earlier call wrote to the profile.
        auto game_files = new_game_files(system);
        game_files.set_custom_java_installer(std::make_unique<FixedInstaller>(std::move(plugin_answer)));
        return game_files
            .get_java_installation(JavaInstallationKind::parse(std::move(kind)), major, depth, output.job())
            .path;
    }

    fs::path make_runtime(const fs::path& folder) const {
        // An empty `bin/java` is enough to count as a runtime but cannot say its version when
        // started, so the version has to come from a `release` file or from the folder's name.
        write_file(folder / "bin/java", "");
        return folder;
    }

    /// One that runs this machine's JVM, and says that it is `version` where that is given.
    static fs::path make_real_runtime(const fs::path& folder, std::optional<std::string> version = {}) {
        write_file(folder / "bin/java", test::java_program());
        // Adds the right to run to those that the file already has. Without it the system would
        // refuse to start the script, and the runtime could not be asked its version.
        fs::permissions(folder / "bin/java", fs::perms::owner_exec, fs::perm_options::add);
        // The version written here need not be that of the JVM behind the script. Tests use the
        // difference to show that the `release` file is believed before the program is started.
        if (version)
            write_file(folder / "release",
                       fmt::format("IMPLEMENTOR=\"Someone\"\nJAVA_VERSION=\"{}\"\n", *version));
        return folder;
    }

    // A runtime in `JAVA_HOME` is preferred to those in the system's folder, so the one of the
    // machine that runs the tests is hidden. Tests that need the variable set it again in a scope
    // of their own.
    test::ScopedVariable no_java_home{"JAVA_HOME", std::nullopt};
    std::string java_folder = to_utf8(profile.root() / "jvm");
    platform::System system{};
};

TEST_F(Java, OnTheSystemIsRecognisedByItsMajorNumber) {
    const auto jvm = to_path(java_folder);
    // The names cover a plain version, the old form in which 1.8 means 8, and a name that ends in
    // digits of its own. `python-11` holds a `bin/java` as well, but its name is not that of a
    // Java runtime, so it must not count as Java 11.
    for (const auto* name : {"jdk-21.0.8", "jdk1.8.0_202", "java-17-openjdk-amd64", "python-11"})
        make_runtime(jvm / name);
    // Named like a runtime but without `bin/java`, so it must not be offered as Java 16.
    create_folders(jvm / "jdk-16");

    EXPECT_EQ(find_system_java(8, system), jvm / "jdk1.8.0_202");
    // Even at depth `Full`, a fitting runtime on the system satisfies `auto`, and no vendor is
    // asked.
    EXPECT_EQ(install("auto", Full, 17), jvm / "java-17-openjdk-amd64");
    EXPECT_THAT(web.requests(), IsEmpty());
    // Each number can be misread out of a folder above: 1 from `jdk1.8.0_202`, 11 from
    // `python-11`, 16 from the empty `jdk-16` and 64 from `amd64`. The failure lists what was
    // found by rising version, 8, 17, 21, although the folders were made in another order.
    for (const std::uint16_t major : {1, 11, 16, 64})
        EXPECT_THAT(
            failure_of([&] { install("system", Full, major); }),
            EndsWith(fmt::format("No valid system Java installation found: The version needs Java {}, and "
                                 "this system has only Java 8 in {:?}, Java 17 in {:?}, Java 21 in {:?}",
                                 major,
                                 to_utf8(jvm / "jdk1.8.0_202"),
                                 to_utf8(jvm / "java-17-openjdk-amd64"),
                                 to_utf8(jvm / "jdk-21.0.8"))));

    // The last folder, `jre`, has no version, so it must be read from the one above it. There 21
    // is the major number, and neither the 17 at the end of `jdk-21.0.17` nor the 8 of `user8` may
    // be taken for it.
    const auto home = make_runtime(profile.root() / "user8/jdk-21.0.17/jre");
    const test::ScopedVariable java_home{"JAVA_HOME", to_utf8(home)};
    // `jdk-21.0.8` in the system's folder would do too, so this also shows that `JAVA_HOME` comes
    // first.
    EXPECT_EQ(find_system_java(21, system), home);
    EXPECT_NE(find_system_java(17, system), home);
    EXPECT_NE(find_system_java(8, system), home);
}

TEST(JavaVersion, IsTheMajorNumberOfItsText) {
    // A leading `1.` is passed over when a number follows it, so `1.8.0_202` gives 8, while a lone
    // `1` stays 1. Reading stops at the first character that is no digit, so `21-ea` gives 21. A
    // text that is empty, begins with a letter or gives 0 has no major number, and neither has
    // 99999999, which is above the 65535 that 16 bits hold.
    const std::pair<std::string_view, std::optional<std::uint16_t>> cases[] = {{"1.8.0_202", 8},
                                                                               {"1.7", 7},
                                                                               {"17.0.15", 17},
                                                                               {"25", 25},
                                                                               {"21-ea", 21},
                                                                               {"1", 1},
                                                                               {"", std::nullopt},
                                                                               {"0.9", std::nullopt},
                                                                               {"x17", std::nullopt},
                                                                               {"99999999", std::nullopt}};
    for (const auto& [text, major] : cases)
        EXPECT_EQ(java_major_of(text), major) << text;
}

// A folder kept through an upgrade, or named by hand, may say another version than it holds.
TEST_F(Java, OnTheSystemIsTheVersionThatItSaysItIs) {
    ZORV_SKIP_ON_WINDOWS("Its runtimes are a real JVM behind a POSIX script, which Windows does not run");
    const auto jvm = to_path(java_folder);
    // The name says 21 and the `release` file says 12. The file has to win, and the empty
    // `bin/java` made here could not answer for itself.
    make_runtime(jvm / "jdk-21.0.1");
    write_file(jvm / "jdk-21.0.1/release", "JAVA_VERSION=\"12.0.2\"\n");
    // Without a release file it is asked.
    const auto asked = make_real_runtime(jvm / "java-21-openjdk");
    // The number depends on the JVM of the machine that runs the test, so it is read from there
    // instead of being written down.
    const auto real = read_java_major_version(test::real_java(), system);
    ASSERT_TRUE(real);
    // Java 12 is what the other runtime claims to be. Were the real JVM also 12, the lookups below
    // could not tell the two folders apart.
    ASSERT_NE(*real, 12);
    EXPECT_EQ(read_java_major_version(asked, system), real);

    // Both folders have 21 in their names, but the versions told are the one from the `release`
    // file and the one that the started runtime gave.
    EXPECT_EQ(
        failure_of([&] { find_system_java(21, system); }),
        fmt::format("No valid system Java installation found: The version needs Java 21, and this system "
                    "has only Java 12 in {:?}, Java {} in {:?}",
                    to_utf8(jvm / "jdk-21.0.1"),
                    *real,
                    to_utf8(asked)));
    EXPECT_EQ(find_system_java(12, system), jvm / "jdk-21.0.1");
    EXPECT_EQ(find_system_java(*real, system), asked);

    // The same rule for `JAVA_HOME`: a folder named `jdk-12` whose `release` file says 1.8.0_202
    // is Java 8. It is found for 8 and passed over for 12, which goes to the folder that claims 12
    // in its file.
    const auto home = make_real_runtime(profile.root() / "jdk-12", "1.8.0_202");
    const test::ScopedVariable java_home{"JAVA_HOME", to_utf8(home)};
    EXPECT_EQ(find_system_java(8, system), home);
    EXPECT_EQ(find_system_java(12, system), jvm / "jdk-21.0.1");
}

// The runtime decides how the classpath reaches it, and a classpath that it cannot take is refused before
// anything is fetched for it.
TEST_F(Java, ThatThePlayerChoseDecidesTheFormOfTheLaunchBeforeAnyDownload) {
    ZORV_SKIP_ON_WINDOWS("Its runtimes are a real JVM behind a POSIX script, which Windows does not run");
    // Forty libraries whose file names each hold 120 filler letters make a classpath of more than
    // 40 × 120 = 4800 characters, which is above the limit of 4000 set below.
    Array libraries;
    for (int index = 0; index < 40; ++index)
        libraries.push_back(Object{
            {"name", fmt::format("org.example:long-{}:1.0", index)},
            {"downloads",
             Object{
                 {"artifact",
                  mojang.serve_artifact(
                      fmt::format("org/example/long-{0}/1.0/long-{0}-{1}.jar", index, std::string(120, 'n')),
                      "classes")}}}});
    auto metadata = mojang.old_metadata();
    metadata.set("libraries", std::move(libraries));
    mojang.publish("1.12.2", metadata);
    auto small = platform::host_system();
    // Lowers the limit of this system's longest text, so that a classpath of moderate length is
    // already too long and the test needs no thousands of libraries.
    small.longest_text = 4'000;
    auto game_files = new_game_files(small);
    const auto version = game_files.get_version_info({.id = "1.12.2"}, Shallow, output.job());

    InstanceSettings settings{.game_dir = profile.root() / "game"};
    // The folder's name and its `release` file disagree on purpose, here and for `jdk-8` below, so
    // the outcome shows that the version from the file decides the form of the launch.
    const auto java8 = make_real_runtime(profile.root() / "jdk-17", "1.8.0_202");
    settings.options.java = JavaInstallationKind::parse(to_utf8(java8));
    // Reading the version's metadata made requests of its own. They are forgotten so that the
    // check for no requests speaks of the launch alone.
    web.forget_requests();
    EXPECT_THAT(failure_of([&] { create_launchable_instance(game_files, version, settings, output.job()); }),
                HasSubstr("characters too long for Java 8"));
    EXPECT_THAT(web.requests(), IsEmpty());

    const auto java17 = make_real_runtime(profile.root() / "jdk-8", "17.0.2");
    settings.options.java = JavaInstallationKind::parse(to_utf8(java17));
    // Version, libraries and limit are as before and only the runtime differs, so it is the
    // runtime that decides whether this classpath can be passed.
    const auto instance = create_launchable_instance(game_files, version, settings, output.job());
    EXPECT_EQ(instance.java_major, 17);
    // Java 17 is new enough for 1.12.2, so the warning must be absent here. It also shows that the
    // one expected at the end comes from the launch made there.
    EXPECT_FALSE(output.has_shown("older than"));

    // A version that asks for more than the player's runtime is: a warning, not a refusal.
    const auto newer = game_files.get_version_info(
        {.id = std::string{test::StandInMojang::new_version}}, Shallow, output.job());
    settings.options.java = JavaInstallationKind::parse(to_utf8(java8));
    // The forty libraries were published for 1.12.2 alone, so this version is not refused for them
    // and the launch goes on with Java 8, with a warning.
    EXPECT_EQ(create_launchable_instance(game_files, newer, settings, output.job()).java_major, 8);
    EXPECT_TRUE(output.has_shown(fmt::format("The Java runtime {:?} is Java 8, older than the Java 21 that "
                                             "version 9.1 asks for, and the game may not start on it",
                                             to_utf8(java8 / "bin/java"))));
}

// A runtime without a release file is started to say its version, which a JVM takes a good part of a second
// to do: one operation asks it once, however many steps want to know.
TEST_F(Java, WithoutAReleaseFileIsAskedItsVersionOncePerOperation) {
    ZORV_SKIP_ON_WINDOWS("The runtime is a POSIX script, which Windows does not run");
    mojang.publish("1.12.2", mojang.old_metadata());
    const auto runtime = profile.root() / "own-java";
    const auto asked = runtime / "asked";
    // The script appends one line break to `asked` at each start, then prints a version to the
    // error stream, where a JVM prints its own.
    write_file(runtime / "bin/java",
               fmt::format("#!/bin/sh\necho >>'{}'\necho 'openjdk version \"17.0.2\" 2022-01-18' >&2\n",
                           to_utf8(asked)));
    fs::permissions(runtime / "bin/java", fs::perms::owner_exec, fs::perm_options::add);
    // A start adds exactly one byte, so the size of the file is the number of starts. A missing
    // file counts as 0.
    const auto times_asked = [&] { return read_file_if_present(asked).value_or("").size(); };

    InstanceSettings settings{.game_dir = profile.root() / "game"};
    settings.options.java = JavaInstallationKind::parse(to_utf8(runtime));
    // One set of game files is one operation, and what it learns about the runtime lives with it.
    // The fixture's `install` would not do here, since it makes a new set for each call.
    auto game_files = new_game_files(system);
    const auto version = game_files.get_version_info({.id = "1.12.2"}, Shallow, output.job());
    // As an update and the launch that follows it do.
    check_launchable(game_files, version, settings, output.job());
    EXPECT_EQ(create_launchable_instance(game_files, version, settings, output.job()).java_major, 17);
    EXPECT_EQ(create_launchable_instance(game_files, version, settings, output.job()).java_major, 17);
    // One check and two launches want the version, and a single start has answered all three.
    EXPECT_EQ(times_asked(), 1);

    // The next operation asks again, since the runtime may have been replaced meanwhile.
    auto next = new_game_files(system);
    EXPECT_EQ(
        create_launchable_instance(
            next, next.get_version_info({.id = "1.12.2"}, Shallow, output.job()), settings, output.job())
            .java_major,
        17);
    EXPECT_EQ(times_asked(), 2);
}

// The downloads of one operation share one bound on what they write before it is checked: a runtime that
// would pass it with the game files that failed their checks is refused at it, and alone it fits.
TEST_F(Java, ThatPassesTheOperationsBoundWithItsGameFilesIsRefusedAtIt) {
    const auto jar_url = test::StandInMojang::game_jar_url();
    web.spoil(jar_url, test::Fault::Corrupt, 1'000);
    // Lets the download of the game's jar fail in the given operation and returns how many bytes
    // its tries brought, as tries times size. Three tries at a jar of 100 bytes, for example,
    // would give 300.
    const auto spoil_the_game_jar = [&](game::GameFiles& game_files) {
        web.forget_requests();
        // `Force` and the requests forgotten above make the count below that of this operation's
        // own tries.
        const auto version = game_files.get_version_info(
            {.id = std::string{test::StandInMojang::new_version}}, Force, output.job());
        EXPECT_NE(failure_of([&] { game_files.get_game_jar(version, output.job()); }), "no failure");
        // Counted before the size is fetched, whose own request is not one of them.
        const auto tries = web.requests_to(jar_url).size();
        return tries * net::download_bytes(jar_url, net::HttpClient{}, {}).size();
    };
    // Takes the operation as an argument because the bound belongs to its HTTP client. The
    // fixture's `install` would start a new operation, and the bytes already wasted would not
    // count.
    const auto runtime = [&](game::GameFiles& game_files) {
        return game_files
            .get_java_installation(JavaInstallationKind::parse("adoptium"), 21, Shallow, output.job())
            .path;
    };
    // What the spoiled tries bring is what the game's files waste; the vendor serves its runtime once asked.
    auto measured = new_game_files(system);
    // Measured on a client to which the test gives no bound, so that the figures do not depend on
    // the limit that is worked out from them.
    const auto wasted = spoil_the_game_jar(measured);
    runtime(measured);
    const auto runtime_size =
        net::download_bytes(StandInJavaVendors::archive_url("jdk-21.0.1-jre"), net::HttpClient{}, {}).size();
    // One byte less than both need together. With 300 bytes wasted and a runtime of 100 the bound
    // is 399: after the waste 99 are left, which is one too few, while the runtime alone fits
    // easily.
    const auto bound = wasted + runtime_size - 1;

    for (const bool wastes : {true, false}) {
        // A new profile for each round, because a runtime already installed would be reused and
        // nothing would be downloaded against the bound.
        const test::ThrowawayProfile fresh;
        game::GameFiles operation{fresh.paths(), net::HttpClient{}.bounding_unchecked_bytes(bound), system};
        if (wastes) {
            spoil_the_game_jar(operation);
            EXPECT_THAT(failure_of([&] { runtime(operation); }),
                        HasSubstr(fmt::format("came to more than {} before they could be checked",
                                              net::size_text(bound))));
            // A runtime that was refused partway must not be left where a finished one is looked
            // for.
            EXPECT_FALSE(path_exists(fresh.paths().java / "adoptium/jdk-21.0.1-jre"));
        } else {
            // The same bound without the waste lets the runtime through, so the refusal above came
            // from the sum and not from the runtime's own size.
            EXPECT_EQ(runtime(operation), fresh.paths().java / "adoptium/jdk-21.0.1-jre");
        }
    }
}

TEST_F(Java, IsDownloadedForEitherSystemAndThenReused) {
    EXPECT_EQ(install("auto"), paths().java / "adoptium/jdk-21.0.1-jre");
    // Finds the runtime that the call before installed, through the records in the profile, and
    // asks no vendor.
    install("auto");
    EXPECT_THAT(web.requests(), IsEmpty());
    // `Force` asks the vendor again, but one request is too few for both the list and an archive:
    // the release listed is already in place and is not fetched a second time.
    install("adoptium", Force);
    EXPECT_THAT(web.requests(), SizeIs(1));

    use_system(platform::windows_system);
    // Java 16 comes as a JDK here, as the folder below without `-jre` shows, so an installation
    // must not rely on that ending.
    install("adoptium", Shallow, 16);
    // Checked against the Windows system, whose runtimes hold `bin/java.exe` instead of
    // `bin/java`. A wrong choice of file makes the check throw and the test fail.
    check_java_executable(install("zulu"), system);
    // Vendors and versions have folders of their own, so installing one leaves the others alone,
    // including the Linux runtime from before the change of system.
    EXPECT_THAT(files_below(paths().java),
                ElementsAre("adoptium/jdk-16.0.1/bin/java.exe",
                            "adoptium/jdk-16.0.1/release",
                            "adoptium/jdk-21.0.1-jre/bin/java",
                            "adoptium/jdk-21.0.1-jre/release",
                            "zulu/zulu21.0.1-jre/bin/java.exe",
                            "zulu/zulu21.0.1-jre/release"));
}

TEST_F(Java, StaysUsableUntilItsSuccessorIsComplete) {
    const auto first = install("adoptium");
    // From here on the vendors offer 21.0.2, so an installation that looks for updates has
    // something to replace 21.0.1 with.
    java_vendors.release_patch(2);

    // One archive arrives whole but altered, the other ends too early. Both have to fail before
    // the old runtime is touched.
    for (const auto fault : {test::Fault::Corrupt, test::Fault::CutShort}) {
        web.spoil(StandInJavaVendors::archive_url("jdk-21.0.2-jre"), fault);
        EXPECT_THAT(failure_of([&] { install("adoptium", Full); }),
                    HasSubstr("Failed to download JRE binaries"));
        // After a failed update the records still name the old runtime, so a `Shallow` install
        // gets it, and nothing of the broken download lies beside it.
        EXPECT_EQ(install("adoptium"), first);
        EXPECT_THAT(files_below(paths().java),
                    ElementsAre("adoptium/jdk-21.0.1-jre/bin/java", "adoptium/jdk-21.0.1-jre/release"));
    }

    // The update succeeds now and its folder is deleted at once, as a player might do. The records
    // still name 21.0.2 as installed, so the next call has to notice that the folder is gone and
    // install it again.
    remove_path(install("adoptium", Full));
    install("adoptium", Full);
    EXPECT_THAT(files_below(paths().java),
                ElementsAre("adoptium/jdk-21.0.2-jre/bin/java", "adoptium/jdk-21.0.2-jre/release"));
}

// The archive is not left where the runtime was unpacked: a runtime whose archive stays is no installation,
// and is installed again.
TEST_F(Java, FromAdoptiumFailsWhereItsArchiveCannotBeRemoved) {
    // Serves both as the switch that limits the refusal to one removal and as proof, checked
    // below, that the removal was reached at all.
    bool is_refused = false;
    {
        // The watch sees the steps taken on folders and throws in place of the removal of
        // `scratch`. `std::exchange` returns the old value, so the first match throws and later
        // ones pass. It stands last in the condition, so other steps do not flip the flag.
        const platform::FolderStepWatch refusal{[&](platform::FolderStep step, const fs::path& path) {
            if (step == platform::FolderStep::Remove && path.filename() == "scratch" &&
                !std::exchange(is_refused, true))
                throw std::system_error{std::make_error_code(std::errc::permission_denied), to_utf8(path)};
        }};
        EXPECT_THAT(failure_of([&] { install("adoptium"); }),
                    HasSubstr("Failed to update Adoptium Java: Failed to remove archive: "));
    }
    // Without this the test could pass by a failure of another kind, with the watch never having
    // met the path that it waits for.
    EXPECT_TRUE(is_refused);
    EXPECT_TRUE(output.has_shown("Removing archive"));
    EXPECT_FALSE(output.has_shown("Java installation finished"));

    // Clears the messages of the failed run, so that the one about the finished installation can
    // only come from the second. The watch ended with the block above, and removals work again.
    output.clear();
    EXPECT_EQ(install("adoptium"), paths().java / "adoptium/jdk-21.0.1-jre");
    EXPECT_TRUE(output.has_shown("Java installation finished"));
    EXPECT_THAT(files_below(paths().java),
                ElementsAre("adoptium/jdk-21.0.1-jre/bin/java", "adoptium/jdk-21.0.1-jre/release"));
}

// As when eight launchers install the same game: the others wait while one puts its copy in place and
// records it, and then use that copy, on which a game may be running by now.
TEST_F(Java, ThatAnotherLauncherIsPuttingInPlaceIsWaitedForAndKept) {
    // Stands exactly where the installation below wants to put its own copy.
    const auto theirs = make_runtime(paths().java / "adoptium/jdk-21.0.1-jre");
    // A mark that no archive holds. It is still there at the end only if this folder was kept and
    // not replaced by the other copy.
    write_file(theirs / "in use", "");
    // Holds the lock on the place of the runtime, as the other launcher does while it settles its
    // copy. It sits in an `optional` so that it can be let go in the middle of the test.
    std::optional<FileLock> settling{std::in_place, theirs};

    // The thread below writes these two, so they are declared before it and read only after it is
    // joined.
    std::optional<fs::path> ours;
    std::optional<Error> failure;
    // The failure is caught inside the thread, because an exception that leaves a thread's
    // function ends the whole program.
    std::jthread installing{[&] { failure = attempt([&] { ours = install("adoptium"); }); }};
    // True once the other thread has unpacked its own copy into a `new` folder, which shows that
    // it got as far as needing the place that is locked.
    const auto has_unpacked = [&] {
        bool found = false;
        // The installation changes the folder while it is being listed, so a listing can fail on a
        // file that has just gone. Such a failure counts as not found yet.
        ignore_failure("the folder is looked at again", [&] {
            const auto files = files_below(paths().java);
            found = std::ranges::any_of(files, [](const std::string& file) {
                return file.ends_with("/new/jdk-21.0.1-jre/bin/java");
            });
        });
        return found;
    };
    EXPECT_TRUE(test::eventually(has_unpacked));
    // Recorded while the lock is still held. In the other order the waiting installation could get
    // the lock, find no record of this copy and put its own in its place.
    record_installed_java(paths(), "adoptium", 21, {theirs, "jdk-21.0.1"});
    settling.reset();
    installing.join();

    EXPECT_EQ(failure, std::nullopt);
    EXPECT_EQ(ours, theirs);
    // The `in use` mark is there and no `release` file has come with an archive, so the other copy
    // was kept as it was and the one unpacked for nothing has been cleared away.
    EXPECT_THAT(files_below(paths().java),
                ElementsAre("adoptium/jdk-21.0.1-jre/bin/java", "adoptium/jdk-21.0.1-jre/in use"));
}

TEST_F(Java, FromZuluIsAskedForTwiceAndThenTakenFromAdoptium) {
    // Spoils the answer to the first query. The second is asked without `certifications`, gets a
    // usable list and still leads to Azul's runtime.
    web.spoil(StandInJavaVendors::azul_api, test::Fault::CutShort);
    EXPECT_EQ(install("zulu").filename(), "zulu21.0.1-jre");
    const auto queries = web.requests_to(StandInJavaVendors::azul_api);
    ASSERT_THAT(queries, SizeIs(2));
    EXPECT_TRUE(queries[0].fields.contains("certifications"));
    EXPECT_FALSE(queries[1].fields.contains("certifications"));

    // Here the list is sound and the archive is altered. The hash check fails, and Adoptium's
    // runtime of the same version is taken with a warning that gives the reason.
    web.spoil(StandInJavaVendors::archive_url("zulu17.0.1-jre"), test::Fault::Corrupt);
    EXPECT_EQ(install("zulu", Full, 17).filename(), "jdk-17.0.1-jre");
    EXPECT_TRUE(output.has_shown("Zulu download failed (Downloaded Java runtime failed its hash check)"));

    // An empty list is a reason to fall back as well, but it is told as a vendor that is
    // unavailable and not as a download that failed.
    web.serve(StandInJavaVendors::azul_api, "[]");
    EXPECT_EQ(install("zulu", Full, 8).filename(), "jdk-8.0.1-jre");
    EXPECT_TRUE(output.has_shown("Azul Zulu unavailable (No compatible Azul Zulu distribution was found)"));
}

// Azul answers an empty list where it has nothing for the query: what was asked, where, and what else will
// do.
TEST_F(Java, FromZuluThatAzulDoesNotListSaysWhereItWasAsked) {
    web.serve(StandInJavaVendors::azul_api, "[]");
    const net::HttpClient client;
    const InstallContext context{paths(), client, system, {}};
    // Calls the query directly, since an installation of kind `zulu` would go on to Adoptium and
    // hide this failure. The two matchers leave the middle open, where the rest of the address
    // stands.
    EXPECT_THAT(failure_of([&] { fetch_zulu_package(17, context, {}); }),
                testing::AllOf(StartsWith("No compatible Azul Zulu distribution was found: Azul returned no "
                                          "package for Java 17: it listed none (asked at "
                                          "https://api.azul.com/metadata/v1/zulu/packages/?java_version=17&"
                                          "os=linux&arch=x64&archive_type=tar.gz&"),
                               EndsWith("). Choose Adoptium's Java instead, or install Java 17 yourself and "
                                        "choose it")));
    // The empty list is not taken as final at once: both the narrower and the wider query are
    // tried before the failure is told.
    EXPECT_THAT(web.requests_to(StandInJavaVendors::azul_api), SizeIs(2));
}

// Neither vendor's answer names a digest in the fields that it must have, so its absence must be noticed.
TEST_F(Java, ThatItsVendorGivesNoDigestForIsNeverDownloaded) {
    const auto first = install("adoptium");
    // Builds a handler whose listing has the given text pasted in after the link. The handler
    // keeps its own copy of that text, because it is called after this function has returned.
    const auto adoptium_without_digest = [](const std::string& checksum) {
        return [checksum](const test::WebRequest&) {
            return test::WebAnswer{
                .body = fmt::format(
                    R"([{{"binary": {{"package": {{"link": "{}"{}}}}}, "release_name": "jdk-21.0.2"}}])",
                    StandInJavaVendors::archive_url("jdk-21.0.2-jre"),
                    checksum)};
        };
    };
    // No field, a null, an empty text and one too short to be a SHA-256 digest, which takes 64 hex
    // digits, all count as no digest.
    for (const auto* checksum :
         {"", R"(, "checksum": null)", R"(, "checksum": "")", R"(, "checksum": "0123")"}) {
        web.handle_under(StandInJavaVendors::adoptium_api, adoptium_without_digest(checksum));
        EXPECT_EQ(
            failure_of([&] { install("adoptium", Full); }),
            "Failed to install or update Java: Failed to update Adoptium Java: Adoptium gives no SHA-256 "
            "digest for the Java runtime jdk-21.0.2, so it cannot be checked and is not installed")
            << checksum;
    }
    // The refusals have not touched the runtime installed before, which is still recorded and
    // used.
    EXPECT_EQ(install("adoptium"), first);
    EXPECT_THAT(files_below(paths().java),
                ElementsAre("adoptium/jdk-21.0.1-jre/bin/java", "adoptium/jdk-21.0.1-jre/release"));

    // Puts Adoptium's own listing back, with 21.0.1 as its newest, so that the fallback below
    // finds the runtime that is already in place.
    java_vendors.release_patch(1);
    web.serve(StandInJavaVendors::azul_api, R"([{"name": "zulu21.0.3-jre.tar.gz",
        "download_url": "https://cdn.azul.com/3", "java_version": [21, 0, 3]}])");
    EXPECT_EQ(install("zulu", Full), first);
    EXPECT_TRUE(output.has_shown("Azul Zulu refused (Azul gives no SHA-256 digest for the Java runtime "
                                 "zulu21.0.3-jre, so it cannot be checked and is not installed); "
                                 "falling back to Adoptium"));
    // Looks at the last installation alone. Azul's archive was refused before it was fetched, and
    // Adoptium's did not have to be fetched again.
    EXPECT_THAT(web.requested_urls(), testing::Not(testing::Contains(HasSubstr("runtimes.example"))));
    EXPECT_THAT(web.requested_urls(), testing::Not(testing::Contains("https://cdn.azul.com/3")));
}

/// Serves a runtime whose top folder is `folder` at `url`; gives its digest.
std::string serve_runtime_at(test::StandInWeb& web, const std::string& url, const std::string& folder) {
    const auto archive =
        test::make_archive(platform::linux_system.java_archive,
                           {{.name = folder + "/bin/java", .contents = "", .executable = true}});
    web.serve(url, archive);
    // Taken from the very bytes that are served, so the runtime passes its hash check. Where a
    // test expects such a runtime to be refused, the reason must lie elsewhere.
    return hex_digest(DigestKind::Sha256, archive);
}

// As the services list them: other images, processors and features beside the plain build, older first.
TEST_F(Java, IsThePlainRuntimeOfThisMachinesProcessorAndTheNewestBuild) {
    system.architecture = "aarch64";
    // All builds unpack to the same folder and have a correct digest, so neither can give away a
    // wrong choice. The address that was requested tells them apart.
    const auto adoptium = [&](std::string_view image, std::string_view architecture) {
        const auto url = fmt::format("https://github.com/adoptium/{}-{}.tar.gz", image, architecture);
        return Object{
            {"binary",
             Object{{"image_type", image},
                    {"architecture", architecture},
                    {"package",
                     Object{{"link", url}, {"checksum", serve_runtime_at(web, url, "jdk-21.0.5+11-jre")}}}}},
            {"release_name", "jdk-21.0.5+11"}};
    };
    // The right build stands last, behind a JDK for the same processor and a JRE for another, so
    // taking the first or checking one property alone would fail.
    web.serve(std::string{StandInJavaVendors::adoptium_api} + "21/hotspot",
              json::to_text(json::Value{
                  Array{adoptium("jdk", "aarch64"), adoptium("jre", "x64"), adoptium("jre", "aarch64")}}));
    EXPECT_EQ(install("adoptium"), paths().java / "adoptium/jdk-21.0.5+11-jre");
    // The list and one archive: no other build was fetched on the way to the right one.
    ASSERT_THAT(web.requests(), SizeIs(2));
    EXPECT_EQ(web.requests()[0].fields.at("architecture"), "aarch64");
    EXPECT_EQ(web.requests()[0].fields.at("image_type"), "jre");
    EXPECT_EQ(web.requests()[1].url, "https://github.com/adoptium/jre-aarch64.tar.gz");

    use_system(platform::linux_system);
    // Makes a package that fits this machine in all its fields, except that `key`, where given,
    // gets `value` instead. With `key` left empty no field matches and the package stays plain.
    const auto zulu =
        [&](std::string_view name, Array distro, std::string_view key = {}, const json::Value& value = {}) {
            const auto url = fmt::format("https://cdn.azul.com/{}.tar.gz", name);
            Object package{{"name", fmt::format("{}.tar.gz", name)},
                           {"download_url", url},
                           {"java_version", Array{21, 0, 5}},
                           {"distro_version", std::move(distro)},
                           {"sha256_hash", serve_runtime_at(web, url, std::string{name})}};
            for (auto [field, given] : {std::pair<std::string_view, json::Value>{"arch", "x86"},
                                        {"hw_bitness", "64"},
                                        {"os", "linux"},
                                        {"lib_c_type", "glibc"},
                                        {"java_package_type", "jre"},
                                        {"javafx_bundled", false},
                                        {"crac_supported", false}})
                package.push_back({std::string{field}, field == key ? value : given});
            return package;
        };
    // The `java_version` is the same throughout, so `distro_version` has to decide. The newest
    // plain package, 21.38.21, stands between 21.38.17 and 21.38.19, so neither the first nor the
    // last is right. The four others of that version each differ in one field that rules them out.
    web.serve(StandInJavaVendors::azul_api,
              json::to_text(json::Value{
                  Array{zulu("zulu21.38.21-ca-fx-jre21.0.5", {21, 38, 21}, "javafx_bundled", true),
                        zulu("zulu21.38.21-ca-crac-jre21.0.5", {21, 38, 21}, "crac_supported", true),
                        zulu("zulu21.38.21-ca-jre21.0.5-arm", {21, 38, 21}, "arch", "arm"),
                        zulu("zulu21.38.21-ca-jdk21.0.5", {21, 38, 21}, "java_package_type", "jdk"),
                        zulu("zulu21.38.17-ca-jre21.0.5", {21, 38, 17}),
                        zulu("zulu21.38.21-ca-jre21.0.5", {21, 38, 21}),
                        zulu("zulu21.38.19-ca-jre21.0.5", {21, 38, 19})}}));
    EXPECT_EQ(install("zulu"), paths().java / "zulu/zulu21.38.21-ca-jre21.0.5");
    // The unwanted features are also excluded in the query itself. The list above ignores that,
    // which is why the answer has to be filtered again.
    const auto query = web.requests().front().fields;
    EXPECT_EQ(query.at("javafx_bundled"), "false");
    EXPECT_EQ(query.at("crac_supported"), "false");
    EXPECT_EQ(query.at("arch"), "x64");
    EXPECT_THAT(web.requested_urls(), Contains("https://cdn.azul.com/zulu21.38.21-ca-jre21.0.5.tar.gz"));
}

// Both vendors list builds for other systems and processors when a filter is not heeded, each in its own
// words; none of them may be installed here.
TEST_F(Java, IsNeverABuildForAnotherMachine) {
    const auto adoptium_url = std::string{StandInJavaVendors::adoptium_api} + "17/hotspot";
    struct Case {
        const char* field;
        const char* value;
    };
    // Each case spoils one field of a build that would otherwise fit Linux on x86_64, so the
    // refusal can only come from that field.
    const Case adoptium_cases[] = {{"os", "mac"},
                                   {"os", "alpine-linux"},
                                   {"c_lib", "musl"},
                                   {"architecture", "aarch64"},
                                   {"architecture", "x32"},
                                   {"jvm_impl", "openj9"},
                                   {"heap_size", "huge"}};
    for (const auto& [field, value] : adoptium_cases) {
        const auto url = fmt::format("https://github.com/adoptium/{}.tar.gz", value);
        json::Value binary = Object{
            {"image_type", "jre"},
            {"architecture", "x64"},
            {"os", "linux"},
            {"jvm_impl", "hotspot"},
            {"package", Object{{"link", url}, {"checksum", serve_runtime_at(web, url, "jdk-17.0.5-jre")}}}};
        binary.set(field, value);
        // The same answer goes to the query for a JRE and to the one for a JDK, so the single
        // build is counted twice, as the 2 in the failure below.
        web.serve(
            adoptium_url,
            json::to_text(json::Value{Array{Object{{"binary", binary}, {"release_name", "jdk-17.0.5"}}}}));
        // The pattern below ends without a closing quote, so an empty `wanted` fits whatever value
        // the launcher names as the right one. For `heap_size` it has to be `normal`, though a
        // large heap would be taken too.
        const auto wanted = std::string_view{field} == "heap_size" ? "normal" : "";
        EXPECT_THAT(
            failure_of([&] { install("adoptium", Full, 17); }),
            testing::AllOf(HasSubstr("A valid installation was not found: None of the 2 builds of Java "
                                     "17 that Adoptium lists runs on Linux on x86_64: "),
                           HasSubstr(fmt::format(R"({} is "{}", not "{})", field, value, wanted)),
                           HasSubstr(" (asked at https://api.adoptium.net/")))
            << value;
        EXPECT_THAT(web.requested_urls(), testing::Not(Contains(url))) << value;
    }

    // A 64-bit ARM machine asks Azul for "arm", which takes no bitness in a query and lists 32-bit builds
    // too, and takes what Azul names as of 64 bits.
    system.architecture = "aarch64";
    EXPECT_EQ(install("zulu").filename(), "zulu21.0.1-jre");
    const auto query = web.requests_to(StandInJavaVendors::azul_api).front().fields;
    EXPECT_EQ(query.at("arch"), "arm");
    EXPECT_FALSE(query.contains("hw_bitness"));
    EXPECT_THAT(query.at("include_fields"), HasSubstr("hw_bitness"));
    use_system(platform::linux_system);

    // The values are ones that Azul itself may use, so they differ from Adoptium's words: `macos`
    // where Adoptium has `mac`, and `linux_musl` as a system of its own beside the field for the C
    // library.
    const Case azul_cases[] = {{"os", "macos"},
                               {"os", "windows"},
                               {"lib_c_type", "musl"},
                               {"os", "linux_musl"},
                               {"arch", "arm"},
                               {"hw_bitness", "32"},
                               {"arch", "aarch64"}};
    for (const auto& [field, value] : azul_cases) {
        const auto url = fmt::format("https://cdn.azul.com/{}.tar.gz", value);
        json::Value package = Object{{"name", "zulu21.0.5-jre.tar.gz"},
                                     {"download_url", url},
                                     {"java_version", Array{21, 0, 5}},
                                     {"sha256_hash", serve_runtime_at(web, url, "zulu21.0.5-jre")},
                                     {"arch", "x86"},
                                     {"hw_bitness", "64"},
                                     {"os", "linux"},
                                     {"lib_c_type", "glibc"}};
        package.set(field, value);
        web.serve(StandInJavaVendors::azul_api, json::to_text(json::Value{Array{package}}));
        // The same warning is expected in each round, so the one from the round before must not be
        // left to satisfy the check.
        output.clear();
        EXPECT_EQ(install("zulu", Full).filename(), "jdk-21.0.1-jre") << value;
        EXPECT_TRUE(
            output.has_shown("Azul Zulu unavailable (No compatible Azul Zulu distribution was found)"))
            << value;
        EXPECT_THAT(web.requested_urls(), testing::Not(Contains(url))) << value;
    }
}

// Adoptium lists a large-heap build beside the normal one, and for some machines only that.
TEST_F(Java, FromAdoptiumIsTheNormalHeapBuildOrTheLargeOneWhereItIsAlone) {
    // The normal build must win in either order of the list, and the large one is taken where
    // nothing else is listed.
    const struct {
        std::vector<std::string_view> listed;
        std::string_view taken;
    } cases[] = {{{"large", "normal"}, "normal"}, {{"normal", "large"}, "normal"}, {{"large"}, "large"}};
    int patch = 0;
    for (const auto& [listed, taken] : cases) {
        // A new patch number for each case, from 17.0.1 to 17.0.3, so that no case is met by the
        // runtime that the one before it installed.
        const auto release = fmt::format("jdk-17.0.{}", ++patch);
        const auto url_of = [&](std::string_view heap) {
            return fmt::format("https://github.com/adoptium/{}-{}.tar.gz", release, heap);
        };
        Array builds;
        for (const auto heap : listed)
            builds.push_back(Object{
                {"binary",
                 Object{{"image_type", "jre"},
                        {"os", "linux"},
                        {"architecture", "x64"},
                        {"heap_size", heap},
                        {"package",
                         Object{{"link", url_of(heap)},
                                {"checksum", serve_runtime_at(web, url_of(heap), release + "-jre")}}}}},
                {"release_name", release}});
        web.serve(std::string{StandInJavaVendors::adoptium_api} + "17/hotspot",
                  json::to_text(json::Value{std::move(builds)}));
        EXPECT_EQ(install("adoptium", Full, 17), paths().java / "adoptium" / (release + "-jre")) << taken;
        // Both heap sizes unpack to the same folder, so only the requested address shows which was
        // taken. The first request is the list.
        EXPECT_THAT(web.requested_urls(), ElementsAre(testing::_, url_of(taken))) << taken;
    }
}

// A server's own failure is mended only by waiting, and the launcher's refusals of what a vendor offers say
// what to do instead; either is what the player reads first, with the raw answer beneath.
TEST_F(Java, ThatAVendorFailedOrWasRefusedIsToldToThePlayer) {
    const auto adoptium_url = std::string{StandInJavaVendors::adoptium_api} + "21/hotspot";
    web.serve_answer(adoptium_url, {.status = 503, .body = "<html>Service Unavailable</html>"});
    // The player's sentence leaves out the steps and the address. The whole chain, checked next,
    // keeps both for whoever reads the log.
    EXPECT_EQ(test::player_sentence_of([&] { install("adoptium"); }),
              "Adoptium failed (HTTP status 503). Try again later");
    EXPECT_THAT(failure_of([&] { install("adoptium"); }),
                EndsWith("Failed to download manifest of Adoptium versions: Failed to download JSON data: "
                         "Adoptium failed (HTTP status 503). Try again later: HTTP status 503 for " +
                         adoptium_url + "?image_type=jre&vendor=eclipse&architecture=x64&os=linux"));
    // One that asks not to be asked again for long is as much the vendor's failure, told with its time.
    web.serve_answer(adoptium_url,
                     {.status = 503, .headers = {{"Retry-After", "Fri, 01 Jan 2300 00:00:00 GMT"}}});
    EXPECT_EQ(test::player_sentence_of([&] { install("adoptium"); }),
              "Adoptium failed (HTTP status 503). Try again later, from 2300-01-01 00:00 UTC");
    // A refusal names the vendor and the other ways to a runtime, above the Part's words and the vendor's.
    const net::HttpClient client;
    // Azul is asked through `fetch_zulu_package`, since an installation of kind `zulu` would fall
    // back to Adoptium and fail in that vendor's words instead.
    const InstallContext context{paths(), client, system, {}};
    const std::string other_ways =
        "Try again later, or choose another vendor's Java, or install Java yourself "
        "and choose it";
    web.serve_answer(adoptium_url, {.status = 404, .body = "Not Found"});
    EXPECT_THAT(
        failure_of([&] { install("adoptium"); }),
        EndsWith("Failed to download JSON data: Server reported an error: Adoptium has nothing at the "
                 "address that the launcher asked for (HTTP status 404). " +
                 other_ways + ": HTTP status 404 for " + adoptium_url +
                 "?image_type=jre&vendor=eclipse&architecture=x64&os=linux: Not Found"));
    web.serve_answer(adoptium_url, {.status = 400, .body = R"({"errorMessage": "Unknown architecture"})"});
    EXPECT_EQ(test::player_sentence_of([&] { install("adoptium"); }),
              "Adoptium refused the request (HTTP status 400). " + other_ways);
    web.serve_answer(StandInJavaVendors::azul_api, {.status = 403, .body = "Forbidden"});
    // Should nothing fail, the empty `Error` takes its place and the expectations below fail in
    // the ordinary way, instead of an empty `optional` being read.
    const auto azul = attempt([&] { fetch_zulu_package(21, context, {}); }).value_or(Error{""});
    EXPECT_EQ(azul.player_sentence(), "Azul refused the request (HTTP status 403). " + other_ways);
    // The vendor's raw answer is the last link of the chain, beneath the launcher's own
    // explanation.
    EXPECT_THAT(azul.chain().back(), EndsWith(": Forbidden"));

    const auto url = StandInJavaVendors::archive_url("jdk-21.0.7-jre");
    const auto digest = serve_runtime_at(web, url, "jdk-21.0.7-jre");
    // In turn: an empty list, a build without a digest, and one with a right digest but a plain
    // HTTP address. For the last, `substr(5)` drops `https` and the literal puts `http` before the
    // rest.
    const std::pair<std::string, std::string_view> refusals[] = {
        {"[]", "Adoptium lists no JRE or JDK of Java 21 (asked at "},
        {fmt::format(R"([{{"binary": {{"package": {{"link": "{}"}}}}, "release_name": "jdk-21.0.7"}}])", url),
         "Adoptium gives no SHA-256 digest for the Java runtime jdk-21.0.7"},
        {fmt::format(R"([{{"binary": {{"package": {{"link": "http{}", "checksum": "{}"}}}},
             "release_name": "jdk-21.0.7"}}])",
                     url.substr(5),
                     digest),
         "A Java runtime is only downloaded over HTTPS"}};
    for (const auto& [answer, sentence] : refusals) {
        web.serve(adoptium_url, answer);
        EXPECT_THAT(test::player_sentence_of([&] { install("adoptium"); }), StartsWith(sentence));
    }
    web.serve(StandInJavaVendors::azul_api, "[]");
    EXPECT_THAT(test::player_sentence_of([&] { fetch_zulu_package(21, context, {}); }),
                StartsWith("Azul returned no package for Java 21: it listed none (asked at "));

    // A network that shows its sign-in page in place of every address is the player's to mend.
    const auto page = test::WebAnswer{.body = "<html><body>Sign in to the café's network</body></html>",
                                      .content_type = "text/html"};
    const auto signs_in = [](std::string_view host) {
        return fmt::format(
            "{} answered with a web page instead of the data that the launcher asked for: "
            "perhaps the sign-in page of the network that this computer is on. Sign in to that "
            "network, then try again",
            host);
    };
    web.serve_answer(adoptium_url, page);
    EXPECT_EQ(test::player_sentence_of([&] { install("adoptium"); }), signs_in("api.adoptium.net"));
    // The sentence about the sign-in page is put above the failure to parse and does not replace
    // it.
    EXPECT_THAT(failure_of([&] { install("adoptium"); }), HasSubstr("Failed to parse JSON: "));
    web.serve_answer(StandInJavaVendors::azul_api, page);
    EXPECT_EQ(test::player_sentence_of([&] { fetch_zulu_package(21, context, {}); }),
              signs_in("api.azul.com"));
}

// With no Java on the system, the runtime that a launch takes by default, or Azul's that falls back to
// Adoptium's, fails in the words of the vendor that failed last, not those of the fallbacks around it.
TEST_F(Java, ThatIsChosenForThePlayerFailsInTheVendorsOwnWords) {
    // Both kinds below reach Adoptium last, so its answer decides the sentence, while Azul fails
    // in the same way throughout.
    const auto adoptium_url = std::string{StandInJavaVendors::adoptium_api} + "21/hotspot";
    const struct {
        test::WebAnswer answer;
        std::string sentence;
    } cases[] = {
        {{.status = 503, .body = "<html>Service Unavailable</html>", .content_type = "text/html"},
         "Adoptium failed (HTTP status 503). Try again later"},
        {{.body = "<html>Sign in</html>", .content_type = "text/html"},
         "api.adoptium.net answered with a web page instead of the data that the launcher asked for"},
        {{.body = "[]"}, "Adoptium lists no JRE or JDK of Java 21 (asked at "},
    };
    for (const auto* kind : {"auto", "zulu"}) {
        for (const auto& [answer, sentence] : cases) {
            web.serve_answer(adoptium_url, answer);
            web.serve_answer(StandInJavaVendors::azul_api, {.status = 503});
            const auto failure = attempt([&] { install(kind); });
            // The failure is read through the pointer below, so the test has to stop here if there
            // is none.
            ASSERT_TRUE(failure) << kind;
            EXPECT_THAT(failure->player_sentence(), StartsWith(sentence)) << kind;
            // For `auto` the line as a whole still tells that no Java was found on the system,
            // although the player's sentence leaves that out.
            if (std::string_view{kind} == "auto") {
                EXPECT_THAT(failure->one_line(),
                            HasSubstr("no Java was found on this system; and Adoptium's could not be had"));
            }
        }
    }
    EXPECT_TRUE(output.has_shown("Azul Zulu unavailable ("));
    // Its warning carries Azul's failure, whose sentence the window shows beneath it.
    const auto messages = output.messages();
    // The tests inside are ordered: other kinds of message give a null `text`, and a warning may
    // come without a failure, so both are checked before the sentence is read.
    EXPECT_TRUE(std::ranges::any_of(messages, [](const Message& message) {
        const auto* text = std::get_if<MessageContents::Text>(&message.contents.value);
        return text && text->kind == TextKind::Warning && text->failure &&
               text->failure->player_sentence().starts_with("Azul failed (HTTP status 503). Try again later");
    }));
}

// Azul lists other kinds of archive beside the one asked for, newer ones too; a `.zip` unpacked as a tarball
// would leave no runtime where the launcher looks for it.
TEST_F(Java, FromZuluIsOnlyAnArchiveThatUnpacksHere) {
    use_system(platform::windows_system);
    EXPECT_EQ(install("zulu").filename(), "zulu21.0.1-jre");
    EXPECT_EQ(web.requests().front().fields.at("archive_type"), "zip");
    use_system(platform::linux_system);

    // The archive behind the address is a tarball whatever `ending` says, so what is tested is the
    // choice made from the list and not the unpacking.
    const auto zulu = [&](std::string_view folder,
                          int patch,
                          std::string_view ending,
                          std::optional<std::string_view>
                              archive_type) {
        const auto url = fmt::format("https://cdn.azul.com/{}.{}", folder, ending);
        Object package{{"name", fmt::format("{}.{}", folder, ending)},
                       {"download_url", url},
                       {"java_version", Array{21, 0, patch}},
                       {"sha256_hash", serve_runtime_at(web, url, std::string{folder})}};
        if (archive_type)
            package.push_back({"archive_type", *archive_type});
        return package;
    };
    // The newer package, 21.0.6, is a zip, so the older 21.0.5 must be taken. Being newest counts
    // only among packages of the kind that this system unpacks.
    web.serve(StandInJavaVendors::azul_api,
              json::to_text(json::Value{Array{zulu("zulu21.0.6-jre", 6, "zip", "zip"),
                                              zulu("zulu21.0.5-jre", 5, "tar.gz", "tar.gz")}}));
    EXPECT_EQ(install("zulu", Full), paths().java / "zulu/zulu21.0.5-jre");
    const auto query = web.requests().front().fields;
    EXPECT_EQ(query.at("archive_type"), "tar.gz");
    // The field has to be asked for by name, or the list would come without it and could not be
    // filtered by it.
    EXPECT_THAT(split(query.at("include_fields"), ","), Contains("archive_type"));

    // Without `archive_type` the name's ending says what the archive is; with it, the field does.
    const json::Value unusable[] = {Array{zulu("zulu21.0.6-jre", 6, "zip", std::nullopt)},
                                    Array{zulu("zulu21.0.6-jre", 6, "tar.gz", "zip")}};
    for (const auto& answer : unusable) {
        web.serve(StandInJavaVendors::azul_api, json::to_text(answer));
        output.clear();
        EXPECT_EQ(install("zulu", Full).filename(), "jdk-21.0.1-jre") << json::to_text(answer);
        EXPECT_TRUE(
            output.has_shown("Azul Zulu unavailable (No compatible Azul Zulu distribution was found)"));
        EXPECT_THAT(web.requested_urls(), testing::Not(Contains(HasSubstr("cdn.azul.com"))));
    }
}

// What is read of a vendor's answer beyond the fields that name the archive is read by key alone, so that an
// array holds those fields only.
TEST_F(Java, FromAVendorThatAnswersInArraysIsReadFromTheirFirstFields) {
    const net::HttpClient client;
    const InstallContext context{paths(), client, system, {}};
    const auto adoptium_url = std::string{StandInJavaVendors::adoptium_api} + "21/hotspot";
    // From the outside in: the list, a build made of its binary and its release name, the binary
    // made of its package, and the package made of its link. A missing digest is no failure at
    // this step, since the installation refuses it later.
    web.serve(adoptium_url, R"([[[["https://x/a.tar.gz"]], "jdk-21.0.7"]])");
    EXPECT_EQ(fetch_adoptium_package(21, context, {}).url, "https://x/a.tar.gz");
    web.serve(StandInJavaVendors::azul_api,
              R"([["zulu21.0.7-jre.tar.gz", "https://x/z.tar.gz", [21, 0, 7]]])");
    EXPECT_EQ(fetch_zulu_package(21, context, {}).url, "https://x/z.tar.gz");

    // An array gives no names to what it holds, so one element too many cannot be passed over as
    // an unknown key can. Here a digest after the link, or an image type after the package, makes
    // the count wrong.
    const std::pair<std::string_view, std::string_view> refused[] = {
        {R"([[[["https://x/a.tar.gz", "ab"]], "jdk-21.0.7"]])", "struct BinaryPackage with 1 element"},
        {R"([[[["https://x/a.tar.gz"], "jre"], "jdk-21.0.7"]])", "struct Binary with 1 element"},
    };
    for (const auto& [answer, failure] : refused) {
        web.serve(adoptium_url, std::string{answer});
        EXPECT_THAT(failure_of([&] { fetch_adoptium_package(21, context, {}); }), HasSubstr(failure))
            << answer;
    }
    // A fourth element after name, address and Java version is refused by the count as well,
    // though by key such a field would be read.
    web.serve(StandInJavaVendors::azul_api,
              R"([["zulu21.0.7-jre.tar.gz", "https://x/z.tar.gz", [21, 0, 7], [21, 7]]])");
    EXPECT_THAT(failure_of([&] { fetch_zulu_package(21, context, {}); }),
                HasSubstr("invalid length 4, expected struct PackageFormat with 3 elements"));
}

// Adoptium may give the digest only as a file beside the archive.
TEST_F(Java, FromAdoptiumIsCheckedByTheDigestBehindItsLink) {
    const auto url = std::string{StandInJavaVendors::archive_url("jdk-21.0.7-jre")};
    const auto digest = serve_runtime_at(web, url, "jdk-21.0.7-jre");
    // The null `checksum` leaves the link as the only way to a digest.
    const auto answer_with_link = [&](const std::string& checksum_link) {
        web.serve(std::string{StandInJavaVendors::adoptium_api} + "21/hotspot",
                  fmt::format(
                      R"([{{"binary": {{"image_type": "jre", "architecture": "x64", "package": {{"link": "{}",
                      "checksum": null, "checksum_link": "{}"}}}}, "release_name": "jdk-21.0.7"}}])",
                      url,
                      checksum_link));
    };
    const std::string link = url + ".sha256.txt";

    answer_with_link(link);
    // Well formed, but not the digest of the served archive, so the file beside it is really
    // compared and not merely fetched.
    web.serve(link, std::string(64, '0') + "  OpenJDK21U-jre_x64_linux_hotspot_21.0.7_6.tar.gz\n");
    EXPECT_THAT(failure_of([&] { install("adoptium", Full); }),
                HasSubstr("Failed to download JRE binaries: Downloaded Java runtime failed its hash check"));
    web.serve_answer(link, {.status = 404, .body = "Not Found", .content_type = "text/plain"});
    EXPECT_THAT(failure_of([&] { install("adoptium", Full); }),
                HasSubstr("Failed to fetch the runtime's SHA-256 digest from " + link));
    EXPECT_FALSE(path_exists(paths().java / "adoptium/jdk-21.0.7-jre"));

    // The file holds the digest, two spaces and a file name, and only the first of these may be
    // compared.
    web.serve(link, digest + "  OpenJDK21U-jre_x64_linux_hotspot_21.0.7_6.tar.gz\n");
    EXPECT_EQ(install("adoptium", Full), paths().java / "adoptium/jdk-21.0.7-jre");
    // The digest is fetched before the archive, so where it cannot be had no archive is downloaded
    // for nothing.
    EXPECT_THAT(web.requested_urls(), ElementsAre(testing::_, link, url));
}

// Adoptium's archives and checksums are GitHub's release downloads, whose limit is read as GitHub words it,
// however the launcher was sent there.
TEST_F(Java, FromGithubIsHeldToGithubsLimitAsGithubWordsIt) {
    using namespace std::chrono;
    // Set to 20 seconds past a full minute so that rounding shows. At 12:34:56 this gives
    // 13:34:20, and the player is told 13:35, because 13:34 would be too early. That is the 40
    // seconds added in the expectation.
    const auto reset = floor<minutes>(system_clock::now()) + hours{1} + seconds{20};
    const auto spent =
        test::WebAnswer{.status = 403,
                        .body = R"({"message": "API rate limit exceeded"})",
                        .headers = {{"x-ratelimit-remaining", "0"},
                                    {"x-ratelimit-reset", std::to_string(reset.time_since_epoch().count())}}};
    // `checksum` is pasted in as JSON, so the caller brings the quotes with it, or passes `null`.
    const auto answer_with = [&](std::string_view link, std::string_view checksum) {
        web.serve(std::string{StandInJavaVendors::adoptium_api} + "21/hotspot",
                  fmt::format(
                      R"([{{"binary": {{"image_type": "jre", "architecture": "x64", "package": {{"link": "{}",
                      "checksum": {}, "checksum_link": "{}.sha256.txt"}}}}, "release_name": "jdk-21.0.7"}}])",
                      link,
                      checksum,
                      link));
    };
    const std::string archive = "https://github.com/adoptium/temurin21-binaries/releases/download/a.tar.gz";
    const std::string asset =
        "https://release-assets.githubusercontent.com/github-production-release-asset/a";
    // The archive's address leads on to another host, which gives the answer about the limit. The
    // digest file gives it directly, so both ways are covered.
    web.serve_answer(archive, test::WebAnswer::redirect(asset));
    web.serve_answer(asset, spent);
    web.serve_answer(archive + ".sha256.txt", spent);
    // The digest given, or fetched from beside the archive.
    for (const auto& checksum : {fmt::format("\"{}\"", std::string(64, 'a')), std::string{"null"}}) {
        answer_with(archive, checksum);
        EXPECT_EQ(test::player_sentence_of([&] { install("adoptium", Full); }),
                  fmt::format("GitHub's limit of requests without a sign-in is spent. Try again from "
                              "{:%Y-%m-%d %H:%M} UTC",
                              reset + seconds{40}))
            << checksum;
    }
    EXPECT_FALSE(path_exists(paths().java / "adoptium/jdk-21.0.7-jre"));
}

// Whatever the server says or sends, the disk holds no more of a runtime than its vendor says it is.
TEST_F(Java, IsHeldToTheSizeThatItsVendorStates) {
    const auto url = std::string{StandInJavaVendors::archive_url("jdk-21.0.7-jre")};
    const auto digest = serve_runtime_at(web, url, "jdk-21.0.7-jre");
    const auto archive = net::download_bytes(url, net::HttpClient{}, {});
    web.serve(std::string{StandInJavaVendors::adoptium_api} + "21/hotspot",
              fmt::format(R"([{{"binary": {{"package": {{"link": "{}", "checksum": "{}", "size": {}}}}},
                  "release_name": "jdk-21.0.7"}}])",
                          url,
                          digest,
                          archive.size()));
    // The first answer claims 10 GiB for a small body, which its stated length gives away. The
    // second states no length and repeats the body a thousand times, so it can be caught only by
    // counting what arrives.
    for (const auto& answer :
         {test::WebAnswer{.body = archive, .claimed_length = std::uint64_t{10} << 30},
          test::WebAnswer{.body = archive, .announces_length = false, .repeats = 1'000}}) {
        web.serve_answer(url, answer);
        EXPECT_THAT(failure_of([&] { install("adoptium"); }),
                    testing::AllOf(HasSubstr("Failed to download JRE binaries"),
                                   EndsWith("Bytes downloaded did not equal the amount expected")));
        EXPECT_THAT(files_below(paths().java), IsEmpty());
    }
    // The same listing with an honest answer is accepted, so the size that it states was right and
    // the refusals were due to the server.
    web.serve(url, archive);
    EXPECT_EQ(install("adoptium"), paths().java / "adoptium/jdk-21.0.7-jre");
}

// A runtime runs with the player's rights, so an answer cannot send it to be fetched where a hop could change
// it.
TEST_F(Java, IsTakenOnlyOverHttpsWhateverItsVendorSays) {
    const auto url = std::string{StandInJavaVendors::archive_url("jdk-21.0.7-jre")};
    const auto digest = serve_runtime_at(web, url, "jdk-21.0.7-jre");
    // Replaces the five characters of `https` by `http` and keeps the rest of the address. It
    // works on a copy, so `url` stays as it is.
    const auto plain = [](std::string address) { return address.replace(0, 5, "http"); };
    web.serve(url + ".sha256.txt", digest + "  runtime.tar.gz\n");
    // The plain addresses do answer, so if one were followed the request would be seen below. The
    // refusal is not merely a server that was missing.
    web.serve(plain(url), "swapped");
    web.serve(plain(url) + ".sha256.txt", digest + "  runtime.tar.gz\n");
    // One case has a plain link to the archive, the other a plain link to the digest. Whoever
    // could change the digest could change what passes the check, so both are refused.
    const std::pair<std::string, std::string> cases[] = {{plain(url), url + ".sha256.txt"},
                                                         {url, plain(url) + ".sha256.txt"}};
    for (const auto& [link, checksum_link] : cases) {
        web.serve(std::string{StandInJavaVendors::adoptium_api} + "21/hotspot",
                  fmt::format(R"([{{"binary": {{"package": {{"link": "{}", "checksum_link": "{}"}}}},
                      "release_name": "jdk-21.0.7"}}])",
                              link,
                              checksum_link));
        const auto refused = link.starts_with("http:") ? link : checksum_link;
        EXPECT_THAT(failure_of([&] { install("adoptium", Full); }),
                    HasSubstr("A Java runtime is only downloaded over HTTPS, and " + refused +
                              " is not an HTTPS address"));
        EXPECT_THAT(web.requested_urls(), testing::Not(Contains(HasSubstr("http://"))));
    }
    EXPECT_FALSE(path_exists(paths().java / "adoptium/jdk-21.0.7-jre"));
}

TEST_F(Java, ThatCannotBeHadFailsWithTheReasonOfItsKind) {
    // Either mended would do, a runtime of the version installed or the vendor reached, so both are told.
    make_runtime(to_path(java_folder) / "jdk-17.0.2");
    web.set_offline(true);
    EXPECT_THAT(
        failure_of([&] { install("auto"); }),
        testing::AllOf(StartsWith("Failed to install or update Java: Failed to automatically install Java: "
                                  "No valid system Java installation found: The version needs Java 21, "
                                  "and this system has only Java 17 in "),
                       HasSubstr("; and Adoptium's could not be had: Failed to update Adoptium Java: "),
                       HasSubstr("api.adoptium.net")));
    web.set_offline(false);
    // Takes away the Java 17 made above, so from here on the system has no runtime at all and the
    // first half of the failure changes its words.
    remove_path(to_path(java_folder));

    web.spoil(std::string{StandInJavaVendors::adoptium_api} + "21/hotspot", test::Fault::CutShort);
    EXPECT_THAT(failure_of([&] { install("auto"); }),
                HasSubstr("no Java was found on this system; and Adoptium's could not be had: Failed to "
                          "update Adoptium Java: Failed to obtain Adoptium information: Failed to download "
                          "manifest of Adoptium versions: Failed to parse JSON: The connection to "
                          "api.adoptium.net broke off during its answer. "
                          "Try again later, or check this computer's connection: transfer closed"));

    // Answers any address under the vendor's service, so the query for a JRE and the one for a JDK
    // both find nothing, and the failure names both addresses.
    web.handle_under(StandInJavaVendors::adoptium_api,
                     [](const test::WebRequest&) { return test::WebAnswer{.body = "[]"}; });
    EXPECT_EQ(
        failure_of([&] { install("adoptium"); }),
        "Failed to install or update Java: Failed to update Adoptium Java: "
        "Failed to obtain Adoptium information: A valid installation was not found: Adoptium lists no "
        "JRE or JDK of Java 21 (asked at https://api.adoptium.net/v3/assets/latest/21/hotspot?image_type=jre"
        "&vendor=eclipse&architecture=x64&os=linux and https://api.adoptium.net/v3/assets/latest/21/hotspot"
        "?image_type=jdk&vendor=eclipse&architecture=x64&os=linux). Choose another kind of Java, or install "
        "Java 21 yourself and choose it");
    EXPECT_EQ(failure_of([&] { install("system"); }),
              "Failed to install or update Java: No valid system Java installation found: The version needs "
              "Java 21, and no Java was found on this system");
    // The kind `system` never turns to a vendor, even where the system has nothing to offer.
    EXPECT_THAT(web.requests(), IsEmpty());
}

TEST_F(Java, FromZuluIsTheNewestPackageAndIsNotReplacedByAdoptiumWhenItCannotBeUnpacked) {
    const auto digest = hex_digest(DigestKind::Sha256, "not an archive");
    // The first query gets an empty list, so the second is asked too. Of its three packages
    // 17.0.10 is the newest: compared as numbers 10 is above 9, although as text it would sort
    // below, and the version without a third number is not taken for newer.
    web.serve_in_turn(StandInJavaVendors::azul_api,
                      {{.body = "[]"},
                       {.body = fmt::format(R"([
        {{"name": "zulu17.0.9-jre.tar.gz", "download_url": "https://cdn.azul.com/9", "java_version": [17, 0, 9],
          "sha256_hash": "{0}"}},
        {{"name": "zulu17.0.10-jre.tar.gz", "download_url": "https://cdn.azul.com/10", "java_version": [17, 0, 10],
          "sha256_hash": "{0}"}},
        {{"name": "zulu17.0-jre.tar.gz", "download_url": "https://cdn.azul.com/0", "java_version": [17, 0],
          "sha256_hash": "{0}"}}])",
                                            digest)}});
    // The digest in the list is that of this text, so the hash check passes and the fault shows
    // only when the file is unpacked.
    web.serve("https://cdn.azul.com/10", "not an archive");

    // Failing to unpack is not taken as a fault of the vendor that another could make good, so
    // Adoptium is not asked, and the failure names Azul's runtime.
    EXPECT_THAT(failure_of([&] { install("zulu", Shallow, 17); }),
                testing::StartsWith("Failed to install or update Java: Failed to extract Zulu JRE: "));
    EXPECT_THAT(web.requested_urls(), ElementsAre(testing::_, testing::_, "https://cdn.azul.com/10"));
    EXPECT_THAT(files_below(paths().java), IsEmpty());
}

TEST_F(Java, IsRefusedWhenItsNameWouldLeaveTheStore) {
    // The folder is named after the package. From the vendor's folder inside the Java store, the
    // two steps up lead out of the store, to the folder beside it that holds the game's assets.
    // The digest is well formed, so its form gives no reason to refuse the package first.
    web.serve(StandInJavaVendors::azul_api,
              R"([{"name": "../../assets.tar.gz", "download_url": "https://x", "sha256_hash": ")" +
                  std::string(64, 'a') + R"("}])");
    EXPECT_THAT(failure_of([&] { install("zulu"); }), HasSubstr("../../assets"));
    // An installation replaces what is at its target, so the folder outside the store must still
    // be there.
    EXPECT_TRUE(path_exists(paths().assets));
}

TEST_F(Java, OfACustomKindComesFromThePluginOrIsAPath) {
    // A kind that is a path is handed back unchanged, without a look at whether a runtime is
    // there. That is left to `check_java_executable`.
    EXPECT_EQ(install("/opt/java"), "/opt/java");

    const auto graal = make_runtime(paths().data / "graal");
    // The plugin's answer is used and also recorded under its kind, which the next line relies on.
    EXPECT_EQ(install("graal", Shallow, 21, InstalledJava{graal, "1"}), graal);
    // The plugin gives nothing this time, and at `Shallow` the recorded runtime is enough.
    EXPECT_EQ(install("graal", Shallow), graal);
    // At `Full` the record does not settle it. The plugin is asked again and gives nothing, so the
    // kind is read as a path, which is the bare word itself, and no runtime is found there.
    EXPECT_EQ(install("graal", Full), "graal");
    EXPECT_THAT(failure_of([&] { check_java_executable("graal", system); }),
                EndsWith("java\") does not exist or is a folder"));
}

TEST_F(Java, ThatIsReplacedIsRemovedOnlyIfItIsOursAndOutOfUse) {
    const auto foreign = make_runtime(profile.home() / "jdk");
    const auto ours = make_runtime(paths().data / "graal");
    const auto nested = make_runtime(ours / "4");
    int version = 0;
    // Each record replaces the one before. `foreign` lies outside the data folder and is kept,
    // `ours` is recorded twice and must not remove itself, and `nested` lies inside `ours`, so
    // removing the replaced folder would take the new runtime with it.
    for (const auto& folder : {foreign, ours, ours, nested})
        record_installed_java(paths(), "graal", 21, {folder, std::to_string(++version)});
    EXPECT_TRUE(path_exists(foreign));
    EXPECT_TRUE(path_exists(nested));

    record_installed_java(paths(), "graal", 21, {foreign, "5"});
    // Now `nested` is the replaced one. It lies in the data folder and the new runtime is not
    // inside it, so it goes.
    EXPECT_FALSE(path_exists(nested));
}

// Swapped for a link since it was recorded, the folder on the way to the replaced runtime leads the removal
// nowhere: the runtime that it leads to is not ours.
TEST_F(Java, ThatIsReplacedIsRemovedOnlyWhereItIsNowInTheDataFolder) {
    const auto elsewhere = make_runtime(profile.home() / "elsewhere/jdk");
    const auto ours = make_runtime(paths().data / "graal/21/jdk");
    record_installed_java(paths(), "graal", 21, {ours, "1"});
    // The recorded path `graal/21/jdk` is led elsewhere: its parent is moved aside and a link to
    // `elsewhere` takes its name, so the path still exists but now ends in a folder outside the
    // data folder.
    fs::rename(paths().data / "graal/21", paths().data / "graal/moved");
    // Making such a link can be forbidden to the user who runs the tests, in which case there is
    // nothing to test.
    if (!test::try_link_folder(elsewhere.parent_path(), paths().data / "graal/21"))
        GTEST_SKIP() << test::no_folder_link;
    // Replaces the runtime whose recorded path now goes through the link. A check of the path's
    // text alone would find it inside the data folder and delete what the link leads to.
    record_installed_java(paths(), "graal", 21, {make_runtime(paths().data / "graal/new"), "2"});
    EXPECT_TRUE(path_exists(elsewhere / "bin"));
    // The folder that was moved away is not at the recorded path any more, so it is left alone
    // too.
    EXPECT_TRUE(path_exists(paths().data / "graal/moved/jdk/bin"));
}

TEST_F(Java, RecordsThatCannotBeReadAreLeftAlone) {
    const auto file = paths().internal / "core_persistent.json";
    // Valid JSON, but with a list where the records are expected to have another form, so it is
    // the reading of the records that fails.
    write_file(file, R"({"java": []})");
    EXPECT_THAT(failure_of([&] { new_game_files(); }),
                HasSubstr("Failed to open persistent data file: Failed to get JSON contents"));
    // The file may hold what a player can still recover, so the failure must not replace it with
    // empty records.
    EXPECT_EQ(read_file(file), R"({"java": []})");
}

} // namespace
} // namespace zorv::game
