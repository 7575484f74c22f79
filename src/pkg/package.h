#pragma once

#include "base/error.h"
#include "base/safe_paths.h"
#include "common/pkg_request.h"
#include "net/http.h"
#include "pkg/content_type.h"
#include "pkg/declarative.h"
#include "pkg/package_flag.h"
#include "platform/mutex.h"

#include <memory>
#include <stop_token>
#include <string>
#include <variant>
#include <vector>

namespace zorv::pkg {

namespace script {
struct Parsed;
}

/// Downloaded once, and from then on read from the cache folder, which is `Paths::pkg`.
struct RemotePackage {
    std::string url{};
    fs::path cache_folder{};
    net::HttpClient client{};
};

struct LocalPackage {
    fs::path path{};
};

struct InlinePackage {
    std::string contents{};
};

/// The core package that has the request's id.
struct BuiltInPackage {};

using PackageLocation = std::variant<RemotePackage, LocalPackage, InlinePackage, BuiltInPackage>;

using ParsedPackage =
    std::variant<std::shared_ptr<const DeclarativePackage>, std::shared_ptr<const script::Parsed>>;

/// A package that a repository has. It is loaded and parsed when first asked about, by any thread; a failure
/// is not remembered, so the next question tries again.
class Package {
public:
    Package(PkgRequest request, PackageLocation location, PackageContentType content_type,
            PackageFlags flags = {});

    /// The request that it was found for.
    const PkgRequest& request() const { return request_; }
    const PackageLocation& location() const { return location_; }
    PackageContentType content_type() const { return content_type_; }
    const PackageFlags& flags() const { return flags_; }

    ParsedPackage ensure_parsed(const std::stop_token& stop) const;

    // These report a failure to load under "Failed to parse".

    /// The document of a declarative package; null for a script.
    std::shared_ptr<const DeclarativePackage> parse(const std::stop_token& stop) const;
    std::shared_ptr<const PackageMetadata> get_metadata(const std::stop_token& stop) const;
    std::shared_ptr<const PackageProperties> get_properties(const std::stop_token& stop) const;
    /// The addon versions that name no release, then one for each release.
    std::vector<DeclarativeAddonVersion> get_content_versions(const std::stop_token& stop) const;

private:
    /// What is worked out once, then kept.
    struct Cells {
        std::optional<ParsedPackage> parsed;
        std::optional<std::shared_ptr<const PackageMetadata>> metadata;
        std::optional<std::shared_ptr<const PackageProperties>> properties;
        /// Of a remote package, whose server would only be asked the same again.
        std::optional<Error> load_failure;
    };

    template <class T, class Compute>
    T once(std::optional<T> Cells::*cell, const Compute& compute) const;

    PkgRequest request_;
    PackageLocation location_;
    PackageContentType content_type_;
    PackageFlags flags_;

    mutable Mutex mutex_;
    mutable Cells cells_ ZORV_GUARDED_BY(mutex_);
};

/// Where a remote package is cached: always directly in `folder`, whatever the request holds.
fs::path package_cache_path(const PkgRequest& request, PackageContentType content_type,
                            const fs::path& folder);

} // namespace zorv::pkg
