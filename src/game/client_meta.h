#pragma once

#include "common/list_or_single.h"
#include "game/library.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zorv::game {

struct ConditionalArguments {
    std::vector<Rule> rules;
    DeserListOrSingle<std::string> value;
};

using ArgumentItem = std::variant<std::string, ConditionalArguments>;

struct NewArguments {
    std::vector<ArgumentItem> jvm;
    std::vector<ArgumentItem> game;
};

/// Versions before 1.13 have only the game's arguments, in one line.
using Arguments = std::variant<NewArguments, std::string>;

struct AssetIndexInfo {
    std::string url;
    std::optional<std::string> sha1;
    std::optional<std::uint64_t> size;
};

struct DownloadInfo {
    std::string url;
    std::optional<std::string> sha1;
    /// Tells a file cut short without reading it.
    std::optional<std::uint64_t> size;
};

struct Downloads {
    DownloadInfo client;
    std::optional<DownloadInfo> server;
};

struct JavaInfo {
    std::uint16_t major_version = 0;
};

struct ClientLogInfo {
    /// A JVM argument with "${path}" in it.
    std::string argument;
    DownloadInfo file;
};

struct LogInfo {
    ClientLogInfo client;
};

/// The document that says what a version consists of and how it is started.
struct ClientMeta {
    Arguments arguments;
    std::optional<AssetIndexInfo> asset_index;
    std::optional<std::string> assets;
    std::optional<Downloads> downloads;
    std::optional<JavaInfo> java_version;
    std::vector<Library> libraries;
    std::string main_class;
    std::optional<LogInfo> logging;

    /// The versions that name no Java are all from the time of Java 8.
    std::uint16_t java_major_version() const { return java_version ? java_version->major_version : 8; }
};

json::Form<ClientMeta> describe(json::Tag<ClientMeta>);

} // namespace zorv::game
