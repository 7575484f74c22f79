/*
 * Serves packages from an index document that is kept on a web server or in a local file. Queries,
 * listings and metadata all go through sync_index, which keeps one loaded index for the life of
 * the object and hands out references to it. The load prefers the cache file, and otherwise
 * fetches the index and writes it to the cache. A found entry is then turned into a location,
 * remote or local. The mutex guards the index, the stored failure and the loading flag, but is not
 * held during the load itself.
 */
#include "pkg/repo/basic.h"

#include "base/error.h"
#include "base/json/record_file.h"
#include "base/text.h"
#include "common/launcher_version.h"
#include "net/download.h"
#include "platform/mutex.h"

namespace zorv::pkg {
namespace {

// A url with or without its final slash gives the same base, and the result ends in a slash so
// that a file name can be appended directly.
std::string get_api_url(const RemoteRepo& repository) {
    return std::string{without_suffix(repository.url, "/")} + "/api/zorv_launcher/";
}

} // namespace

BasicPackageRepository::BasicPackageRepository(std::string id, RepoLocation location, const Paths& paths,
                                               net::HttpClient client)
    : PackageRepository{std::move(id)},
      location_{std::move(location)},
      index_folder_{paths.index},
      package_folder_{paths.pkg},
      client_{std::move(client)} {}

const RepoIndex& BasicPackageRepository::sync_index(const Job& job) {
    // One thread loads while the others wait, each only until it is cancelled.
    MutexLock lock{mutex_};
    // The wait gives false only when the job is cancelled while another thread still loads; a load
    // that has finished is used even by a job that has just been cancelled.
    if (!done_loading_.wait(lock, job.stop, [this]() ZORV_REQUIRES(mutex_) { return !loading_; }))
        throw Error::cancellation();
    if (index_)
        return *index_;
    // An index that could not be had is not asked for again by every package that looks for it.
    if (failure_)
        std::rethrow_exception(failure_);

    // From here the flag, not the lock, keeps other threads from loading too. The lock is released
    // so that they can wait and still notice their own cancellation.
    loading_ = true;
    lock.unlock();
    std::optional<RepoIndex> loaded;
    std::exception_ptr failure;
    try {
        loaded = load_index(job);
    } catch (...) {
        // Every exception is held back until loading_ is reset below; one that escaped here would
        // leave the other threads waiting for good.
        failure = std::current_exception();
    }
    lock.lock();
    loading_ = false;
    index_ = std::move(loaded);
    // A failure in a cancelled job is not stored, since it says nothing of the repository: the
    // next caller finds neither index nor failure and loads again with its own job.
    if (failure && !job.stop.stop_requested())
        failure_ = failure;
    done_loading_.notify_all();

    if (failure)
        std::rethrow_exception(failure);
    // The reference outlives the lock because a set index is never replaced: later calls return
    // before they reach the load.
    return *index_;
}

RepoMetadata BasicPackageRepository::metadata(const Job& job) {
    return sync_index(job).metadata;
}

std::optional<RepoQueryResult> BasicPackageRepository::query(const std::string& package, const Job& job) {
    const auto& packages = sync_index(job).packages;
    const auto found = packages.find(package);
    if (found == packages.end())
        return std::nullopt;

    const RepoPkgEntry& entry = found->second;
    auto location =
        with_context("Failed to get location of package", [&] { return get_entry_location(entry); });
    return RepoQueryResult{
        std::move(location), entry.content_type.value_or(PackageContentType::Script), entry.flags};
}

// The ids come out sorted, as the packages are kept in a std::map.
std::vector<std::string> BasicPackageRepository::list(const Job& job) {
    std::vector<std::string> ids;
    for (const auto& [id, entry] : sync_index(job).packages)
        ids.push_back(id);
    return ids;
}

RepoIndex BasicPackageRepository::load_index(const Job& job) const {
    const auto cache = get_index_cache_path();
    RepoIndex index;
    std::optional<std::string> text;
    // One past the size of an index is not read, as one that cannot be.
    auto unusable_cache = attempt([&] { text = read_file_if_present(cache, most_index_size); });
    if (text && !unusable_cache)
        unusable_cache = attempt([&] { index = json::read_stored_text<RepoIndex>(cache, *text); });
    // Only text that was read but could not be parsed counts as damaged. A file that is absent,
    // unreadable or too large leaves `text` empty and counts as missing.
    if (!text || unusable_cache)
        index = with_context("Failed to sync index", [&] {
            return download_index(job, text && unusable_cache ? Cache::Damaged : Cache::Missing);
        });

    // Checked on a cached and a fresh index alike. A repository made for a newer launcher brings a
    // warning, and its index is used all the same.
    if (const auto& required = index.metadata.zorv_version; required && is_newer_than_launcher(*required))
        job.output.show(TextKind::Warning, msg::RepoVersionWarning, ph::repo = get_id());
    return index;
}

RepoIndex BasicPackageRepository::download_index(const Job& job, Cache cache) const {
    const auto download = [&](const RemoteRepo& remote) {
        return with_context("Failed to download index", [&] {
            return net::download_document(
                get_api_url(remote) + "index.json", client_, job.stop, most_index_size);
        });
    };
    const auto* local = std::get_if<LocalRepo>(&location_);
    const std::string text =
        local ? read_file(local->path, most_index_size) : download(std::get<RemoteRepo>(location_));

    // Parsed before anything is written, so that text that is no index throws here and leaves the
    // cache file as it was.
    auto index = json::read_text<RepoIndex>(text);
    with_context("Failed to write index to cached file", [&] {
        // Not over the damaged one, which stays as it is when the index cannot be had.
        if (cache == Cache::Damaged)
            set_damaged_file_aside(get_index_cache_path(), warnings_to(job.output));
        write_file(get_index_cache_path(), text);
    });
    return index;
}

fs::path BasicPackageRepository::get_index_cache_path() const {
    return index_folder_ / to_path(escape_file_name(get_id() + ".json"));
}

// `url` wins over `path`. A path is taken from the index's folder in a local repository, and from
// the API address in a remote one.
PackageLocation BasicPackageRepository::get_entry_location(const RepoPkgEntry& entry) const {
    if (entry.url)
        return RemotePackage{*entry.url, package_folder_, client_};
    if (!entry.path)
        throw Error{"Neither url nor path entry present in package"};

    const fs::path path = to_path(*entry.path);
    // Joining with an absolute path gives that path alone, so a local index may also point outside
    // its own folder.
    if (const auto* local = std::get_if<LocalRepo>(&location_))
        return LocalPackage{local->path.parent_path() / path};
    if (path.is_absolute())
        throw Error{"Package path on remote repository is non-relative"};

    // The path is appended to the address as plain text, so leading "./" parts are cut first:
    // "././lamp.txt" becomes "lamp.txt".
    std::string_view relative = *entry.path;
    while (relative.starts_with("./"))
        relative.remove_prefix(2);
    return RemotePackage{
        get_api_url(std::get<RemoteRepo>(location_)).append(relative), package_folder_, client_};
}

} // namespace zorv::pkg
