#pragma once

#include "base/json/value.h"
#include "game/version_manifest.h"
#include "support/net/stand_in_web.h"

#include <map>
#include <string>
#include <string_view>

namespace zorv::test {

/// Mojang's services on the stand-in web, with made-up versions whose JAR is the stand-in game.
class StandInMojang {
public:
    /// As in 2013: one line of arguments, natives by classifier, virtual assets, no Java version (so 8), no
    /// server, and a space in its id.
    static constexpr std::string_view old_version = "0.9 Classic";
    /// As today, and the latest release: argument lists with rules, Quick Play, logging, Java 21.
    static constexpr std::string_view new_version = "9.1";

    static constexpr std::string_view manifest_url =
        "https://piston-meta.mojang.com/mc/game/version_manifest_v2.json";

    /// Contents by name.
    using Assets = std::map<std::string, std::string>;
    /// Those of both versions.
    static Assets usual_assets();

    explicit StandInMojang(StandInWeb& web);

    /// Metadata to publish, changed or not. All the files that it names are served.
    json::Value old_metadata();
    json::Value new_metadata();

    /// Adds a version as the newest, or replaces the metadata of the one with this id.
    void publish(std::string_view id, const json::Value& metadata, std::string type = "release");

    /// Serves the assets and their index; gives the value for "assetIndex". An index that maps to resources
    /// is that of versions before 1.6.
    json::Value serve_assets(const Assets& assets, bool map_to_resources = false);
    /// Serves a library's JAR; gives the value for "artifact" or a classifier.
    json::Value serve_artifact(std::string_view path, std::string contents);

    static std::string metadata_url(std::string_view id);
    static std::string asset_url(std::string_view contents);
    static std::string library_url(std::string_view path);
    static std::string game_jar_url();

private:
    json::Value serve_download(const std::string& url, std::string contents);
    json::Value serve_library(std::string_view name, std::string_view only_for = {});
    json::Value serve_natives_library();
    json::Value common_metadata();

    StandInWeb& web_;
    game::VersionManifest manifest_{.latest = game::LatestVersions{}};
};

} // namespace zorv::test
