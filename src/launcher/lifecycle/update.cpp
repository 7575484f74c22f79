/*
 * Updates an instance in three steps: the game and its loader, then the modpack and the packages,
 * then a hook that tells plugins about it. The version loaded in the first step is handed to the
 * other two, so that they work with the same version and depth. Whether the instance has been
 * created before decides how thorough the update is. That it has been is recorded only at the end,
 * so a first update that fails midway is run as a first one again.
 */
#include "launcher/lifecycle/update.h"

#include "base/error.h"
#include "launcher/instances/data_lock.h"
#include "launcher/lifecycle/setup.h"
#include "launcher/packages/modpack.h"
#include "launcher/packages/package_installation.h"
#include "launcher/plugin_services/hook_arguments.h"
#include "pkg/registry.h"
#include "plugin/hooks.h"
#include "plugin/manager.h"

#include <algorithm>
#include <random>

namespace zorv::launcher {
namespace {

/// Names a few packages, others each time, whose authors can be supported.
void suggest_support(std::vector<PkgRequest> installed, pkg::PkgRegistry& registry, const Job& job) {
    // Shuffling the list and taking its front draws up to five entries. With three installed,
    // `std::min` gives 3, since `first` must not reach past the end. Packages without a support
    // link are skipped and not replaced, so fewer may be shown.
    constexpr std::size_t draws = 5;
    std::ranges::shuffle(installed, std::mt19937{std::random_device{}()});

    std::vector<MessageContents> items;
    for (const auto& request : std::span{installed}.first(std::min(draws, installed.size()))) {
        const auto metadata = registry.get(request, job)->get_metadata(job.stop);
        if (metadata && metadata->support_link)
            items.push_back(MessageContents::list_item(MessageContents::package(
                request, MessageContents::text(TextKind::Hyperlink, *metadata->support_link))));
    }
    // The items are collected first so that the header does not appear without any.
    if (!items.empty())
        job.output.show(TextKind::Header, msg::PackageSupportHeader);
    for (auto& item : items)
        job.output.display_important(std::move(item));
}

// With the set-up stage off this only loads the version, and `instance.modifications` stay as they
// are.
game::LoadedVersion update_game(Instance& instance, const UpdateServices& services,
                                game::UpdateManager updates, UpdateStages stages, const Job& job) {
    const SectionScope section{job.output};
    job.output.show(TextKind::Header, msg::StartUpdatingInstance, ph::inst = instance.id);
    auto version = with_context("Failed to set up core version", [&] {
        return services.game_files.get_version_info(instance.version, updates, job);
    });
    if (stages.setup)
        with_context("Failed to create instance",
                     [&] { setup_instance(instance, version, services, stages.packages, job); });
    return version;
}

void update_content(const Instance& instance, const game::LoadedVersion& version,
                    const UpdateServices& services, UpdateStages stages, const Job& job) {
    // Shared by both stages, so that the modpack and the packages are evaluated for the same
    // version, loader and language.
    const pkg::EvalConstants constants{
        version.id, version.versions->list, instance.loader, services.language};
    const PackageServices package_services{
        services.packages, services.plugins, services.paths, services.client, services.package_prompts};

    if (stages.modpack && instance.config.modpack)
        with_context("Failed to update modpack", [&] {
            update_instance_modpack(
                instance, PkgRequest::parse(*instance.config.modpack), constants, package_services, job);
        });
    if (stages.packages) {
        const SectionScope section{job.output};
        job.output.show(TextKind::Header, msg::StartUpdatingPackages);
        // An update that checks what is present does not take the lock file's word for it either.
        const auto depth =
            version.verifies_present ? std::max(version.depth, UpdateDepth::Full) : version.depth;
        // The list of installed packages is needed only for the suggestions, which take it over
        // and shuffle it.
        auto installed = install_instance_packages(instance, constants, package_services, depth, job);
        // Suggestions are a courtesy: the packages are installed either way.
        warn_on_failure(job.output, "Failed to suggest support packages", [&] {
            suggest_support(std::move(installed), services.packages, job);
        });
    }
}

// Called even when the packages stage was left out, so the call alone does not mean that something
// was installed. A failure here fails the update, and keeps a new instance from being recorded as
// created.
void announce_packages(const Instance& instance, const game::LoadedVersion& version,
                       const UpdateServices& services, const Job& job) {
    auto argument = hook_argument_for<plugin::AfterPackagesInstalledArg>(instance, version);
    argument.loader = instance.loader;
    argument.internal_dir = to_utf8(services.game_files.paths().internal);
    argument.update_depth = version.depth;
    services.plugins.call(plugin::hooks::after_packages_installed, argument, job).all_results(job);
}

} // namespace

void update_instance(Instance& instance, const UpdateServices& services, UpdateDepth depth,
                     UpdateStages stages, const Job& job) {
    const bool is_created = is_instance_created(instance.id, services.paths, job.output);
    // The first update checks the files that are there, and installs everything, but at the depth asked for,
    // so that it still keeps what need not be fetched again, such as a Java runtime.
    const game::UpdateManager updates{depth, !is_created || depth != UpdateDepth::Shallow};
    // Settled before the set-up, whose hooks are told through `stages.packages` whether packages
    // will follow. A created instance at shallow depth keeps the caller's choice about packages
    // and skips the modpack; any other update installs the packages. With default stages, a first
    // launch therefore installs the modpack too, and the launches after it leave it alone.
    if (depth == UpdateDepth::Shallow && is_created)
        stages.modpack = false;
    else
        stages.packages = true;

    const auto version = update_game(instance, services, updates, stages, job);
    update_content(instance, version, services, stages, job);
    announce_packages(instance, version, services, job);

    // Should this fail, the next update merely checks the present files again.
    if (stages.setup && !is_created)
        ignore_failure("the record only tells plugins what was created, and the instance is there either way",
                       [&] { record_instance_created(instance.id, services.paths, job.output); });
}

} // namespace zorv::launcher
