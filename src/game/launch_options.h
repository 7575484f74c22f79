#pragma once

#include "base/json/form.h"
#include "game/java/kind.h"
#include "game/memory_num.h"
#include "game/quick_play.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zorv::game {

/// A program that the game is started through.
struct WrapperCommand {
    std::string cmd;
    std::vector<std::string> args;

    bool operator==(const WrapperCommand&) const = default;
};
json::Form<WrapperCommand> describe(json::Tag<WrapperCommand>);

struct WindowResolution {
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    bool operator==(const WindowResolution&) const = default;
};
json::Form<WindowResolution> describe(json::Tag<WindowResolution>);

/// How the player wants an instance started.
struct LaunchOptions {
    std::vector<std::string> jvm_args;
    std::vector<std::string> game_args;
    std::optional<MemoryNum> min_memory;
    std::optional<MemoryNum> max_memory;
    JavaInstallationKind java;
    std::map<std::string, std::string> env;
    std::optional<WrapperCommand> wrapper;
    QuickPlay quick_play;
    std::optional<WindowResolution> resolution;
    bool use_log4j_config = false;
};

/// What an instance's set-up adds to its launch; this is how mod loaders get in.
struct LaunchModifications {
    std::vector<std::string> classpath_extension;
    std::vector<std::string> jvm_args;
    std::vector<std::string> game_args;
    std::vector<WrapperCommand> wrappers;
    std::optional<std::string> main_class_override;
    std::optional<std::filesystem::path> jar_path_override;
    bool exclude_game_jar = false;
    bool exclude_default_args = false;
};

} // namespace zorv::game
