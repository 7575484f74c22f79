/*
 * Installs an instance's modpack: evaluates its package to an addon, gets the addon's file into
 * the store, and hands that to the plugin that offers the file's format. `install_modpack_package`
 * goes as far as the stored file, and `update_instance_modpack` does the rest. The lock file
 * records the modpack's path, its packages and its addons, from which the next update learns the
 * old file and what has to be deleted.
 */
#include "launcher/packages/modpack.h"

#include "base/error.h"
#include "base/files.h"
#include "launcher/addons/acquisition.h"
#include "launcher/instances/lockfile.h"
#include "launcher/packages/resolution.h"
#include "launcher/plugin_services/script_plugins.h"
#include "pkg/evaluation.h"
#include "pkg/registry.h"
#include "plugin/hooks.h"
#include "plugin/manager.h"

#include <algorithm>

namespace zorv::launcher {
namespace {

/// Unlike an ordinary package, a modpack never falls back to a release that the pattern does not allow: all
/// of the instance's content would change with it.
pkg::EvalData eval_modpack(const pkg::Package& package, const VersionPattern& pattern,
                           pkg::EvalParameters parameters, const PackageServices& services, const Job& job) {
    const auto releases =
        package.get_properties(job.stop)->content_versions.value_or(std::vector<std::string>{});
    // A pattern can be enforced only if it restricts something and the package lists its releases.
    // Without a list, the package is evaluated as it is.
    const bool is_pinned = !pattern.is_any() && !releases.empty();
    if (is_pinned)
        parameters.content_versions = pattern.matching_versions(releases);
    if (pattern.kind == VersionPattern::Kind::Prefer)
        parameters.preferred_content_versions = {pattern.version};

    auto data = pkg::eval_package(
        package, parameters, pkg::EvalPurpose::Modpack, LoadedScriptPlugins{services.plugins}, job.stop);
    const auto& allowed = parameters.content_versions;
    // Checked on the result, as narrowing the parameters does not by itself bind the evaluation.
    // With releases 1, 2 and 3 and a pattern that allows only 2, a result of 3 throws, while one
    // without a version passes. A pattern that matches no release throws in any case.
    if (is_pinned && (allowed.empty() ||
                      (data.content_version && std::ranges::count(allowed, *data.content_version) == 0)))
        throw Error{
            pkg::ResolutionError{pkg::ResolutionError::NoValidVersionsFound{package.request(), {pattern}}}
                .text()};
    return data;
}

fs::path acquire_modpack_file(const pkg::PackageAddon& addon, const AddonStore& store, const Job& job) {
    auto path = store.store_path(addon);
    // With neither a version nor a digest, the stored file may be that of any other release.
    const bool is_identified = addon.version || addon.hashes != pkg::AddonHashes{};
    // An identified file that is already in the store is used without another download.
    if (!is_identified || !path_exists(path))
        with_context("Failed to download modpack", [&] {
            acquire_addons({&addon, 1}, store, UpdateDepth::Full, job);
        });
    return path;
}

std::optional<ModpackDownload> download_for(const Instance& instance, const PkgRequest& modpack,
                                            const pkg::EvalConstants& constants,
                                            const PackageServices& services, const Job& job) {
    const ProcessScope process{job.output};
    job.output.show(TextKind::StartProcess, "Downloading modpack");
    auto download = with_context("Failed to download modpack", [&] {
        return install_modpack_package(
            modpack, base_eval_parameters(instance, constants), instance.id, services, job);
    });
    // Without a download the package had no addon to offer, which `install_modpack_package` has
    // already reported.
    if (download)
        job.output.show(TextKind::Success, "Modpack downloaded");
    return download;
}

// Gives the plugin the previous modpack's file to update from. There is none on a first
// installation, nor when the path is unchanged, since old and new are then the same file.
std::optional<std::string> replaced_file(const std::optional<LockfileModpack>& installed,
                                         const fs::path& new_file, LauncherOutput& output) {
    if (!installed || installed->path == to_utf8(new_file))
        return std::nullopt;
    // A missing old file only causes a warning. Its path is passed on all the same, so the plugin
    // may be given a path with nothing there.
    if (!path_exists(to_path(installed->path)))
        output.show(TextKind::Warning, "Old modpack not available. Update may not work properly");
    return installed->path;
}

std::vector<LockfileAddon> lockfile_addons(std::span<const plugin::ModpackAddon> addons) {
    std::vector<LockfileAddon> entries;
    for (const auto& addon : addons)
        entries.push_back({.from_modpack = true,
                           .file_name = addon.file_name,
                           .files = addon.target_paths,
                           .kind = addon.kind,
                           .hashes = addon.hashes});
    return entries;
}

} // namespace

// Takes the parameters by value because the evaluation narrows them to the releases that the
// pattern allows.
std::optional<ModpackDownload> install_modpack_package(const PkgRequest& modpack,
                                                       pkg::EvalParameters parameters,
                                                       const std::string& instance_id,
                                                       const PackageServices& services, const Job& job) {
    const auto package =
        with_context("Failed to get modpack package", [&] { return services.registry.get(modpack, job); });
    auto data = with_context("Failed to evaluate modpack", [&] {
        // An invalid document is reported as the evaluation reports it, and not as the look-ups below do.
        package->ensure_parsed(job.stop);
        const auto pattern = services.registry.get_declarative_request(modpack, job).content_version;
        return eval_modpack(*package, pattern, std::move(parameters), services, job);
    });
    // An evaluation without addons is no failure: the caller gets nothing and leaves the instance
    // as it is.
    if (data.addons.empty()) {
        job.output.show(TextKind::Simple, "No modpack addon was returned", MessageLevel::Debug);
        job.output.show(TextKind::Success, "Modpack installed");
        return std::nullopt;
    }

    const auto& addon = data.addons.front();
    // This check and the next come before the download, so an unsuitable package costs none. The
    // next one also makes the dereference of `modpack_format` below valid.
    if (addon.kind != AddonKind::Modpack)
        throw Error{"Modpack package did not have a modpack addon"};
    if (!addon.modpack_format)
        throw Error{"Modpack addon did not specify a format"};
    auto path = acquire_modpack_file(addon, {services.paths, instance_id, services.client, job.output}, job);
    const auto meta =
        with_context("Failed to get modpack metadata", [&] { return package->get_metadata(job.stop); });
    // `addon` refers into `data.addons`, so only the relations are moved out of `data` here.
    return ModpackDownload{.path = std::move(path),
                           .format = *addon.modpack_format,
                           .name = meta->name,
                           .icon = meta->icon,
                           .bundled = std::move(data.relations.bundled),
                           .inclusions = std::move(data.relations.inclusions)};
}

// The first format with the id counts if several plugins offer it. The result carries the plugin's
// id, by which the caller sends the installation to that plugin alone.
plugin::FromPlugin<plugin::ModpackFormat>
find_modpack_format(std::string_view id, const plugin::PluginManager& plugins, const Job& job) {
    for (auto& format :
         plugins.call(plugin::hooks::add_modpack_formats, job).flatten_all_results_with_ids(job))
        if (format.item.id == id)
            return format;
    fail("Modpack format {} is not supported. Try installing a plugin for it.", id);
}

void update_instance_modpack(const Instance& instance, const PkgRequest& modpack,
                             const pkg::EvalConstants& constants, const PackageServices& services,
                             const Job& job) {
    auto lockfile = InstanceLockfile::open(instance, services.paths);
    if (!instance.game_dir)
        return;
    // Held to the end of the function, because the removal of released files needs these folders.
    const HeldAddonFolders held{instance};
    job.output.show(TextKind::Header, "Updating modpack");
    const SectionScope section{job.output};
    const auto download = download_for(instance, modpack, constants, services, job);
    if (!download)
        return;

    // Only the evaluated addon names the format, so this look-up has to wait for the download.
    const auto format = find_modpack_format(download->format, services.plugins, job);
    const plugin::InstallModpackArg argument{
        .format = format.item.id,
        .path = to_utf8(download->path),
        .old_path = replaced_file(lockfile.contents().modpack, download->path, job.output),
        .target_path = to_utf8(*instance.game_dir),
        .minecraft_versions = constants.version_list,
    };
    auto handle = services.plugins.call_on(format.plugin_id, plugin::hooks::install_modpack, argument, job);
    // An empty handle means that the plugin offering the format did not take the call. Nothing has
    // been recorded yet, so the lock file still describes the previous modpack.
    if (!handle)
        throw Error{"Modpack install was not handled by plugin"};
    const auto result = with_context("Failed to install modpack", [&] { return handle->result(job); });

    // Runs twice, on a copy and then on the lock file itself. It must do the same both times, so
    // it may not move anything out of what it captures.
    const auto record = [&](InstanceLockfileContents& lock) {
        // The inclusions are parsed with the outcome of this line, so it has to come first.
        const auto brought = parse_package_ref_list(download->bundled, result.packages);
        lock.modpack = {result.name, argument.path, parse_package_ref_list(download->inclusions, brought)};
        return lock.replace_modpack_addons(lockfile_addons(result.addons));
    };
    // Deleted before the lock file forgets them, so that the next update tries again for any that resist.
    auto next = lockfile.contents();
    // `next` already shows the state after the update, while the lock file still lists the old
    // files.
    const auto released = record(next);
    std::vector<std::string> kept;
    // The failure is held back so that the files left behind are reported first. Thrown after
    // that, it ends the update before the lock file is edited.
    const auto failure = attempt([&] { remove_released_files(released, next, instance, held, kept); });
    if (!kept.empty())
        job.output.show(TextKind::Warning, kept_files_warning(kept, lockfile.path()));
    if (failure)
        throw *failure;
    with_context("Failed to write lockfile", [&] { lockfile.edit(record); });
}

} // namespace zorv::launcher
