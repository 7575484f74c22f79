#pragma once

#include "common/paths.h"
#include "net/http.h"
#include "pkg/repo/package_repository.h"
#include "platform/mutex.h"

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <variant>

namespace zorv::pkg {

/// The most that a repository's index may be, downloaded, cached or local: a hundred thousand packages take
/// some ten megabytes. Past it an index is refused before it is read, since reading holds a few times its
/// size.
inline constexpr std::uint64_t most_index_size = std::uint64_t{64} << 20;

struct RemoteRepo {
    std::string url{};
};

struct LocalRepo {
    /// The index file itself.
    fs::path path{};
};

using RepoLocation = std::variant<RemoteRepo, LocalRepo>;

/// A web server or a folder that publishes an index of package files.
class BasicPackageRepository final : public PackageRepository {
public:
    BasicPackageRepository(std::string id, RepoLocation location, const Paths& paths, net::HttpClient client);

    /// The index, loaded on first use: from its cache file if that is intact, else from the repository.
    const RepoIndex& sync_index(const Job& job);

    RepoMetadata metadata(const Job& job) override;
    std::optional<RepoQueryResult> query(const std::string& package, const Job& job) override;
    std::vector<std::string> list(const Job& job) override;

private:
    RepoIndex load_index(const Job& job) const;
    /// What the download finds of the cached index that it replaces.
    enum class Cache { Missing, Damaged };
    RepoIndex download_index(const Job& job, Cache cache) const;
    fs::path get_index_cache_path() const;
    PackageLocation get_entry_location(const RepoPkgEntry& entry) const;

    RepoLocation location_;
    fs::path index_folder_;
    fs::path package_folder_;
    net::HttpClient client_;

    Mutex mutex_;
    std::condition_variable_any done_loading_;
    bool loading_ ZORV_GUARDED_BY(mutex_) = false;
    std::optional<RepoIndex> index_ ZORV_GUARDED_BY(mutex_);
    std::exception_ptr failure_ ZORV_GUARDED_BY(mutex_);
};

} // namespace zorv::pkg
