/*
 * Brings a version's assets onto disk and, where the index asks for it, links them into the game
 * folder. `get_assets` reads the index, has `plan_installation` group its names by hash and drop
 * what is up to date, and passes the rest to `install_all`. The `Object`s carry the state between
 * these steps: `inspect` notes what is wanted, `install` acts on it and leaves any failure, and
 * the report reads both. They view strings in the index, which therefore has to outlive them
 * unchanged. `place_resources` is a later step that needs the returned index and the stored
 * objects.
 */
#include "game/assets.h"

#include "base/parallel.h"
#include "base/text.h"
#include "common/io_settings.h"
#include "game/asset_index.h"
#include "game/store.h"
#include "net/download.h"
#include "platform/file_system.h"

#include <algorithm>
#include <unordered_map>

namespace zorv::game {
namespace {

constexpr std::string_view asset_host = "https://resources.download.minecraft.net/";
constexpr std::string_view last_version_with_virtual_assets = "13w48b";
constexpr int attempts_per_object = 3;
constexpr net::FailureTexts failures{.fetch = "Failed to download asset",
                                     .write = "Failed to write asset to file"};

/// One stored file, and the assets that have it as their contents. It views the index.
struct Object {
    std::string_view hash;
    std::uint64_t size = 0;
    std::vector<std::string_view> names;

    /// What has to be done: the file may be fine and only some virtual copies be wanting.
    bool needs_download = false;
    // Names to link and report. Still empty after `inspect`, it means that there is nothing to do,
    // and the object is dropped.
    std::vector<std::string_view> wanted_names;
    std::optional<Error> failure;

    // A hash "ab12cd" gives "ab/ab12cd", used both below the objects folder and in the download's
    // address.
    std::string relative_path() const { return fmt::format("{}/{}", hash.substr(0, 2), hash); }

    /// Such a file is stored normalised, so its digest says nothing about it afterwards.
    bool is_json() const {
        // One name with another ending is enough to keep the bytes as served: contents shared by
        // "a.json" and "b.txt" are checked by their hash.
        return std::ranges::all_of(names, [](std::string_view name) { return name.ends_with(".json"); });
    }
};

// Merges names with equal contents, so that a file is fetched once and not written by two threads.
// Names a, b, c with hashes h1, h2, h1 give two objects: h1 with a and c, h2 with b.
std::vector<Object> objects_of(const AssetIndex& index) {
    std::vector<Object> objects;
    std::unordered_map<std::string_view, std::size_t> positions(index.objects.size());
    for (const auto& [name, entry] : index.objects) {
        // `objects.size()` is the position that a new object is about to get. For a known hash
        // `try_emplace` keeps the earlier position, so `position->second` is right in both cases.
        const auto [position, is_new] = positions.try_emplace(entry.hash, objects.size());
        if (is_new)
            objects.push_back({.hash = entry.hash, .size = entry.size});
        objects[position->second].names.push_back(name);
    }
    return objects;
}

std::string normalized_if_json(std::string bytes) {
    // `bytes` is assigned only after parsing and writing have both succeeded, so text that does
    // not parse is returned as it came.
    ignore_failure([&] { bytes = json::to_text(json::parse(bytes).normalized()); });
    return bytes;
}

/// The assets' folders, as one version uses them. Safe to use from many threads.
class AssetStore {
public:
    AssetStore(const LoadedVersion& version, const InstallContext& context)
        : context_{context}, objects_{asset_objects_dir(context.paths)} {
        if (version.versions->is_at_most(version.id, last_version_with_virtual_assets))
            virtual_folder_ = legacy_assets_dir(context.paths);
    }

    // Runs on several threads at once, and writes to nothing but its own `object`.
    void inspect(Object& object) const {
        const auto is_outdated = [&, sha1 = object.is_json() ? "" : object.hash](const fs::path& path) {
            return context_.updates.should_update_hashed_file(path, sha1);
        };
        object.needs_download = is_outdated(path_of(object));
        // An outdated file makes all its names wanted, since their copies link to it. If the file
        // is fine and one of two copies is outdated, only that name is wanted.
        for (const auto name : object.names) {
            const bool copy_is_outdated = virtual_folder_ && is_outdated(safe_join(*virtual_folder_, name));
            if (object.needs_download || copy_is_outdated)
                object.wanted_names.push_back(name);
        }
    }

    /// Leaves its failure in `object`.
    void install(Object& object, const std::stop_token& stop) const {
        for (int attempts = 0; attempts < attempts_per_object; ++attempts) {
            // The download comes first because the copies link to the file it writes. Each attempt
            // overwrites the failure of the one before, and a success clears it.
            object.failure = attempt([&] {
                if (object.needs_download)
                    download(object, stop);
                place_virtual_copies(object);
            });
            if (!object.failure)
                return;
        }
        object.failure = object.failure->under("Failed three times to download asset");
    }

private:
    fs::path path_of(const Object& object) const { return safe_join(objects_, object.relative_path()); }

    void download(const Object& object, const std::stop_token& stop) const {
        const net::FileDownload file{std::string{asset_host} + object.relative_path(),
                                     path_of(object),
                                     {{DigestKind::Sha1, std::string{object.hash}}}};
        // A mismatch is raised as a failure inside the attempt, so it uses up one of the three.
        const bool verified = object.is_json()
                                  ? download_normalized(file, object.hash, stop)
                                  : net::download_verified(file, context_.client, stop, failures);
        if (!verified)
            fail("Downloaded asset {} failed its hash check", object.names.front());
    }

    bool download_normalized(const net::FileDownload& file, std::string_view sha1,
                             const std::stop_token& stop) const {
        auto bytes = with_context(failures.fetch,
                                  [&] { return net::download_bytes(file.url, context_.client, stop); });
        // Checked before normalising, since the digest is that of the bytes as served. Nothing is
        // written until it matches.
        if (!equals_ignoring_ascii_case(hex_digest(DigestKind::Sha1, bytes), sha1))
            return false;
        with_context(failures.write, [&] { write_file(file.path, normalized_if_json(std::move(bytes))); });
        return true;
    }

    void place_virtual_copies(const Object& object) const {
        if (!virtual_folder_)
            return;
        with_context("Failed to hardlink virtual asset", [&] {
            for (const auto name : object.wanted_names)
                link_file(path_of(object), safe_join(*virtual_folder_, name), link_method_);
        });
    }

    // Held by reference, so the context must outlive the store.
    const InstallContext& context_;
    fs::path objects_;
    // Set only for versions up to 13w48b. Without it no copies are checked or linked.
    std::optional<fs::path> virtual_folder_;
    LinkMethod link_method_ = get_link_method();
};

/// Largest first, so that the batch does not end with one long transfer.
std::vector<Object> plan_installation(const AssetIndex& index, const AssetStore& store,
                                      const std::stop_token& stop) {
    auto objects = objects_of(index);
    const auto inspect = [&](std::size_t position, const std::stop_token&) {
        store.inspect(objects[position]);
    };
    parallel_for({objects.size(), processor_count(), inspect}, stop);

    // Only after the parallel run, which reaches the objects by position.
    std::erase_if(objects, [](const Object& object) { return object.wanted_names.empty(); });
    std::ranges::stable_sort(objects, std::greater{}, &Object::size);
    return objects;
}

void install_all(std::span<Object> objects, const AssetStore& store, const Job& job) {
    auto& output = job.output;
    std::size_t total = 0;
    // Counts names, not files: one file wanted under three names adds three.
    for (const auto& object : objects)
        total += object.wanted_names.size();
    output.show(TextKind::StartProcess, TranslationKey::StartDownloadingAssets, {{"count", total}});
    output.show_progress(0, total, "");

    // A plain counter without a lock, so `report` must not run on two threads at once.
    std::size_t done = 0;
    const auto install = [&](std::size_t position, const std::stop_token& stop) {
        store.install(objects[position], stop);
    };
    const auto report = [&](std::size_t position) {
        const auto& failure = objects[position].failure;
        for (const auto name : objects[position].wanted_names) {
            if (failure)
                output.show(TextKind::Error, TranslationKey::AssetFailed, {{"error", failure->message()}});
            else
                output.show_progress(
                    ++done, total, output.text(TranslationKey::AssetDownloaded, {{"asset", name}}));
        }
    };
    parallel_for({objects.size(), get_transfer_limit(), install, report}, job.stop);

    // `done` grows only for names without a failure: with 10 wanted and 8 done, 2 are reported.
    if (done < total)
        output.show(TextKind::Error, TranslationKey::AssetsFailed, {{"num", total - done}});
}

/// Whether something other than a link of ours that leads nowhere, as after the objects moved, is at `place`.
/// A player's link is kept even when its target is missing, as on a drive that is not there.
bool is_taken(const fs::path& place, std::string_view hash) {
    const auto kind = platform::entry_kind(place);
    if (kind != platform::EntryKind::Link)
        return kind != platform::EntryKind::Missing;
    std::error_code error;
    // A dead link counts as ours if its target is named by the hash, as stored objects are. If the
    // link cannot be read, the name is empty and differs from the hash, so the link is kept.
    return path_exists(place) || fs::read_symlink(place, error).filename() != fs::path{hash};
}

} // namespace

AssetIndex get_assets(const LoadedVersion& version, const InstallContext& context, const Job& job) {
    const auto index_path = asset_index_path(context.paths, version.id);
    create_folders(index_path.parent_path());
    // The empty index has `map_to_resources` false, so `place_resources` does nothing with it.
    if (!version.meta->asset_index)
        return {};
    with_context("Failed to create directories for assets",
                 [&] { create_folders(asset_objects_dir(context.paths)); });

    const ProcessScope process{job.output};
    auto index = get_asset_index(*version.meta->asset_index, index_path, context, job);
    const AssetStore store{version, context};
    // `objects` lives only within this statement, so its views are gone before the index is
    // returned.
    if (auto objects = plan_installation(index, store, job.stop); !objects.empty())
        install_all(objects, store, job);
    job.output.show(TextKind::Success, TranslationKey::AssetsDownloaded);
    return index;
}

void place_resources(const AssetIndex& index, const Paths& paths, const fs::path& game_dir, const Job& job) {
    if (!index.map_to_resources)
        return;
    const auto folder = game_dir / "resources";
    const auto objects = asset_objects_dir(paths);
    const auto method = get_link_method();
    for (const auto& asset : index.objects) {
        const auto& name = asset.first;
        // Outside `attempt`, so that a cancellation ends the loop instead of being reported as one
        // asset's failure.
        throw_if_cancelled(job.stop);
        const auto failure = attempt([&] {
            const auto link = safe_join(folder, name);
            const auto object = safe_join(objects, Object{.hash = asset.second.hash}.relative_path());
            // One that failed to download has been reported already.
            if (is_taken(link, asset.second.hash) || !path_exists(object))
                return;
            // A name may contain folders, as "a/b.ogg" needs "resources/a". Made after the check,
            // so that a skipped asset leaves no empty folder.
            create_folders(link.parent_path());
            update_link(object, link, method);
        });
        if (failure)
            job.output.show(
                TextKind::Error,
                failure->under(fmt::format("Failed to place asset {} in the resources folder", name))
                    .one_line());
    }
}

} // namespace zorv::game
