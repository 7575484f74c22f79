#pragma once

#include "app/operation.h"
#include "app/ops/items.h"
#include "common/window_text.h"
#include "launcher/instances/addon_folders.h"
#include "launcher/instances/lockfile.h"
#include "pkg/declarative.h"
#include "pkg/paged_search.h"

namespace zorv::app {

struct SearchedPage {
    pkg::PackageSearchPage page;
    /// To be handed to the next search.
    std::shared_ptr<const pkg::PackageSearchCache> cache;
};

struct SearchPackages {
    PackageSearchParameters parameters;
    /// All of them, when there is none.
    std::optional<std::string> repository;
    std::shared_ptr<const pkg::PackageSearchCache> cache{};

    static constexpr auto depends_on = InvalidateTarget::Plugins;
    SearchedPage run(Context& context) const;
    Reporting reporting() const {
        return {.task = TaskKind{TaskKind::SearchPackages},
                .toasts = Toasts::said(saying(window_msg::FailedToFetchPackages))};
    }
    bool operator==(const SearchPackages& other) const {
        return parameters == other.parameters && repository == other.repository;
    }
};

struct FetchPackageDetails {
    PkgRequest request;

    pkg::PackageMetaAndProps run(Context& context) const;
    bool operator==(const FetchPackageDetails&) const = default;
};

inline Toasted<FetchPackageDetails> package_details_query(PkgRequest request) {
    return {{std::move(request)}, {"Failed to fetch package"}};
}

struct FetchPackageContentVersions {
    PkgRequest request;

    std::vector<pkg::DeclarativeAddonVersion> run(Context& context) const;
    bool operator==(const FetchPackageContentVersions&) const = default;
};

/// Preloads the packages and then fetches each; one that fails does not fail the others.
struct FetchPackages {
    std::vector<PkgRequest> requests;

    std::map<PkgRequest, std::variant<pkg::PackageMetaAndProps, Error>> run(Context& context) const;
    bool operator==(const FetchPackages&) const = default;
};

struct FetchInstanceAddons {
    std::string id;

    static constexpr auto depends_on = InvalidateTarget::Instance | InvalidateTarget::RunningInstances;
    std::vector<launcher::InstalledAddonFile> run(Context& context) const;
    bool operator==(const FetchInstanceAddons&) const = default;
};

struct LockedContent {
    launcher::InstanceLockfileContents lockfile{};
    /// The keys of the packages of which a recorded file is gone.
    std::set<std::string> incomplete_packages{};
};

struct FetchInstanceLockfile {
    std::string id;

    static constexpr auto depends_on = InvalidateTarget::Instance | InvalidateTarget::RunningInstances;
    LockedContent run(Context& context) const;
    bool operator==(const FetchInstanceLockfile&) const = default;
};

enum class PackageCompatibility { WrongVersion, WrongLoader, Compatible };

struct CheckPackageCompatability {
    PkgRequest request;
    /// A new instance is judged by the base template.
    ConfigKind kind = ConfigKind::Instance;
    std::string id{};

    static constexpr auto depends_on = InvalidateTarget::Items;
    PackageCompatibility run(Context& context) const;
    bool operator==(const CheckPackageCompatability&) const = default;
};

/// Whether the package suits the instance or template; a new instance is judged by the base template.
PackageCompatibility judge_compatibility(const PkgRequest& request, ConfigKind kind, const std::string& id,
                                         Context& context);
/// Why a package does not suit; empty when it does.
std::string_view incompatibility_text(PackageCompatibility verdict);

} // namespace zorv::app
