/*
 * Brings a set of addons into the store in two stages, after leaving out those already stored and
 * those that share a store path with an earlier one. Downloads come first, in parallel; the player
 * is asked for the manual files only once that stage has returned, so a failure thrown from it
 * means no prompt.
 */
#include "launcher/addons/acquisition.h"

#include "base/error.h"
#include "base/files.h"
#include "base/parallel.h"
#include "common/io_settings.h"

#include <fmt/format.h>

#include <set>
#include <vector>

namespace zorv::launcher {
namespace {

using Addons = std::vector<const pkg::PackageAddon*>;

void fetch_in_parallel(const Addons& addons, const AddonStore& store, const Job& job) {
    if (addons.empty())
        return;
    const ProcessScope process{job.output};
    const auto total = static_cast<std::uint32_t>(addons.size());
    // A plain counter, so `finished` must not run on two threads at once. Downloads end in any
    // order, which is why the progress counts them and ignores the index.
    std::uint32_t done = 0;
    const auto fetch = [&](std::size_t index, const std::stop_token& stop) {
        const auto& addon = *addons[index];
        // Named above the failure, which the log shows without the package that a toast names.
        with_context(fmt::format("Addon {} of package {}", addon.id, addon.package.text()),
                     [&] { with_context("Failed to acquire addon", [&] { store.acquire(addon, stop); }); });
    };
    const auto report = [&](std::size_t) {
        job.output.display_important(MessageContents::progress(++done, total));
    };
    parallel_for({.count = addons.size(), .limit = get_transfer_limit(), .work = fetch, .finished = report},
                 job.stop);
}

void fetch_by_hand(const Addons& addons, const AddonStore& store, const Job& job) {
    if (addons.empty())
        return;
    std::vector<ManualFile> files;
    for (const auto* addon : addons)
        if (const auto* remote = std::get_if<pkg::RemoteAddon>(&addon->location))
            files.push_back({addon->file_name, remote->url, addon->package});
    // Asks for all files in one prompt, before any is taken.
    job.questions.prompt_manual_files(files, job.stop);

    const auto downloads = downloads_dir();
    // Each file is looked for under its addon's own file name. If one is refused, the loop ends
    // there, but those taken before it remain in the store.
    for (const auto* addon : addons)
        store.take_manual_file(*addon, safe_join(downloads, addon->file_name));
}

} // namespace

void acquire_addons(std::span<const pkg::PackageAddon> addons, const AddonStore& store, UpdateDepth depth,
                    const Job& job) {
    // Both lists point into `addons`, which must outlive the two fetches.
    Addons automatic;
    Addons manual;
    // Many packages call their addon "addon", and may share a version too: only the store path tells two
    // apart.
    std::set<std::string> planned;
    for (const auto& addon : addons) {
        const auto stored = store.store_path(addon);
        // An addon without a version is fetched at every update, even where a digest names its
        // path.
        const bool is_stored = addon.version && depth != UpdateDepth::Force && path_exists(stored);
        // Two addons with the same sha256 share one path, so only the first is fetched, and it
        // decides between download and prompt.
        if (!is_stored && planned.insert(path_key(stored)).second)
            (addon.is_manual ? manual : automatic).push_back(&addon);
    }
    fetch_in_parallel(automatic, store, job);
    fetch_by_hand(manual, store, job);
}

} // namespace zorv::launcher
