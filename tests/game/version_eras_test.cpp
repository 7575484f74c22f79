/*
 * Takes small version documents of several ages from download to launch command and checks the
 * classpath, the extracted natives, the assets and the arguments. The fixture's helpers build each
 * library as JSON and serve its file in the same step, and publish then joins an Era's parts into
 * one document. The test loads that document, makes an instance for Linux and compares it with
 * what the Era expects. For Windows it only selects library files from the same document and
 * compares their names.
 */
#include "base/text.h"
#include "game/classpath.h"
#include "game/file_locations.h"
#include "game/launch_command.h"
#include "game/launchable_instance.h"
#include "support/base/archive_builder.h"
#include "support/game/game_services.h"
#include "support/game/stand_in_game.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace zorv::game {
namespace {

using json::Array;
using json::Object;
using json::Value;
using test::StandInMojang;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::Not;
using Texts = std::vector<std::string>;

// The shapes that version documents have had since 2009, each in a few libraries: one line of arguments or
// lists with rules, natives by classifier (with "${arch}", beside an artifact or not, listed twice) or as
// libraries of their own, rules by system and by macOS release, and assets mapped to the game folder.

Array allow_except(std::string_view system) {
    // Both rules have to pass, so the bare allow lets each system in and the disallow fails only
    // on the named one: with "linux", Windows keeps the library and Linux loses it.
    return {Object{{"action", "allow"}}, Object{{"action", "disallow"}, {"os", Object{{"name", system}}}}};
}

Array allow_only(std::string_view system) {
    return {Object{{"action", "allow"}, {"os", Object{{"name", system}}}}};
}

// The pattern covers releases such as 10.5.8 but not 10.6.8. As the disallow names osx, libraries
// under these rules are still expected on Linux and Windows.
Array allow_except_old_macos() {
    return {Object{{"action", "allow"}},
            Object{{"action", "disallow"}, {"os", Object{{"name", "osx"}, {"version", R"(^10\.5\.\d$)"}}}}};
}

/// "group:name:version[:classifier]" as the repository lays it out.
std::string maven_path(std::string_view coordinates) {
    // "net.java.jinput:jinput-platform:2.0.5:natives-linux" gives
    // net/java/jinput/jinput-platform/2.0.5/jinput-platform-2.0.5-natives-linux.jar. Dots turn
    // into slashes in the group alone, so those of the version stay. The first three parts must be
    // there, because they are read without a check of the count.
    const auto parts = split(coordinates, ":");
    auto file = fmt::format("{}-{}", parts[1], parts[2]);
    if (parts.size() > 3)
        file += "-" + std::string{parts[3]};
    return fmt::format("{}/{}/{}/{}.jar", replace_all(parts[0], ".", "/"), parts[1], parts[2], file);
}

// One row of the test: what to publish, and the file names that should then be on the classpaths.
// The id must differ from row to row, since it names the game folder, the natives folder and the
// game's JAR in a data folder that the rows share.
struct Era {
    std::string id;
    std::string type;
    /// A line, or else JSON lists.
    std::string arguments;
    // Without a value, publish leaves the base document's javaVersion as it is.
    std::optional<int> java;
    // Passed on with the asset index, and then expected of the game folder:
    // resources/sounds/step.ogg has to be there when this is true and must be missing when it is
    // false.
    bool maps_assets_to_resources = false;
    std::vector<Value> libraries;
    /// The classpath's file names, the game's JAR last.
    Texts linux_classpath;
    // Neither list names the game's JAR itself; the test appends it to both, for instance
    // 1.2.5_client.jar for 1.2.5.
    Texts windows_classpath;
};

struct VersionEras : testing::Test, test::GameServices {
    Value library(std::string_view name, Array rules = {}) {
        // The file behind the name is the plain text "classes", not an archive, so no lib.so can
        // come out of a library made here, even one whose name ends in natives-linux.
        Value library = Object{{"name", name},
                               {"downloads", Object{{"artifact", artifact(maven_path(name), "classes")}}}};
        if (!rules.empty())
            library.set("rules", std::move(rules));
        return library;
    }

    /// Native code for Linux and Windows, by classifier, and the library's own JAR if it has one.
    Value natives(std::string_view name, std::string_view windows, Array rules = {},
                  bool with_artifact = false) {
        Object classifiers;
        // Each classifier gets an archive of its own with a single file in it. The lambda writes
        // into classifiers, so it must not run after the move below.
        const auto add = [&](const std::string& classifier, const std::string& file) {
            classifiers.push_back({classifier,
                                   artifact(maven_path(fmt::format("{}:{}", name, classifier)),
                                            test::make_zip({{file, "code"}}))});
        };
        add("natives-linux", "lib.so");
        // "natives-windows-${arch}" publishes both natives-windows-32 and natives-windows-64, so a
        // wrong choice between them shows up in the classpath, where the -64 JAR is expected.
        if (windows.find("${arch}") == std::string_view::npos) {
            add(std::string{windows}, "lib.dll");
        } else {
            add(replace_all(windows, "${arch}", "32"), "lib32.dll");
            add(replace_all(windows, "${arch}", "64"), "lib.dll");
        }
        Object downloads{{"classifiers", std::move(classifiers)}};
        // The JAR beside the classifiers is not expected on the classpath: lwjgl-platform 2.9.4
        // has one, yet the lists hold only its natives JAR. Where the main JAR is expected, as for
        // text2speech, a separate entry made by library brings it.
        if (with_artifact)
            downloads.push_back({"artifact", artifact(maven_path(name), "classes")});
        Value library = Object{{"name", name},
                               {"natives", Object{{"linux", "natives-linux"}, {"windows", windows}}},
                               {"extract", Object{{"exclude", Array{"META-INF/"}}}},
                               {"downloads", std::move(downloads)}};
        if (!rules.empty())
            library.set("rules", std::move(rules));
        return library;
    }

    Value artifact(const std::string& path, std::string contents) {
        return mojang.serve_artifact(path, std::move(contents));
    }

    void publish(const Era& era) {
        auto metadata = mojang.old_metadata();
        // The line and the lists count as the same field, and a document with both is refused, so
        // the base document's line has to go before either is set.
        std::erase_if(*metadata.as<Object>(), [](const json::Member& member) {
            return member.key == "minecraftArguments" || member.key == "libraries";
        });
        if (era.arguments.starts_with('{'))
            metadata.set("arguments", json::parse(era.arguments));
        else
            metadata.set("minecraftArguments", era.arguments);
        if (era.java)
            metadata.set("javaVersion", Object{{"majorVersion", *era.java}});
        metadata.set("assetIndex",
                     mojang.serve_assets(StandInMojang::usual_assets(), era.maps_assets_to_resources));
        metadata.set("libraries", Array(era.libraries.begin(), era.libraries.end()));
        mojang.publish(era.id, metadata, era.type);
    }

    /// A Linux classpath made on Windows holds the drive letters' colons too, which are glued back on.
    static Texts entries(const std::string& classpath, const platform::System& system) {
        Texts entries;
        for (const auto entry : split(classpath, system.classpath_separator)) {
            // Split at ":", the text C:\a.jar:C:\b.jar comes apart as C, \a.jar, C and \b.jar. An
            // entry of one character followed by one that starts with a slash is taken for a
            // drive, which gives C:\a.jar and C:\b.jar again. Linux paths are not touched, as the
            // entry before each of them is longer than one character.
            const bool after_drive = !entries.empty() && entries.back().size() == 1 &&
                                     (entry.starts_with('\\') || entry.starts_with('/'));
            if (after_drive)
                entries.back() += std::string{system.classpath_separator} + std::string{entry};
            else
                entries.emplace_back(entry);
        }
        return entries;
    }

    Texts file_names(const std::string& classpath, const platform::System& system) const {
        Texts names;
        for (const auto& entry : entries(classpath, system))
            names.push_back(to_utf8(to_path(entry).filename()));
        return names;
    }
};

// The test looks for the main class directly after the classpath, so "-cp" and "${classpath}" have
// to stay last in the JVM list. Values that depend on rules come both as one string and as a list.
constexpr std::string_view lists_of_1_13 = R"({
  "game": ["--username", "${auth_player_name}", "--version", "${version_name}", "--gameDir", "${game_directory}",
           "--assetsDir", "${assets_root}", "--assetIndex", "${assets_index_name}", "--uuid", "${auth_uuid}",
           "--accessToken", "${auth_access_token}", "--userType", "${user_type}", "--versionType", "${version_type}",
           {"rules": [{"action": "allow", "features": {"is_demo_user": true}}], "value": "--demo"}],
  "jvm": [{"rules": [{"action": "allow", "os": {"name": "osx"}}], "value": ["-XstartOnFirstThread"]},
          {"rules": [{"action": "allow", "os": {"name": "windows"}}], "value": "-XX:HeapDumpPath=heapdump"},
          {"rules": [{"action": "allow", "os": {"arch": "x86"}}], "value": "-Xss1M"},
          "-Djava.library.path=${natives_directory}", "-Dminecraft.launcher.brand=${launcher_name}",
          "-Dminecraft.launcher.version=${launcher_version}", "-cp", "${classpath}"]
})";

// The quick-play rule asks for a feature that a plain launch lacks, which keeps ${quickPlayPath}
// out of the command. The natives folder has subfolders behind it, so its placeholder has to be
// replaced inside a longer argument.
constexpr std::string_view lists_of_1_21 = R"({
  "game": ["--username", "${auth_player_name}", "--version", "${version_name}", "--gameDir", "${game_directory}",
           "--assetsDir", "${assets_root}", "--assetIndex", "${assets_index_name}", "--uuid", "${auth_uuid}",
           "--accessToken", "${auth_access_token}", "--clientId", "${clientid}", "--xuid", "${auth_xuid}",
           "--userType", "${user_type}", "--versionType", "${version_type}",
           {"rules": [{"action": "allow", "features": {"has_quick_plays_support": true}}],
            "value": ["--quickPlayPath", "${quickPlayPath}"]}],
  "jvm": ["-Djava.library.path=${natives_directory}/java", "-Djna.tmpdir=${natives_directory}/jna",
          "-Dminecraft.launcher.brand=${launcher_name}", "-cp", "${classpath}"]
})";

TEST_F(VersionEras, EachStartWithTheClasspathOfItsSystemOnTheirFirstLaunch) {
    const auto old_line =
        "${auth_player_name} ${auth_session} --gameDir ${game_directory} --assetsDir ${game_assets}";
    // jinput-platform goes in twice and is expected once on the classpath. The platform entries
    // have no JAR of their own, so each of them can add only its natives JAR.
    const auto lwjgl2 = [&](std::string_view version) {
        return std::vector<Value>{
            library(fmt::format("org.lwjgl.lwjgl:lwjgl:{}", version), allow_except_old_macos()),
            natives(fmt::format("org.lwjgl.lwjgl:lwjgl-platform:{}", version),
                    "natives-windows",
                    allow_except_old_macos()),
            natives("net.java.jinput:jinput-platform:2.0.5", "natives-windows"),
            natives("net.java.jinput:jinput-platform:2.0.5", "natives-windows")};
    };
    const auto with = [](std::vector<Value> first, std::vector<Value> rest) {
        first.insert(first.end(), rest.begin(), rest.end());
        return first;
    };
    const Texts lwjgl2_linux = {"lwjgl-2.9.0.jar",
                                "lwjgl-platform-2.9.0-natives-linux.jar",
                                "jinput-platform-2.0.5-natives-linux.jar"};
    const Texts lwjgl2_windows = {"lwjgl-2.9.0.jar",
                                  "lwjgl-platform-2.9.0-natives-windows.jar",
                                  "jinput-platform-2.0.5-natives-windows.jar"};
    const auto plus = [](Texts first, const Texts& rest) {
        first.insert(first.end(), rest.begin(), rest.end());
        return first;
    };

    // Rules decide much of what the lists hold. 1.5.2 adds a library for osx only, which neither
    // list shows. 1.7.10 bars twitch-platform from Linux and allows twitch-external-platform on
    // Windows only, so Linux is left with twitch-5.16.jar and no natives. 1.17.1 has two releases
    // of lwjgl, of which the rules leave 3.2.2. In 1.21.1 the natives are libraries of their own;
    // their rules name a system but no architecture, so Windows is expected to hold the arm64 JAR
    // as well.
    const Era eras[] = {
        {"rd-132211",
         "old_alpha",
         std::string{old_line} + " --tweakClass net.minecraft.launchwrapper.AlphaVanillaTweaker",
         std::nullopt,
         true,
         with({library("net.minecraft:launchwrapper:1.5")}, lwjgl2("2.9.0")),
         plus({"launchwrapper-1.5.jar"}, lwjgl2_linux),
         plus({"launchwrapper-1.5.jar"}, lwjgl2_windows)},
        {"b1.7.3", "old_beta", old_line, 8, true, lwjgl2("2.9.0"), lwjgl2_linux, lwjgl2_windows},
        {"1.2.5", "release", old_line, 8, true, lwjgl2("2.9.0"), lwjgl2_linux, lwjgl2_windows},
        {"1.5.2",
         "release",
         old_line,
         8,
         true,
         with(lwjgl2("2.9.0"), {library("org.lwjgl.lwjgl:lwjgl:2.9.1-nightly", allow_only("osx"))}),
         lwjgl2_linux,
         lwjgl2_windows},
        {"1.6.4",
         "release",
         "--username ${auth_player_name} --session ${auth_session} --version ${version_name} --gameDir "
         "${game_directory} --assetsDir ${game_assets}",
         std::nullopt,
         false,
         with({library("argo:argo:2.25_fixed")}, lwjgl2("2.9.0")),
         plus({"argo-2.25_fixed.jar"}, lwjgl2_linux),
         plus({"argo-2.25_fixed.jar"}, lwjgl2_windows)},
        {"1.7.10",
         "release",
         "--username ${auth_player_name} --version ${version_name} --gameDir ${game_directory} --assetsDir "
         "${assets_root} --assetIndex ${assets_index_name} --uuid ${auth_uuid} --accessToken "
         "${auth_access_token} "
         "--userProperties ${user_properties} --userType ${user_type}",
         8,
         false,
         {library("tv.twitch:twitch:5.16"),
          natives("tv.twitch:twitch-platform:5.16", "natives-windows-${arch}", allow_except("linux")),
          natives(
              "tv.twitch:twitch-external-platform:4.5", "natives-windows-${arch}", allow_only("windows"))},
         {"twitch-5.16.jar"},
         {"twitch-5.16.jar",
          "twitch-platform-5.16-natives-windows-64.jar",
          "twitch-external-platform-4.5-natives-windows-64.jar"}},
        {"1.12.2",
         "release",
         "--username ${auth_player_name} --version ${version_name} --gameDir ${game_directory} --assetsDir "
         "${assets_root} --assetIndex ${assets_index_name} --uuid ${auth_uuid} --accessToken "
         "${auth_access_token} "
         "--userType ${user_type} --versionType ${version_type}",
         8,
         false,
         {natives("org.lwjgl.lwjgl:lwjgl-platform:2.9.4", "natives-windows", allow_except("osx"), true),
          library("com.mojang:text2speech:1.10.3"),
          natives("com.mojang:text2speech:1.10.3", "natives-windows", {}, true),
          library("ca.weblite:java-objc-bridge:1.0.0", allow_only("osx"))},
         {"lwjgl-platform-2.9.4-natives-linux.jar",
          "text2speech-1.10.3.jar",
          "text2speech-1.10.3-natives-linux.jar"},
         {"lwjgl-platform-2.9.4-natives-windows.jar",
          "text2speech-1.10.3.jar",
          "text2speech-1.10.3-natives-windows.jar"}},
        {"1.17.1",
         "release",
         std::string{lists_of_1_13},
         16,
         false,
         {library("org.lwjgl:lwjgl:3.2.1", allow_only("osx")),
          library("org.lwjgl:lwjgl:3.2.2", allow_except("osx")),
          natives("org.lwjgl:lwjgl:3.2.2", "natives-windows", allow_except("osx"), true)},
         {"lwjgl-3.2.2.jar", "lwjgl-3.2.2-natives-linux.jar"},
         {"lwjgl-3.2.2.jar", "lwjgl-3.2.2-natives-windows.jar"}},
        {"1.21.1",
         "release",
         std::string{lists_of_1_21},
         21,
         false,
         {library("org.lwjgl:lwjgl:3.3.3"),
          library("org.lwjgl:lwjgl:3.3.3:natives-linux", allow_only("linux")),
          library("org.lwjgl:lwjgl:3.3.3:natives-macos-arm64", allow_only("osx")),
          library("org.lwjgl:lwjgl:3.3.3:natives-windows", allow_only("windows")),
          library("org.lwjgl:lwjgl:3.3.3:natives-windows-arm64", allow_only("windows")),
          library("io.netty:netty-transport-native-epoll:4.1.97.Final:linux-x86_64", allow_only("linux"))},
         {"lwjgl-3.3.3.jar",
          "lwjgl-3.3.3-natives-linux.jar",
          "netty-transport-native-epoll-4.1.97.Final-linux-x86_64.jar"},
         {"lwjgl-3.3.3.jar", "lwjgl-3.3.3-natives-windows.jar", "lwjgl-3.3.3-natives-windows-arm64.jar"}},
    };

    const Player player{"msa", "Alex", "UUID", "TOKEN", "XUID"};
    for (const auto& era : eras) {
        publish(era);
        auto game_files = new_game_files(platform::linux_system);
        // From the second row on, the stored manifest does not list the new id yet, so even this
        // shallow request has to fetch the manifest again.
        const auto version = game_files.get_version_info({.id = era.id}, UpdateDepth::Shallow, output.job());
        const auto game_dir = paths().data / "instances" / era.id;
        InstanceSettings settings{.game_dir = game_dir};
        settings.options.java = JavaInstallationKind::parse("adoptium");
        const auto instance = create_launchable_instance(game_files, version, settings, output.job());

        const auto jar = era.id + "_client.jar";
        // The match is exact in number and order, so a repeated JAR, a macOS one or a game JAR
        // anywhere but last fails it.
        EXPECT_THAT(file_names(instance.classpath, platform::linux_system),
                    ElementsAreArray(plus(era.linux_classpath, {jar})))
            << era.id;
        for (const auto& entry : entries(instance.classpath, platform::linux_system))
            EXPECT_TRUE(path_exists(to_path(entry))) << entry;
        // Extracted from the natives JARs of the classpath, and only from those.
        const auto native_jars = to_utf8(native_jars_dir(paths()));
        // The two sides must agree in both directions. 1.7.10 has no natives for Linux and 1.21.1
        // has them as plain libraries, so there lib.so must be missing and the classpath must name
        // nothing from the folder of native JARs.
        EXPECT_EQ(path_exists(natives_dir(paths(), era.id) / "lib.so"),
                  contains(instance.classpath, native_jars))
            << era.id;
        EXPECT_EQ(path_exists(game_dir / "resources/sounds/step.ogg"), era.maps_assets_to_resources)
            << era.id;

        const auto command = build_launch_command(instance, player, paths(), platform::linux_system, output);
        const auto line = join(command.arguments, " ");
        // The rows with a single line of arguments give no JVM list, yet the same "-cp" and main
        // class are expected of them.
        EXPECT_THAT(line, HasSubstr(fmt::format("-cp {} {}", instance.classpath, test::stand_in_game_class)))
            << era.id;
        // A placeholder left unfilled would reach the game as literal text; this covers those of
        // the lines and of the lists alike, from ${auth_session} to ${clientid}.
        EXPECT_THAT(line, Not(HasSubstr("${"))) << era.id;

        // No instance is made for Windows, so its files need not exist on disk and only their
        // names are compared.
        const auto windows_files =
            select_library_files(version.meta->libraries, paths(), platform::windows_system);
        // The ";" has to be the separator of windows_system, by which file_names takes the text
        // apart again.
        const auto windows_classpath =
            join(build_classpath(windows_files, {}, game_jar_path(paths(), era.id)), ";");
        EXPECT_THAT(file_names(windows_classpath, platform::windows_system),
                    ElementsAreArray(plus(era.windows_classpath, {jar})))
            << era.id;
    }
}

} // namespace
} // namespace zorv::game
