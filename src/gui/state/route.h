#pragma once

#include "common/loader.h"
#include "common/pkg_request.h"

#include <optional>
#include <variant>

namespace zorv::gui {

/// The filters with which a search for packages starts.
struct PackageBrowsePreset {
    std::vector<std::string> minecraft_versions{};
    Loader loader{};
    /// The instance that the search was started from, where what is found is to go.
    std::optional<std::string> instance_id{};

    bool operator==(const PackageBrowsePreset&) const = default;
};

namespace route {

struct Home {
    bool operator==(const Home&) const = default;
};

struct Versions {
    bool operator==(const Versions&) const = default;
};

struct PackageBrowse {
    std::optional<PackageBrowsePreset> preset{};
    bool operator==(const PackageBrowse&) const = default;
};

struct PackageView {
    PkgRequest request;
    bool operator==(const PackageView&) const = default;
};

struct Instance {
    std::string id;
    /// Opens its console on this stored log, if the instance has it.
    std::optional<std::string> log{};
    bool operator==(const Instance&) const = default;
};

} // namespace route

using Route =
    std::variant<route::Home, route::Versions, route::PackageBrowse, route::PackageView, route::Instance>;

} // namespace zorv::gui
