/*
 * Prepares an instance for launching: Java and the game's files first, then the loader, which
 * plugins remove and install through hooks. `setup_instance` drives a `LoaderSetup` in a fixed
 * order: remove what is outdated, install, build the classpath, then call the plugins once more
 * with it. The lock file remembers which version and loader were set up last, and an outdated
 * loader is noticed by comparing with it. What the hooks return is merged into
 * `instance.modifications`, from which the classpath is built between the two hook calls.
 */
#include "launcher/lifecycle/setup.h"

#include "base/error.h"
#include "base/files.h"
#include "game/launchable_instance.h"
#include "launcher/instances/lockfile.h"
#include "launcher/plugin_services/hook_arguments.h"
#include "platform/open_folder.h"
#include "plugin/hooks.h"
#include "plugin/manager.h"

#include <algorithm>
#include <iterator>

namespace zorv::launcher {
namespace {

using plugin::OnInstanceSetupArg;
using plugin::OnInstanceSetupResult;
using SetupHook = plugin::Hook<OnInstanceSetupArg, OnInstanceSetupResult>;

// Merges one plugin's result into what came before. Lists grow in the order of the results, so
// `-Da=1` from one plugin and `-Db=2` from the next both reach the launch in that order. An
// exclusion stays once any plugin has asked for it, and a later main class replaces an earlier
// one.
void apply_setup_result(game::LaunchModifications& modifications, const OnInstanceSetupResult& result) {
    if (result.jar_path_override) {
        // The modifications are kept between the two hooks, so a path given at set-up also clashes
        // with one given after it.
        if (modifications.jar_path_override)
            throw Error{"Multiple plugins overwrote the JAR path"};
        modifications.jar_path_override = to_path(*result.jar_path_override);
    }
    if (result.main_class_override)
        modifications.main_class_override = result.main_class_override;
    std::ranges::copy(result.classpath_extension, std::back_inserter(modifications.classpath_extension));
    std::ranges::copy(result.jvm_args, std::back_inserter(modifications.jvm_args));
    std::ranges::copy(result.game_args, std::back_inserter(modifications.game_args));
    std::ranges::copy(result.wrappers, std::back_inserter(modifications.wrappers));
    modifications.exclude_game_jar |= result.exclude_game_jar;
    modifications.exclude_default_args |= result.exclude_default_args;
}

/// The plugins' part of one set-up, and its record in the lock file.
class LoaderSetup {
public:
    // Keeps references to the instance, the plugins and the job, which must outlive this object.
    // The lock file is opened here, so a failure to open it comes before any hook is called.
    LoaderSetup(Instance& instance, OnInstanceSetupArg argument, const UpdateServices& services,
                const Job& job)
        : instance_{instance},
          plugins_{services.plugins},
          job_{job},
          argument_{std::move(argument)},
          lockfile_{with_context("Failed to open instance lockfile",
                                 [&] { return InstanceLockfile::open(instance, services.paths); })} {
        // Taken from the record and not from the configuration, so that plugins can tell what is
        // installed from what is wanted.
        argument_.old_version = installed().minecraft_version;
        argument_.current_loader_version = installed().loader_version;
    }

    /// Takes the loader out if it, or the version that it was installed for, is no longer the wanted one.
    void remove_outdated_loader() {
        const auto& wanted_version = argument_.version_info.version;
        // Without a recorded version the wanted one stands in, so a missing record alone is no
        // version change. A record of 1.20.1 against a wanted 1.21 is one, and removes the loader
        // even if the loader stays the same.
        const auto old_version = installed().minecraft_version.value_or(wanted_version);
        const bool loader_changed = installed().loader != instance_.loader;
        if (!loader_changed && old_version == wanted_version)
            return;

        const ProcessScope process{job_.output};
        job_.output.show(TextKind::StartProcess,
                         loader_changed ? job_.output.text(msg::StartRemovingLoader)
                                        : job_.output.text(msg::StartUpdatingVersion,
                                                           ph::version1 = old_version,
                                                           ph::version2 = wanted_version));
        with_context("Failed to teardown instance", [&] { remove_client_jar(); });

        // The hook has to see the loader and version that are being removed. They go into a copy,
        // because `argument_` must keep the wanted ones for the installation.
        auto as_it_was = argument_;
        as_it_was.loader = installed().loader;
        as_it_was.version_info.version = old_version;
        with_context("Failed to call remove loader hook",
                     [&] { plugins_.call(plugin::hooks::remove_loader, as_it_was, job_).all_results(job_); });
        job_.output.show(TextKind::Success, msg::UpdateFinished);
        // The installation that follows must not be told that the removed loader is still there.
        argument_.current_loader_version.reset();
    }

    // Must come after `remove_outdated_loader`, which compares with the record that is replaced
    // here. As the record is made before the classpath is built, a failure there does not make the
    // new loader look outdated next time.
    void install_loader() {
        gather(plugin::hooks::on_instance_setup, "Failed to call instance setup hook");
        with_context("Failed to finish using lockfile", [&] { record(); });
    }

    // What this second hook returns still reaches `instance.modifications`, and so a later launch,
    // but not the classpath passed in here, which was built before.
    void finish(std::string classpath) {
        argument_.classpath = std::move(classpath);
        gather(plugin::hooks::after_instance_setup, "Failed to call after instance setup hook");
        with_context("Failed to save lockfile after instance setup", [&] { record(); });
    }

private:
    const InstanceLockfileContents& installed() const { return lockfile_.contents(); }

    // Does nothing without a game folder, or when `try_open` yields none.
    void remove_client_jar() const {
        if (instance_.game_dir)
            with_context("Failed to remove client.jar", [&] {
                if (const auto game = platform::OpenFolder::try_open(*instance_.game_dir))
                    game->remove_file("client.jar");
            });
    }

    // The results are gathered before the first is applied, so a failing plugin leaves the
    // modifications as they were. A clash over the JAR path can still throw halfway through.
    void gather(const SetupHook& hook, std::string_view failure) {
        const auto results =
            with_context(failure, [&] { return plugins_.call(hook, argument_, job_).all_results(job_); });
        for (const auto& result : results) {
            apply_setup_result(instance_.modifications, result);
            // The last result that names a version counts, across both hooks; one that names none
            // changes nothing.
            if (result.loader_version)
                new_loader_version_ = result.loader_version;
        }
    }

    void record() {
        const auto change = [&](InstanceLockfileContents& contents) {
            contents.minecraft_version = argument_.version_info.version;
            contents.loader = instance_.loader;
            if (new_loader_version_)
                contents.loader_version = new_loader_version_;
        };
        // Most launches change nothing, and should not wait for the disk.
        auto changed = installed();
        // The change is tried on a copy first. With the same version and loader, and no new loader
        // version, the copy stays equal and the file is not written.
        change(changed);
        if (changed != installed())
            lockfile_.edit(change);
    }

    Instance& instance_;
    const plugin::PluginManager& plugins_;
    const Job& job_;
    OnInstanceSetupArg argument_;
    InstanceLockfile lockfile_;
    std::optional<std::string> new_loader_version_;
};

} // namespace

void setup_instance(Instance& instance, const game::LoadedVersion& version, const UpdateServices& services,
                    bool will_update_packages, const Job& job) {
    auto& game_files = services.game_files;
    instance.ensure_game_dir();
    // Results are appended, so a second set-up of the same instance would otherwise double its
    // arguments and take its own earlier JAR path for another plugin's.
    instance.modifications = {};
    const auto java = game_files.get_java_installation(
        instance.launch.java, version.meta->java_major_version(), version.depth, job);
    // Checked with empty modifications, as no plugin has been asked yet, so that a failure comes
    // before the loader is touched.
    if (instance.game_dir)
        with_context("Failed to create core instance", [&] {
            game::check_launchable(game_files, version, {*instance.game_dir, instance.launch, {}}, job);
        });

    auto argument = hook_argument_for<OnInstanceSetupArg>(instance, version);
    argument.loader = instance.loader;
    argument.desired_loader_version = instance.loader_version.value_or(VersionPattern{});
    argument.internal_dir = to_utf8(game_files.paths().internal);
    argument.update_depth = version.depth;
    argument.will_update_packages = will_update_packages;
    argument.jvm_path = to_utf8(game::java_executable_path(java.path, game_files.system()));
    argument.game_jar_path = to_utf8(game_files.get_game_jar(version, job));

    LoaderSetup setup{instance, std::move(argument), services, job};
    setup.remove_outdated_loader();
    setup.install_loader();
    // There is no launch to build without a game folder, so the second hook is not called.
    // `launch_instance` has a plugin start such an instance.
    if (!instance.game_dir)
        return;
    // Built only for its classpath, once the installation has added its modifications;
    // `launch_instance` builds another for the actual start.
    auto launchable = with_context("Failed to create core instance", [&] {
        return game::create_launchable_instance(
            game_files, version, {*instance.game_dir, instance.launch, instance.modifications}, job);
    });
    setup.finish(std::move(launchable.classpath));
}

} // namespace zorv::launcher
