/*
 * Brings an instance's files and lock file to the set of packages that resolution settles on. One
 * Installation object carries a run: it reads the lock file, resolves, checks the result, asks the
 * player, acquires the addons into the store, runs the packages' commands, links the files and,
 * last, deletes what is no longer used. The checks and the question come before anything is
 * acquired or linked, so a refusal there leaves nothing half done. Linking and deleting share the
 * lock file, the held folders and the journal, and work only in that order.
 */
#include "launcher/packages/package_installation.h"

#include "base/error.h"
#include "base/lists.h"
#include "base/text.h"
#include "launcher/addons/acquisition.h"
#include "launcher/addons/linker.h"
#include "launcher/instances/addon_folders.h"
#include "launcher/packages/changes.h"
#include "launcher/packages/commands.h"
#include "launcher/packages/resolution.h"
#include "pkg/registry.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>

namespace zorv::launcher {
namespace {

using Packages = std::span<const ResolvedPackage>;

// Shared by the command step and the linking step of a package, so that both report a failure in
// the same words.
constexpr std::string_view failed_to_install = "Failed to install package on instance";

// Ties a flag to the message shown for it and to how grave that message looks. The text is a
// pointer to a message with static storage, which lets the table be constexpr.
struct FlagWarning {
    pkg::PackageFlag flag;
    TextKind kind;
    const OutputMessage<"pkg">* text;
};

// A package with several of these flags gets one message for each, in this order.
// show_flags_and_notices passes over a flag that has no row here.
constexpr FlagWarning flag_warnings[] = {
    {pkg::PackageFlag::OutOfDate, TextKind::Warning, &msg::PackageOutOfDate},
    {pkg::PackageFlag::Deprecated, TextKind::Warning, &msg::PackageDeprecated},
    {pkg::PackageFlag::Insecure, TextKind::Error, &msg::PackageInsecure},
    {pkg::PackageFlag::Malicious, TextKind::Error, &msg::PackageMalicious},
};

// Serves a single run. It borrows the instance, constants, services and job by reference and must
// not outlive them, and kept_ only grows.
class Installation {
public:
    // held_ is built here, before run can make the game folder or link anything; its picture of
    // the folders as they stood depends on that.
    Installation(const Instance& instance, const pkg::EvalConstants& constants,
                 const PackageServices& services, const Job& job)
        : instance_{instance},
          constants_{constants},
          services_{services},
          job_{job},
          lockfile_{InstanceLockfile::open(instance, services.paths)},
          held_{instance},
          store_{services.paths, instance.id, services.client, job.output} {}

    // The returned list holds every resolved package, those for the other side included, so it can
    // be longer than the number in the closing message.
    std::vector<PkgRequest> run(UpdateDepth depth) {
        // What was installed for another game version or loader is no guide to what fits now.
        const auto& locked = lockfile_.contents();
        // A lock file without packages is recorded with no target, which never equals target().
        // The has_packages test keeps such an instance from counting as changed on each shallow
        // run.
        const bool keeps_installed =
            depth == UpdateDepth::Shallow && (locked.packages_target == target() || !has_packages(locked));
        // A pending journal means that an earlier run did not finish its deletions, so the run
        // goes on even though the configuration is the same.
        if (keeps_installed && locked.configured_packages == configured_requests() &&
            !AddonJournal::is_pending(lockfile_.path()))
            return {};

        check_datapack_folders(instance_);
        // Kept dependencies go in as requests of their own. Without them resolution starts from
        // the configured packages alone and chooses the dependencies anew.
        const auto wanted =
            keeps_installed ? configured_and_kept_packages(instance_, locked) : instance_.packages;
        const auto packages =
            resolve_instance_packages(wanted, instance_, locked, constants_, services_, job_);
        // Both checks stand before the question, so the player is not asked to confirm a set that
        // cannot be installed.
        refuse_modpacks(packages);
        check_that_no_two_write_one_file(packages);
        for (const auto& package : packages)
            if (package.evaluation.for_other_side)
                job_.output.show(
                    TextKind::Warning, msg::PackageForServersOnly, ph::pkg = package.request.text());
        // `locked` refers to the live contents of the lock file, so the changes must be listed
        // before install edits it.
        confirm(list_package_changes(packages, locked));
        // Made only once the player has agreed. held_ was built when this folder may not have
        // existed, so it is told of it before the linker relies on it.
        instance_.ensure_game_dir();
        held_.hold_made_game_folder(instance_);
        // All addons are acquired before the first command runs or the first file is linked, so a
        // failure here ends the run with the lock file unedited.
        acquire(packages, depth);
        install(packages);

        std::vector<PkgRequest> installed;
        std::ranges::transform(packages, std::back_inserter(installed), &ResolvedPackage::request);
        return installed;
    }

private:
    /// A modpack makes an instance, and is no file among its packages.
    static void refuse_modpacks(Packages packages) {
        for (const auto& package : packages)
            for (const auto& addon : package.evaluation.addons)
                if (addon.kind == AddonKind::Modpack)
                    fail("Package {} is a modpack, which is not installed among an instance's packages: make "
                         "it "
                         "the instance's modpack, or install it through a plugin that installs modpacks",
                         package.request.text());
    }

    // Either list is enough: configured requests count even when no package is recorded as
    // installed.
    static bool has_packages(const InstanceLockfileContents& lock) {
        return !lock.packages.empty() || !lock.configured_packages.empty();
    }

    PackagesTarget target() const { return {constants_.version, constants_.loader}; }

    // run compares these texts with the ones that link_and_record stored, so both must be made
    // here. Being a set, it ignores the order of the configuration and repeated entries.
    std::set<std::string> configured_requests() const {
        std::set<std::string> texts;
        for (const auto& package : instance_.packages)
            texts.insert(package.req.text());
        return texts;
    }

    // Works on its own copy, because flags and requests are filled in for display only. With no
    // changes nobody is asked and the run goes on; a no is thrown as an error, which ends the run.
    void confirm(std::vector<PackageChange> changes) const {
        for (auto& change : changes) {
            // An entry with a count goes to the prompt as it came, without a lookup in the
            // registry.
            if (change.count != 0)
                continue;
            // The flags are fetched with the request as it came, before the declarative one
            // replaces it below. A package that is being removed needs no warning.
            if (change.kind != PackageChange::Kind::Removed)
                ignore_failure("a package whose flags cannot be had is listed without them",
                               [&] { change.flags = services_.registry.get(change.request, job_)->flags(); });
            change.request = services_.registry.get_declarative_request(change.request, job_);
        }
        if (!changes.empty() && !services_.prompts.confirm_package_changes(changes, instance_.id, job_.stop))
            throw Error{"Package update aborted"};
    }

    // Shows the remarks on each package while gathering its addons, then hands over all addons in
    // one call, so the warnings stand before any acquisition.
    void acquire(Packages packages, UpdateDepth depth) const {
        job_.output.show(TextKind::Header, msg::StartAcquiringAddons);
        std::vector<pkg::PackageAddon> addons;
        for (const auto& package : packages) {
            show_flags_and_notices(package);
            append(addons, package.evaluation.addons);
        }
        with_context("Failed to install addons", [&] { acquire_addons(addons, store_, depth, job_); });
        job_.output.show(TextKind::Success, msg::AddonsAcquired);
    }

    // A package that the registry cannot give ends the run here, unlike the flag lookup in
    // confirm, whose failure is ignored.
    void show_flags_and_notices(const ResolvedPackage& resolved) const {
        const auto& request = resolved.request;
        const auto package = with_context("Failed to check package " + request.full_text(),
                                          [&] { return services_.registry.get(request, job_); });
        for (const auto& warning : flag_warnings)
            if (package->flags().contains(warning.flag))
                job_.output.show(warning.kind, *warning.text, ph::pkg = request.id);
        for (const auto& notice : resolved.evaluation.notices)
            job_.output.display_important(MessageContents::list_item(
                MessageContents::package(request, MessageContents::text(TextKind::Notice, notice))));
    }

    // Works in three passes: the commands of all packages, then linking and recording, then
    // deleting. A failure in the first two ends the run. A failed deletion is only a warning,
    // since the new files are linked and recorded by then.
    void install(Packages packages) {
        job_.output.show(TextKind::Header, msg::StartInstallingPackages);
        const ProcessScope process{job_.output};
        for (const auto& package : packages) {
            if (package.evaluation.unhandled_custom_instruction)
                job_.output.show(TextKind::Warning, msg::CustomInstructionsNotRecognized);
            with_context(failed_to_install, [&] { run_package_commands(package.evaluation.commands, job_); });
        }
        // The last look that this class takes at the stop token. Past this point linking,
        // recording and deleting are not broken off by it here.
        throw_if_cancelled(job_.stop);

        // Nothing is deleted before everything else has succeeded.
        AddonJournal journal{lockfile_.path()};
        // Must come before the deletions, which read the lock file as this leaves it and the
        // journal as this fills it.
        link_and_record(packages, journal);
        if (const auto failure = attempt([&] { remove_unused_files(journal); }))
            job_.output.show(TextKind::Warning,
                             failure->under("Failed to remove unused packages").one_line());
        // Counts the packages whose for_other_side is false: three packages, one of them for the
        // other side, give 2. A count of 0 takes the plural message.
        const auto installed = std::ranges::count(packages, false, [](const ResolvedPackage& package) {
            return package.evaluation.for_other_side;
        });
        if (installed == 1)
            job_.output.show(TextKind::Success, msg::OnePackageInstalled);
        else
            job_.output.show(TextKind::Success, msg::PackagesInstalled, ph::count = installed);
    }

    // The linker needs the lock contents that edit passes to the callback, yet has to outlive the
    // callback, hence the optional. commit runs after edit has returned, so an exception in the
    // callback leaves the links uncommitted.
    void link_and_record(Packages packages, AddonJournal& journal) {
        std::optional<AddonLinker> linker;
        lockfile_.edit([&](InstanceLockfileContents& lock) {
            linker.emplace(lock, instance_, journal, held_);
            std::vector<ReleasedFile> released;
            for (const auto& package : packages) {
                // The same form that locked_request takes apart and configured_and_kept_packages
                // compares on a later run.
                const auto key = package.request.to_string();
                const auto addons =
                    with_context(failed_to_install, [&] { return link_package(package, *linker); });
                lock.packages[key] = {package.evaluation.content_version};
                // Released files are only gathered in this loop and the next; their deletion waits
                // for remove_unused_files.
                append(released, lock.replace_package_addons(key, addons));
            }
            for (const auto& key : unwanted_package_keys(packages, lock))
                append(released, lock.remove_package(key));
            // The replaced and removed entries no longer carry these files, so the journal is what
            // takes their names to remove_unused_files.
            note_released_files(released, lock, journal);
            // Set only after every package has linked, so a run that fails earlier does not store
            // the requests that would let the next shallow run return at once.
            lock.configured_packages = configured_requests();
            // has_packages reads configured_packages, so this has to follow the line above.
            lock.packages_target = has_packages(lock) ? std::optional{target()} : std::nullopt;
        });
        linker->commit(job_.output);
    }

    /// The journal keeps no more than a path, so what is not the launcher's to delete is kept out of it.
    void note_released_files(std::span<const ReleasedFile> released, const InstanceLockfileContents& lock,
                             AddonJournal& journal) {
        std::vector<ReleasedFile> placed;
        std::vector<ReleasedFile> others;
        for (const auto& file : released)
            if (is_placed_addon_file(file, instance_))
                placed.push_back(file);
            else
                others.push_back(file);
        journal.note(placed);
        // Deletes none of them, and only tells which are the player's.
        remove_released_files(others, lock, instance_, held_, kept_);
    }

    // The candidates include files still in use, because every default-named file on disk is
    // taken. The lock contents passed along tell which are still listed.
    void remove_unused_files(AddonJournal& journal) {
        std::vector<ReleasedFile> candidates;
        for (auto& file : default_named_addon_files())
            candidates.push_back({std::move(file)});
        append(candidates, journal.files());
        // Kept apart from kept_ because each warning points the player to the file that named the
        // addons: the lock file for kept_, the journal for these.
        std::vector<std::string> kept_of_journal;
        const auto failure = attempt([&] {
            remove_released_files(candidates, lockfile_.contents(), instance_, held_, kept_of_journal);
        });
        if (!kept_.empty())
            job_.output.show(TextKind::Warning, kept_files_warning(kept_, lockfile_.path()));
        if (!kept_of_journal.empty())
            job_.output.show(TextKind::Warning, kept_files_warning(kept_of_journal, journal.path()));
        // Thrown after the warnings, so they are shown in any case, and before finish, so the
        // journal stays pending and the next shallow run does not return early.
        if (failure)
            throw *failure;
        journal.finish();
    }

    /// Otherwise the second would overwrite the first, and the lock file would give the file to both.
    void check_that_no_two_write_one_file(Packages packages) const {
        // Points into the packages under check, which outlive the map.
        struct Writer {
            const ResolvedPackage* package;
            std::string_view addon;
        };
        std::unordered_map<std::string, Writer> writers;
        for (const auto& package : packages) {
            const auto worlds = worlds_of(package);
            for (const auto& addon : package.evaluation.addons) {
                for (const auto& folder : folders_for(addon.kind, worlds)) {
                    // A name that would leave its folder is refused where the addon is linked.
                    std::optional<fs::path> file;
                    ignore_failure("a name that would leave its folder is refused where the addon is linked",
                                   [&] { file = safe_join(folder, addon.file_name); });
                    if (!file)
                        continue;
                    // try_emplace keeps the first writer. If package A has claimed mods/x.jar and
                    // B reaches the same path, is_first is false and the message names A and B.
                    // One addon that reaches a path twice, as when a world is listed twice, is no
                    // conflict.
                    const auto [writer, is_first] =
                        writers.try_emplace(path_key(*file), Writer{&package, addon.id});
                    const auto& first = writer->second;
                    if (is_first || (first.package == &package && first.addon == addon.id))
                        continue;
                    if (first.package != &package)
                        fail("Packages {} and {} both install the file '{}'",
                             first.package->request.full_text(),
                             package.request.full_text(),
                             to_utf8(*file));
                    fail("Addons '{}' and '{}' of package {} both install the file '{}'",
                         first.addon,
                         addon.id,
                         package.request.full_text(),
                         to_utf8(*file));
                }
            }
        }
    }

    // Only a configured package can name worlds; a dependency that is not in the configuration
    // gets an empty list.
    std::vector<std::string> worlds_of(const ResolvedPackage& package) const {
        const auto configured =
            std::ranges::find(instance_.packages, package.request, &pkg::PackageConfig::req);
        return configured != instance_.packages.end() ? configured->worlds : std::vector<std::string>{};
    }

    // Each addon gets an entry, even one for which link_addon returns no files.
    std::vector<LockfileAddon> link_package(const ResolvedPackage& package, AddonLinker& linker) const {
        const auto worlds = worlds_of(package);

        std::vector<LockfileAddon> entries;
        for (const auto& addon : package.evaluation.addons) {
            auto files = with_context(fmt::format("Failed to install addon '{}'", addon.id),
                                      [&] { return link_addon(addon, worlds, linker); });
            entries.push_back({.id = addon.id,
                               .package = package.request.to_string(),
                               .file_name = addon.file_name,
                               .files = std::move(files),
                               .kind = addon.kind,
                               .hashes = addon.hashes});
        }
        return entries;
    }

    // Returns the files to record for the addon. A name that safe_join refuses is not caught here,
    // so it ends the run, whereas check_that_no_two_write_one_file skips it.
    std::vector<std::string> link_addon(const pkg::PackageAddon& addon, std::span<const std::string> worlds,
                                        AddonLinker& linker) const {
        const auto* local = std::get_if<pkg::LocalAddon>(&addon.location);
        std::vector<std::string> files;
        for (const auto& folder : folders_for(addon.kind, worlds)) {
            const auto file = safe_join(folder, addon.file_name);
            // A local addon's original that lies in the right place already stays the player's own.
            if (local != nullptr && is_same_path(local->path, file))
                continue;
            with_context("Failed to link addon",
                         [&] { linker.link(store_.store_path(addon), file, addon.kind); });
            files.push_back(to_utf8(file));
        }
        return files;
    }

    /// Files with the names that the launcher gives to addons are its own, even if no lock file lists them.
    std::vector<std::string> default_named_addon_files() const {
        using enum AddonKind;
        std::vector<std::string> files;
        for (const auto kind : {Datapack, Mod, Plugin, ResourcePack, Shader}) {
            for (const auto& folder : folders_for(kind, {})) {
                // directory_iterator throws for a folder that does not exist. The failure is
                // caught for each folder by itself, so the remaining ones are still listed.
                ignore_failure("a folder that cannot be listed holds no addon files to name", [&] {
                    for (const auto& entry : fs::directory_iterator{folder}) {
                        const auto name = to_utf8(entry.path().filename());
                        if (has_default_addon_name(name, kind))
                            files.push_back(to_utf8(entry.path()));
                    }
                });
            }
        }
        return files;
    }

    // The conflict check and the linking both take their folders from here, so the paths that were
    // checked are the ones written.
    std::vector<fs::path> folders_for(AddonKind kind, std::span<const std::string> worlds) const {
        return addon_kind_dir(
            kind, instance_, {worlds, constants_.version.value_or(""), constants_.version_list});
    }

    const Instance& instance_;
    const pkg::EvalConstants& constants_;
    const PackageServices& services_;
    const Job& job_;
    // Edited in link_and_record alone; the deletions afterwards read the new contents.
    InstanceLockfile lockfile_;
    /// As the game folder and the player's links stood when the update began.
    HeldAddonFolders held_;
    // Filled by acquire and read by link_addon, which links from the path that the store gives for
    // an addon.
    AddonStore store_;
    /// Files that the lock file gave to addons and that are the player's.
    std::vector<std::string> kept_;
};

} // namespace

std::vector<PkgRequest> install_instance_packages(const Instance& instance,
                                                  const pkg::EvalConstants& constants,
                                                  const PackageServices& services, UpdateDepth depth,
                                                  const Job& job) {
    // A new object for each call, so the lock file is opened and the folders are looked at afresh.
    return Installation{instance, constants, services, job}.run(depth);
}

} // namespace zorv::launcher
