#include "app/ops/versions.h"

#include "app/context.h"
#include "app/game_folder.h"
#include "base/text.h"
#include "launcher/instances/lockfile.h"

#include <algorithm>
#include <span>

namespace zorv::app {
namespace {

/// "1.20.1_client.jar" gives "1.20.1".
std::optional<std::string> version_id_from_jar_name(std::string_view name) {
    if (!name.ends_with(".jar") || !is_valid_utf8(name))
        return std::nullopt;
    const auto pieces = split(without_suffix(name, ".jar"), "_");
    const auto side =
        std::ranges::find_if(pieces, [](auto piece) { return piece == "client" || piece == "server"; });
    if (side == pieces.begin() || side == pieces.end())
        return std::nullopt;
    return join(std::span{pieces.begin(), side}, "_");
}

std::multimap<std::string, fs::path> stored_jars(const Paths& paths) {
    std::multimap<std::string, fs::path> jars;
    for (const auto& entry : fs::directory_iterator{paths.jars})
        if (auto id = version_id_from_jar_name(to_utf8(entry.path().filename())))
            jars.emplace(*std::move(id), entry.path());
    return jars;
}

bool is_usable_jar(const fs::path& jar) {
    std::error_code failure;
    return fs::file_size(jar, failure) > 0 && !failure;
}

/// A loader variant, such as 1.20.1-fabric, is installed once a launch of the instance that playing it makes
/// has set its loader up: only then has a plugin fetched the loader's files and named their version. Only
/// the lock file of an instance named as a variant of an installed version is read, and one that cannot be
/// read marks that variant alone as needing repair: playing it says why.
void add_installed_loader_variants(std::map<std::string, VersionStatus>& statuses, Context& context) {
    for (const auto& entry : context.load_config().instances) {
        // Not a structured binding, which a lambda cannot capture under every compiler.
        const auto& id = entry.first;
        const auto& instance = entry.second;
        const auto suffix = fmt::format("-{}", instance.loader.id());
        const auto base = without_suffix(id, suffix);
        if (instance.loader == Loader::Vanilla || base.size() == id.size() ||
            !statuses.contains(std::string{base}))
            continue;
        const auto failure = attempt([&] {
            const auto installed = launcher::InstanceLockfile::open(instance, context.paths).contents();
            if (installed.minecraft_version == base && installed.loader == instance.loader &&
                installed.loader_version)
                statuses[id] = VersionStatus::Installed;
        });
        if (failure) {
            log_dropped_failure("a variant whose lock file cannot be read needs repair", *failure);
            statuses[id] = VersionStatus::NeedsRepair;
        }
    }
}

std::optional<std::string> canonicalize(const CanonicalizeVersion& query, Context& context) {
    const auto note = [&](const std::string& text) {
        context.back.logger.log(TextKind::Simple, "Canonicalize: " + text, MessageLevel::Debug);
    };
    if (query.instance_id) {
        const auto config = context.load_config();
        const auto found = config.instances.find(*query.instance_id);
        if (found == config.instances.end()) {
            note("Instance does not exist");
            return std::nullopt;
        }
        const auto lockfile = launcher::InstanceLockfile::open(found->second, context.paths);
        if (const auto& installed = lockfile.contents().minecraft_version)
            return installed;
    }
    auto latest = context.version_manifest().manifest.resolve(query.version);
    if (!latest)
        note("No latest versions available");
    return latest;
}

} // namespace

std::vector<std::string> FetchMinecraftVersions::run(Context& context) const {
    std::vector<std::string> ids;
    for (const auto& version : context.version_manifest().manifest.versions)
        if (include_snapshots || version.is_release())
            ids.push_back(version.id);
    std::ranges::reverse(ids);
    return ids;
}

std::optional<std::string> CanonicalizeVersion::run(Context& context) const {
    if (version.kind == game::MinecraftVersion::Kind::Version)
        return version.id;
    std::optional<std::string> id;
    ignore_failure("a version that cannot be resolved is shown as the player wrote it",
                   [&] { id = canonicalize(*this, context); });
    return id;
}

std::vector<VersionCatalogEntry> FetchVersionCatalog::run(Context& context) const {
    std::vector<VersionCatalogEntry> listed;
    for (const auto& version : context.version_manifest().manifest.versions) {
        listed.push_back({.name = version.id, .version_type = version.type});
        for (const auto loader : catalog_loaders)
            listed.push_back(
                {fmt::format("{}-{}", version.id, loader), version.id, std::string{loader}, version.type});
    }

    std::vector<VersionCatalogEntry> catalog;
    for (const auto& version : game_folder_versions(context.back, context.output))
        if (std::ranges::find(listed, version.name, &VersionCatalogEntry::name) == listed.end())
            catalog.push_back({version.name, version.inherits_from, version.loader, "release", true});
    std::ranges::move(listed, std::back_inserter(catalog));
    return catalog;
}

std::map<std::string, VersionStatus> FetchVersionStatuses::run(Context& context) const {
    std::map<std::string, VersionStatus> statuses;
    // Without a readable store, every version is simply not installed yet.
    ignore_failure("without a readable store, every version is simply not installed yet", [&] {
        for (const auto& [id, jar] : stored_jars(context.paths))
            if (is_usable_jar(jar))
                statuses[id] = VersionStatus::Installed;
    });

    ignore_failure("without the configuration, no variant is shown as installed, and playing one says why",
                   [&] { add_installed_loader_variants(statuses, context); });

    const auto local = game_folder_versions(context.back, context.output);
    for (const auto& version : local)
        if (is_usable_jar(version.jar_path))
            statuses[version.name] = VersionStatus::Installed;
    for (const auto& version : local)
        if (version.inherits_from && statuses.contains(*version.inherits_from))
            statuses[version.name] = VersionStatus::Installed;
    for (const auto& version : local)
        statuses.try_emplace(version.name, VersionStatus::NeedsRepair);
    return statuses;
}

std::vector<std::string> FetchInstalledVersions::run(Context& context) const {
    std::vector<std::string> ids;
    for (const auto& [id, jar] : stored_jars(context.paths))
        if (ids.empty() || ids.back() != id)
            ids.push_back(id);
    return ids;
}

std::optional<std::uint16_t> FetchRequiredJava::run(Context& context) const {
    NoOpOutput silence;
    const auto latest = context.setup_game_files().get_version_info(
        {game::MinecraftVersion::Kind::Latest}, UpdateDepth::Shallow, {silence, silence, context.job.stop});
    const auto& java = latest.meta->java_version;
    return java ? std::optional{java->major_version} : std::nullopt;
}

} // namespace zorv::app
