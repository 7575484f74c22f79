#include "game/asset_installation.h"

#include "base/files.h"
#include "base/json/normalized_text.h"
#include "base/parallel.h"
#include "base/text.h"
#include "common/io_settings.h"
#include "game/asset_index.h"
#include "game/file_locations.h"
#include "net/download.h"
#include "platform/file_system.h"
#include "platform/mutex.h"
#include "platform/system.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <fstream>
#include <limits>
#include <mutex>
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
    std::vector<std::string_view> wanted_names;
    std::optional<Error> failure;

    std::string relative_path() const { return fmt::format("{}/{}", hash.substr(0, 2), hash); }

    /// Such a file is stored normalised, so its digest says nothing about it afterwards.
    bool is_json() const {
        return std::ranges::all_of(names, [](std::string_view name) { return name.ends_with(".json"); });
    }
};

std::vector<Object> objects_of(const AssetIndex& index) {
    std::vector<Object> objects;
    // Each is large, and growing the vector moved thousands of them again and again.
    objects.reserve(index.objects.size());
    std::unordered_map<std::string_view, std::size_t> positions(index.objects.size());
    for (const auto& [name, entry] : index.objects) {
        const auto [position, is_new] = positions.try_emplace(entry.hash, objects.size());
        if (is_new)
            objects.push_back({.hash = entry.hash, .size = entry.size});
        objects[position->second].names.push_back(name);
    }
    return objects;
}

/// A normalised file has another size than the index gives, but its last byte closes it unless it was cut
/// short. One that did not parse is stored as it came.
bool ends_like_json(const fs::path& path) {
    std::ifstream file{path, std::ios::binary | std::ios::ate};
    char last = '\0';
    return file && file.tellg() > 0 && file.seekg(-1, std::ios::end) && file.get(last) &&
           (last == '}' || last == ']');
}

std::uint64_t most_normalized_size(const net::HttpClient& client) {
    return json::most_normalizable_size(client.most_held());
}

constexpr std::string_view hex_digits = "0123456789abcdef";
constexpr std::size_t folder_count = hex_digits.size() * hex_digits.size();

/// Which of the objects' folders holds a file whose name starts with `name`, the folder's own name; none for
/// what does not start with two lower-case hexadecimal digits.
std::optional<std::size_t> folder_index(std::string_view name) {
    if (name.size() < 2)
        return std::nullopt;
    const auto high = hex_digits.find(name[0]);
    const auto low = hex_digits.find(name[1]);
    if (high == std::string_view::npos || low == std::string_view::npos)
        return std::nullopt;
    return high * hex_digits.size() + low;
}

/// The objects' folders that are there, by one listing. On a first install none is, and each of thousands of
/// look-ups would only have said so. All of them where it cannot be told, so that each file is looked at.
std::bitset<folder_count> present_folders(const fs::path& objects) {
    std::bitset<folder_count> present;
    std::error_code error;
    for (fs::directory_iterator entry{objects, error}, end; !error && entry != end; entry.increment(error)) {
        // Whatever the entry is, its files are looked for; a system that ignores case finds them in "AB".
        const auto name = to_ascii_lower(to_utf8(entry->path().filename()));
        if (const auto index = folder_index(name); index && name.size() == 2)
            present.set(*index);
    }
    if (error && error != std::errc::no_such_file_or_directory)
        present.set();
    return present;
}

/// The assets' folders, as one version uses them. Safe to use from many threads.
class AssetStore {
public:
    AssetStore(const LoadedVersion& version, const InstallContext& context)
        : context_{context},
          objects_{asset_objects_dir(context.paths)},
          present_folders_{present_folders(objects_)} {
        if (version.versions->is_at_most(version.id, last_version_with_virtual_assets))
            virtual_folder_ = legacy_assets_dir(context.paths);
    }

    /// Settles, without a look, an object whose file cannot be there and that has no copies to check; false
    /// for one that `inspect` must look at.
    bool settle_missing(Object& object) const {
        if (virtual_folder_ || may_be_stored(object))
            return false;
        object.needs_download = true;
        object.wanted_names = object.names;
        return true;
    }

    void inspect(Object& object) const {
        const auto is_outdated = [&](const fs::path& path) {
            if (object.is_json())
                return context_.updates.should_update_hashed_file(path, "") ||
                       (!ends_like_json(path) &&
                        context_.updates.should_update_hashed_file(path, "", object.size));
            return context_.updates.should_update_hashed_file(path, object.hash, object.size);
        };
        object.needs_download = !may_be_stored(object) || is_outdated(path_of(object));
        for (const auto name : object.names) {
            const bool copy_is_outdated = virtual_folder_ && is_outdated(safe_join(*virtual_folder_, name));
            if (object.needs_download || copy_is_outdated)
                object.wanted_names.push_back(name);
        }
    }

    /// Leaves its failure in `object`.
    void install(Object& object, const std::stop_token& stop) const {
        auto file = download_of(object);
        // The attempts share the file's bound, so that a server that cuts each short has it only once.
        net::FileTries tries{file, context_.client};
        for (int attempts = 0; attempts < attempts_per_object; ++attempts) {
            object.failure = attempt([&] {
                // A file that passed is not fetched again because its copies could not be placed.
                if (object.needs_download) {
                    file.folder = folder_of(object);
                    download(object, file, tries, stop);
                    object.needs_download = false;
                }
                place_virtual_copies(object);
            });
            if (!object.failure)
                return;
            // Asked again, it would fail again, but it reads as the attempts that it spares.
            if (object.failure->is_lasting())
                break;
        }
        object.failure = object.failure->under("Failed three times to download asset");
    }

private:
    fs::path path_of(const Object& object) const { return safe_join(objects_, object.relative_path()); }

    /// The folder of the object's file, opened once for all the objects in it: opening and closing it for
    /// each file were two of the nine system calls of its safe write. None for a name that is not of
    /// lower-case hexadecimal digits, which is given its own.
    const platform::OpenFolder* folder_of(const Object& object) const {
        const auto index = folder_index(object.hash);
        if (!index)
            return nullptr;
        // A failure leaves it unopened, to be tried again by the next file.
        std::call_once(folders_opened_.at(*index), [&] {
            folders_.at(*index) = open_folder_creating(safe_join(objects_, object.hash.substr(0, 2)));
        });
        return &*folders_.at(*index);
    }

    /// False only for a file that cannot be there, its folder missing as the store was made. A name of other
    /// characters, which might not lead into its folder, is looked at as it is named.
    bool may_be_stored(const Object& object) const {
        const auto index = folder_index(object.hash);
        return !index || object.hash.find_first_not_of(hex_digits) != std::string_view::npos ||
               present_folders_.test(*index);
    }

    net::FileDownload download_of(const Object& object) const {
        return {.url = std::string{asset_host} + object.relative_path(),
                .path = path_of(object),
                .digests = {{DigestKind::Sha1, std::string{object.hash}}},
                .size = object.size};
    }

    void download(const Object& object, const net::FileDownload& file, net::FileTries& tries,
                  const std::stop_token& stop) const {
        const bool verified =
            object.is_json() ? download_normalized(file, tries, stop) : tries.download(stop, failures);
        if (!verified)
            throw net::mismatched_file(
                fmt::format("Downloaded asset {} failed its hash check", object.names.front()), file.url);
    }

    /// Normalised once it has been stored as it came and checked.
    bool download_normalized(const net::FileDownload& file, net::FileTries& tries,
                             const std::stop_token& stop) const {
        if (!tries.download(stop, failures))
            return false;
        if (const auto normalized = normalized_json(file.path))
            with_context(failures.write, [&] { write_file(file.path, *normalized); });
        // Its text, tree and copy were a few times its size, in the middle of the largest files' transfers.
        platform::release_free_memory();
        return true;
    }

    /// One at a time, and not while its text is written: the normalising holds a few times the file's size,
    /// and a version's largest arrive together, the batch going by size. None for what is too large to
    /// normalise within what the client holds, or is not JSON, which stays as it came.
    std::optional<std::string> normalized_json(const fs::path& path) const {
        const MutexLock lock{normalizing_};
        if (with_context(failures.write, [&] { return fs::file_size(path); }) >
            most_normalized_size(context_.client))
            return std::nullopt;
        const auto bytes = with_context(failures.write, [&] { return read_file(path); });
        std::optional<std::string> normalized;
        ignore_failure("an asset that is not JSON is stored as it came",
                       [&] { normalized = json::normalized_text(bytes); });
        return normalized;
    }

    void place_virtual_copies(const Object& object) const {
        if (!virtual_folder_)
            return;
        with_context("Failed to hardlink virtual asset", [&] {
            for (const auto name : object.wanted_names)
                link_file(path_of(object), safe_join(*virtual_folder_, name), link_method_);
        });
    }

    const InstallContext& context_;
    fs::path objects_;
    /// Read by `inspect` alone, before any file is fetched.
    std::bitset<folder_count> present_folders_;
    std::optional<fs::path> virtual_folder_;
    LinkMethod link_method_ = get_link_method();
    mutable Mutex normalizing_;
    mutable std::array<std::once_flag, folder_count> folders_opened_;
    mutable std::array<std::optional<platform::OpenFolder>, folder_count> folders_;
};

std::vector<Object> outdated_objects(const AssetIndex& index, const AssetStore& store,
                                     const std::stop_token& stop) {
    auto objects = objects_of(index);
    // As every one of a first install's, each in less time than it would take to hand it to a thread.
    std::vector<Object*> unsettled;
    for (auto& object : objects)
        if (!store.settle_missing(object))
            unsettled.push_back(&object);
    const auto inspect = [&](std::size_t position, const std::stop_token&) {
        store.inspect(*unsettled[position]);
    };
    parallel_for({unsettled.size(), processor_count(), inspect}, stop);
    std::erase_if(objects, [](const Object& object) { return object.wanted_names.empty(); });
    return objects;
}

/// Whether something other than a link of ours that leads nowhere, as after the objects moved, is at `place`.
/// A player's link is kept even when its target is missing, as on a drive that is not there.
bool is_taken(const fs::path& place, std::string_view hash) {
    const auto kind = platform::entry_kind(place);
    if (kind != platform::EntryKind::Link)
        return kind != platform::EntryKind::Missing;
    std::error_code error;
    return path_exists(place) || fs::read_symlink(place, error).filename() != fs::path{hash};
}

} // namespace

struct AssetInstallation::Plan {
    Plan(const LoadedVersion& version, const InstallContext& context, fs::path index_path)
        : version{version}, context{context}, index_path{std::move(index_path)} {}

    const LoadedVersion& version;
    const InstallContext& context;
    fs::path index_path;
    AssetIndex index{};
    std::optional<AssetStore> store{};
    /// Fixed once the index is read, since the batch's items point into it.
    std::vector<Object> objects{};
    std::size_t failed = 0;

    /// On the worker that read the index. The assets' reports then come on the batch's thread of progress.
    void add_outdated(FileBatch& batch, const std::stop_token& stop) {
        store.emplace(version, context);
        objects = outdated_objects(index, *store, stop);
        std::size_t total = 0;
        for (const auto& object : objects)
            total += object.wanted_names.size();
        if (total == 0)
            return;

        auto& output = batch.output();
        output.show(TextKind::StartProcess, msg::StartDownloadingAssets, ph::count = total);
        std::vector<GrowingBatch::Item> items;
        items.reserve(objects.size());
        for (auto& object : objects) {
            const auto install = [this, &object](const std::stop_token& stop) {
                store->install(object, stop);
            };
            const auto report = [this, &object, &batch, &output] {
                for (const auto name : object.wanted_names) {
                    if (object.failure) {
                        // The attempts' words come first; why the launcher gave up, where it says, beneath.
                        const auto& failure = *object.failure;
                        auto error = failure.message();
                        if (failure.has_player_sentence())
                            error += ": " + failure.player_sentence();
                        output.show(TextKind::Error, msg::AssetFailed, ph::error = error);
                        ++failed;
                    } else {
                        batch.show_done(output.text(msg::AssetDownloaded, ph::asset = name));
                    }
                }
            };
            items.push_back({object.size, install, report});
        }
        batch.add_files(std::move(items));
        batch.expect(total);
        batch.show_count();
    }
};

AssetInstallation::AssetInstallation(const LoadedVersion& version, const InstallContext& context)
    : plan_{std::make_unique<Plan>(version, context, asset_index_path(context.paths, version.id))} {
    create_folders(plan_->index_path.parent_path());
    if (version.meta->asset_index)
        with_context("Failed to create directories for assets",
                     [&] { create_folders(asset_objects_dir(context.paths)); });
}

AssetInstallation::~AssetInstallation() = default;

void AssetInstallation::start(FileBatch& batch, const Job& job) {
    const auto& source = plan_->version.meta->asset_index;
    if (!source)
        return;
    // First, since the assets are most of the files, and unknown until it is there. They join the batch from
    // this worker as soon as it has read the index, while the thread of progress may still be adding the
    // libraries.
    const auto fetch_index = [this, &source, &batch, &job](const std::stop_token& stop) {
        with_context("Failed to get game assets", [&] {
            plan_->index = get_asset_index(
                *source, plan_->index_path, plan_->context, {job.output, job.questions, stop});
            plan_->add_outdated(batch, stop);
        });
    };
    batch.add(std::numeric_limits<std::uint64_t>::max(), fetch_index, {});
}

AssetIndex AssetInstallation::take_index() {
    // The objects view its names, but are not read again: the nodes move, and stay where they are.
    return std::move(plan_->index);
}

void AssetInstallation::finish(LauncherOutput& output) const {
    if (!plan_->version.meta->asset_index)
        return;
    if (plan_->failed > 0)
        output.show(TextKind::Error, msg::AssetsFailed, ph::num = plan_->failed);
    output.show(TextKind::Success, msg::AssetsDownloaded);
}

void place_resources(const AssetIndex& index, const Paths& paths, const fs::path& game_dir, const Job& job) {
    if (!index.map_to_resources)
        return;
    const auto folder = game_dir / "resources";
    const auto objects = asset_objects_dir(paths);
    const auto method = get_link_method();
    for (const auto& asset : index.objects) {
        const auto& name = asset.first;
        throw_if_cancelled(job.stop);
        const auto failure = attempt([&] {
            const auto link = safe_join(folder, name);
            const auto object = safe_join(objects, Object{.hash = asset.second.hash}.relative_path());
            // One that failed to download has been reported already.
            if (is_taken(link, asset.second.hash) || !path_exists(object))
                return;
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
