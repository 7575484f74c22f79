#pragma once

#include "base/json/form.h"
#include "common/package_category.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorv::pkg {

/// Packages may give a value by its number, so each keeps the one it has.
enum class LongDescriptionFormat { Markdown = 0, Html = 1 };

/// What a package says about itself to people.
struct PackageMetadata {
    std::optional<std::string> slug{};
    std::optional<std::string> name{};
    std::optional<std::string> description{};
    std::optional<std::string> long_description{};
    std::optional<std::vector<std::string>> authors{};
    std::optional<std::vector<std::string>> package_maintainers{};
    std::optional<std::string> website{};
    std::optional<std::string> support_link{};
    std::optional<std::string> documentation{};
    std::optional<std::string> source{};
    std::optional<std::string> issues{};
    std::optional<std::string> community{};
    std::optional<std::string> icon{};
    std::optional<std::string> banner{};
    std::optional<std::vector<std::string>> gallery{};
    std::optional<std::string> license{};
    std::optional<std::vector<std::string>> keywords{};
    std::optional<std::vector<PackageCategory>> categories{};
    std::optional<std::uint32_t> downloads{};
    /// Absent means Markdown.
    std::optional<LongDescriptionFormat> long_description_format{};

    /// A format alone describes nothing, so it does not count.
    bool is_empty() const;

    bool operator==(const PackageMetadata&) const = default;
};

json::Form<LongDescriptionFormat> describe(json::Tag<LongDescriptionFormat>);
json::Form<PackageMetadata> describe(json::Tag<PackageMetadata>);

} // namespace zorv::pkg
