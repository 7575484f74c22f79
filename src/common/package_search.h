#pragma once

#include "base/json/form.h"
#include "common/loader.h"
#include "common/package_category.h"
#include "common/package_kinds.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorv {

/// One page of a package search. An empty list does not filter.
struct PackageSearchParameters {
    std::uint8_t count = 0;
    std::uint64_t skip = 0;
    std::optional<std::string> search{};
    std::vector<PackageType> types{};
    std::vector<std::string> minecraft_versions{};
    std::vector<Loader> loaders{};
    std::vector<PackageCategory> categories{};

    bool operator==(const PackageSearchParameters&) const = default;
};

json::Form<PackageSearchParameters> describe(json::Tag<PackageSearchParameters>);

} // namespace zorv
