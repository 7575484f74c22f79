/*
 * Turns the written settings of an instance into an `Instance` ready for use: inheritance is
 * resolved first, the required settings are checked, and the launch options, packages and game
 * folder are derived from the merged result. Contradictory memory bounds stop this, but an
 * unreadable amount does not: it sets no bound and is reported later, by the warnings given at
 * launch. Both places read the setting through the same helper, so they agree on which amounts
 * were meant.
 */
#include "launcher/instances/instance.h"

#include "base/error.h"
#include "base/files.h"
#include "base/overloaded.h"
#include "config/ids.h"
#include "config/inheritance.h"

namespace zorv::launcher {
namespace {

// Brings the three ways of writing the memory setting into one shape. A single \"4G\" becomes both
// minimum and maximum.
config::MemoryBounds bounds_of(const config::LaunchMemory& memory) {
    return std::visit(Overloaded{
                          [](std::monostate) { return config::MemoryBounds{}; },
                          [](const std::string& both) {
                              return config::MemoryBounds{both, both};
                          },
                          [](const config::MemoryBounds& bounds) { return bounds; },
                      },
                      memory);
}

game::LaunchOptions launch_options(const config::InstanceConfig& settings) {
    const auto& launch = settings.launch;
    const auto bounds = bounds_of(launch.memory);
    const auto min_memory = game::MemoryNum::parse(bounds.min);
    const auto max_memory = game::MemoryNum::parse(bounds.max);
    // Compared only when both amounts could be read: \"4G\" to \"2G\" is refused, while \"4G\" to
    // \"lots\" passes and leaves the maximum open. Equal amounts are allowed, which a single
    // amount for both needs.
    if (min_memory && max_memory && min_memory->bytes() > max_memory->bytes())
        throw Error{"Minimum memory must be less than or equal to maximum memory"};

    return {.jvm_args = config::split_args(launch.args.jvm),
            .game_args = config::split_args(launch.args.game),
            .min_memory = min_memory,
            .max_memory = max_memory,
            .java =
                launch.java ? game::JavaInstallationKind::parse(*launch.java) : game::JavaInstallationKind{},
            .env = launch.env,
            .wrapper = launch.wrapper,
            .quick_play = launch.quick_play,
            .resolution = settings.window.resolution,
            .use_log4j_config = launch.use_log4j_config};
}

// A package's own stability comes first, then the instance's, then `Latest`. With the instance
// unset, a package without one therefore gets `Latest`.
std::vector<pkg::PackageConfig> wanted_packages(const config::InstanceConfig& settings) {
    const auto default_stability = settings.package_stability.value_or(PackageStability::Latest);
    std::vector<pkg::PackageConfig> packages;
    for (const auto& entry : settings.packages)
        packages.push_back({.req = entry.get_request(),
                            .features = entry.features,
                            .worlds = entry.worlds,
                            .use_default_features = entry.use_default_features,
                            .optional = entry.optional,
                            .permissions = entry.permissions,
                            .stability = entry.stability.value_or(default_stability)});
    return packages;
}

} // namespace

Instance Instance::from_config(std::string id, config::InstanceConfig own,
                               const config::TemplateConfigs& templates, const fs::path& data_folder,
                               const config::TemplateConfig& base_template) {
    // Comes before the id is used to work out the game folder.
    config::check_stored_instance_id(id);
    // The checks below look at the merged settings, because the type or version may come from a
    // template instead of the instance itself. This must also run before `own` is moved into
    // `original_config`.
    auto settings = config::resolve_instance(own, templates, base_template);
    if (!settings.type)
        throw Error{"Instance type was not specified"};
    if (settings.type == Side::Server)
        throw Error{"Server instances are not supported by Zorv Launcher"};
    if (!settings.version)
        throw Error{"Instance is missing a Minecraft version"};

    // Without a loader, the instance is treated as plain `vanilla`.
    auto requirement = config::parse_loader_requirement(settings.loader.value_or("vanilla"));
    // Whatever can fail is done first: when an aggregate's initialisation throws halfway, GCC 12 may run a
    // destructor on a member that holds no object, as the memory check of a bad setting did.
    auto launch = launch_options(settings);
    auto packages = wanted_packages(settings);
    auto game_dir = config::game_dir_of(settings, data_folder, id);
    Instance instance{.original_config = std::move(own),
                      .version = *settings.version,
                      .loader = std::move(requirement.loader),
                      .loader_version = std::move(requirement.version),
                      .launch = std::move(launch),
                      .packages = std::move(packages),
                      .game_dir = std::move(game_dir)};
    // Moved last, since the launch options, packages, version and game folder above were all read
    // from `settings`, and the folder from `id` as well.
    instance.id = std::move(id);
    instance.config = std::move(settings);
    return instance;
}

void Instance::ensure_game_dir() const {
    if (game_dir)
        create_folders(*game_dir);
}

void Instance::warn_of_settings_without_effect(LauncherOutput& output) const {
    // `from_config` leaves this flag true, so the warning depends on it having been cleared after
    // the instance was built.
    if (!loader_is_supported)
        output.show(TextKind::Warning, msg::ModificationNotSupported, ph::mod = loader.id());

    // The texts are read again from the settings because `launch` keeps just the parsed bounds,
    // where an amount that was never set looks the same as one that could not be read.
    const auto& memory = config.launch.memory;
    const auto bounds = bounds_of(memory);
    const bool is_one_for_both = std::holds_alternative<std::string>(memory);
    for (const auto& [amount, key] : {std::pair{bounds.min, "min"}, std::pair{bounds.max, "max"}}) {
        // An empty amount means that none was set, which deserves no warning.
        if (amount.empty() || game::MemoryNum::parse(amount))
            continue;
        // The key shown follows the way the setting was written: a bad single amount is reported
        // under `launch.memory`, a bad maximum of a pair under `launch.memory.max`.
        output.show(
            TextKind::Warning,
            fmt::format("The memory amount '{}' in `launch.memory{}` of instance '{}' cannot be read: "
                        "write a whole number with K, M or G at its end, such as \"4096M\" or \"4G\". "
                        "Until then it sets no bound",
                        amount,
                        is_one_for_both ? "" : fmt::format(".{}", key),
                        id));
        // A single amount stands in both bounds, so going on would show the same warning twice.
        if (is_one_for_both)
            break;
    }
}

} // namespace zorv::launcher
