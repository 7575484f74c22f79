#include "support/game/stand_in_mojang.h"

#include "base/digest.h"
#include "base/files.h"
#include "support/base/archive_builder.h"
#include "support/game/stand_in_game.h"

#include <fmt/core.h>

#include <algorithm>

namespace zorv::test {
namespace {

using json::Array;
using json::Object;
using json::Value;

constexpr std::string_view old_arguments =
    "--username ${auth_player_name} --session ${auth_session} --version ${version_name} --gameDir "
    "${game_directory} --assetsDir ${game_assets} --userProperties ${user_properties}";

// An entry is a plain string or an object with rules, and the object's `value` is a single string,
// as for `--demo`, or a list, as for `--width`. Both forms are here so that a reader of the format
// meets each.
constexpr std::string_view new_arguments = R"({
  "game": [
    "--username", "${auth_player_name}", "--version", "${version_name}", "--gameDir", "${game_directory}",
    "--assetsDir", "${assets_root}", "--assetIndex", "${assets_index_name}", "--uuid", "${auth_uuid}",
    "--accessToken", "${auth_access_token}", "--xuid", "${auth_xuid}", "--userType", "${user_type}",
    {"rules": [{"action": "allow", "features": {"is_demo_user": true}}], "value": "--demo"},
    {"rules": [{"action": "allow", "features": {"has_custom_resolution": true}}],
     "value": ["--width", "${resolution_width}", "--height", "${resolution_height}"]},
    {"rules": [{"action": "allow", "features": {"has_quick_plays_support": true}}],
     "value": ["--quickPlayPath", "${quickPlayPath}"]},
    {"rules": [{"action": "allow", "features": {"is_quick_play_singleplayer": true}}],
     "value": ["--quickPlaySingleplayer", "${quickPlaySingleplayer}"]},
    {"rules": [{"action": "allow", "features": {"is_quick_play_multiplayer": true}}],
     "value": ["--quickPlayMultiplayer", "${quickPlayMultiplayer}"]},
    {"rules": [{"action": "allow", "features": {"is_quick_play_realms": true}}],
     "value": ["--quickPlayRealms", "${quickPlayRealms}"]}
  ],
  "jvm": [
    {"rules": [{"action": "allow", "os": {"name": "osx"}}], "value": ["-XstartOnFirstThread"]},
    {"rules": [{"action": "allow", "os": {"name": "windows"}}], "value": "-Dstandin.system=windows"},
    {"rules": [{"action": "allow", "os": {"arch": "x86"}}], "value": "-Xss1M"},
    "-Djava.library.path=${natives_directory}", "-Dminecraft.launcher.brand=${launcher_name}",
    "-cp", "${classpath}"
  ]
})";

std::string sha1_of(std::string_view contents) {
    return hex_digest(DigestKind::Sha1, contents);
}

} // namespace

// The two step sounds have the same contents, so they share one hash and one address: four names,
// three files. The keys of `fa.json` are out of order, so parsing it and writing it again with
// sorted keys would change its hash.
StandInMojang::Assets StandInMojang::usual_assets() {
    return {{"sounds/step.ogg", "tap"},
            {"sounds/step copy.ogg", "tap"},
            {"music/calm.ogg", std::string(40'000, 'm')},
            {"lang/fa.json", R"({"b": 1, "a": 2})"}};
}

StandInMojang::StandInMojang(StandInWeb& web) : web_{web} {
    // The launcher tells the eras apart by the two snapshots.
    const auto old_document = old_metadata();
    const auto new_document = new_metadata();
    // Order matters, as each new id goes to the front of the manifest: it ends as 9.1, 23w13a,
    // 13w48b, 0.9 Classic. A type other than "release" moves the latest snapshot, so that is first
    // 0.9 Classic, then 13w48b, and finally 23w13a.
    publish(old_version, old_document, "old_beta");
    publish("13w48b", old_document, "snapshot");
    publish("23w13a", new_document, "snapshot");
    publish(new_version, new_document);
}

Value StandInMojang::old_metadata() {
    auto metadata = common_metadata();
    metadata.set("minecraftArguments", old_arguments);
    metadata.set("libraries", Array{serve_library("logger"), serve_natives_library()});
    return metadata;
}

Value StandInMojang::new_metadata() {
    const Object logging{
        {"argument", "-Dlog4j.configurationFile=${path}"},
        {"file", serve_download("https://piston-data.mojang.com/logging.xml", "<Configuration/>")}};
    auto metadata = common_metadata();
    metadata.set("arguments", json::parse(new_arguments));
    metadata.set("javaVersion", Object{{"majorVersion", 21}});
    metadata.set("logging", Object{{"client", logging}});
    metadata.set("libraries",
                 Array{serve_library("logger"),
                       serve_library("asm"),
                       serve_library("glass", "windows"),
                       serve_library("penguin", "linux"),
                       serve_library("apple", "osx")});
    return metadata;
}

void StandInMojang::publish(std::string_view id, const Value& metadata, std::string type) {
    // The text is made once, for serving and for hashing. Hashing a second rendering would tie the
    // manifest to bytes that were not necessarily served.
    const auto text = json::to_text(metadata);
    web_.serve(metadata_url(id), text);

    auto& versions = manifest_.versions;
    auto entry = std::ranges::find(versions, id, &game::VersionEntry::id);
    // Only an id that is not yet listed moves the latest version and uses `type`. Publishing a
    // known id again keeps its place, type and address.
    if (entry == versions.end()) {
        (type == "release" ? manifest_.latest->release : manifest_.latest->snapshot) = id;
        // Inserting invalidates the old iterator, so `entry` takes the new one before the hash is
        // set through it.
        entry = versions.insert(versions.begin(), {std::string{id}, std::move(type), metadata_url(id)});
    }
    // Set for new and replaced entries alike, and before the manifest is written out, which must
    // carry the hash of the current metadata.
    entry->sha1 = sha1_of(text);
    web_.serve(manifest_url, json::to_text(manifest_));
}

Value StandInMojang::serve_assets(const Assets& assets, bool map_to_resources) {
    Object objects;
    for (const auto& [name, contents] : assets) {
        web_.serve(asset_url(contents), contents);
        // The index keeps one object per name, even where contents repeat. The size is in bytes.
        objects.push_back({name, Object{{"hash", sha1_of(contents)}, {"size", contents.size()}}});
    }
    // As the index of versions before 1.6 has it, ahead of the objects.
    Object document;
    if (map_to_resources)
        document.push_back({"map_to_resources", true});
    document.push_back({"objects", std::move(objects)});
    const auto index = json::to_text(Value{std::move(document)});
    // The index's address contains its own hash, so a different set of assets gets an address of
    // its own and leaves the index of another version alone.
    return serve_download(fmt::format("https://piston-meta.mojang.com/assets/{}.json", sha1_of(index)),
                          index);
}

Value StandInMojang::serve_artifact(std::string_view path, std::string contents) {
    auto artifact = serve_download(library_url(path), std::move(contents));
    artifact.set("path", path);
    return artifact;
}

std::string StandInMojang::metadata_url(std::string_view id) {
    return fmt::format("https://piston-meta.mojang.com/versions/{}.json", id);
}

std::string StandInMojang::asset_url(std::string_view contents) {
    // The precision `.2` cuts the hash to its first two characters for the folder: a hash that
    // starts with "ab12" is served under "ab/ab12...".
    return fmt::format("https://resources.download.minecraft.net/{0:.2}/{0}", sha1_of(contents));
}

std::string StandInMojang::library_url(std::string_view path) {
    return fmt::format("https://libraries.minecraft.net/{}", path);
}

std::string StandInMojang::game_jar_url() {
    return "https://piston-data.mojang.com/client.jar";
}

Value StandInMojang::serve_download(const std::string& url, std::string contents) {
    // Hash and size are taken before `contents` is moved into the web; after the move they would
    // describe an unspecified string.
    Object download{{"url", url}, {"sha1", sha1_of(contents)}, {"size", contents.size()}};
    web_.serve(url, std::move(contents));
    return download;
}

Value StandInMojang::serve_library(std::string_view name, std::string_view only_for) {
    // The path follows from the Maven name: "logger" gives the name "org.example:logger:1.0" and
    // the path "org/example/logger/1.0/logger-1.0.jar". The name inside the JAR gives each library
    // different contents, and so a different hash.
    const auto artifact = serve_artifact(fmt::format("org/example/{0}/1.0/{0}-1.0.jar", name),
                                         make_zip({{"name.txt", std::string{name}}}));
    Value library = Object{{"name", fmt::format("org.example:{}:1.0", name)},
                           {"downloads", Object{{"artifact", artifact}}}};
    // Without `only_for` there is no "rules" key at all, rather than an empty list. With
    // "windows", the one rule allows that system.
    if (!only_for.empty())
        library.set("rules", Array{Object{{"action", "allow"}, {"os", Object{{"name", only_for}}}}});
    return library;
}

Value StandInMojang::serve_natives_library() {
    const auto serve_jar = [&](std::string classifier, std::string file) {
        // Four cases for extraction: a library at the top, one of the same file name in a
        // subfolder, one under the excluded "META-INF/", and a file that is no library.
        const auto jar = make_zip({{file, "native code"},
                                   {"x64/" + file, "more native code"},
                                   {"META-INF/" + file, "excluded"},
                                   {"readme.txt", "no code"}});
        return json::Member{
            classifier,
            serve_artifact(fmt::format("org/example/sound/1.0/sound-1.0-{}.jar", classifier), jar)};
    };
    const Object classifiers{serve_jar("natives-windows-64", "sound.dll"),
                             serve_jar("natives-linux", "libsound.so")};
    // With 64 for `${arch}`, the Windows entry names "natives-windows-64", which is the classifier
    // served above. There is no entry for osx, and no plain "artifact" beside the classifiers.
    return Object{{"name", "org.example:sound:1.0"},
                  {"natives", Object{{"windows", "natives-windows-${arch}"}, {"linux", "natives-linux"}}},
                  {"extract", Object{{"exclude", Array{"META-INF/"}}}},
                  {"downloads", Object{{"classifiers", classifiers}}}};
}

// Runs for both eras, so they share the assets and the game JAR. Serving them twice puts the same
// bytes at the same addresses.
Value StandInMojang::common_metadata() {
    return Object{
        {"mainClass", stand_in_game_class},
        {"assetIndex", serve_assets(usual_assets())},
        {"downloads", Object{{"client", serve_download(game_jar_url(), read_file(stand_in_game_jar()))}}}};
}

} // namespace zorv::test
