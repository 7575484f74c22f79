#pragma once

#include "common/list_or_single.h"
#include "common/pkg_request.h"
#include "config/language.h"
#include "pkg/addon.h"
#include "pkg/metadata.h"
#include "pkg/properties.h"
#include "pkg/relations.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zorv::pkg {

/// Holds when each field that is present holds. An empty list is present, but is not written.
struct DeclarativeConditionSet {
    std::optional<DeserListOrSingle<VersionPattern>> minecraft_versions{};
    std::optional<Side> side{};
    std::optional<DeserListOrSingle<LoaderMatch>> loaders{};
    std::optional<PackageStability> stability{};
    std::optional<DeserListOrSingle<std::string>> features{};
    std::optional<DeserListOrSingle<std::string>> content_versions{};
    std::optional<DeserListOrSingle<OperatingSystem>> operating_systems{};
    std::optional<DeserListOrSingle<Architecture>> architectures{};
    std::optional<DeserListOrSingle<config::Language>> languages{};

    bool operator==(const DeclarativeConditionSet&) const = default;
};

struct DeclarativeRelations {
    DeserListOrSingle<std::string> dependencies{};
    DeserListOrSingle<std::string> explicit_dependencies{};
    DeserListOrSingle<std::string> conflicts{};
    DeserListOrSingle<std::string> extensions{};
    DeserListOrSingle<std::string> bundled{};
    DeserListOrSingle<CompatPair> compats{};
    DeserListOrSingle<RecommendedPackage> recommendations{};
    DeserListOrSingle<std::string> inclusions{};

    /// Appends each of the other's lists to the same list here.
    void merge(const DeclarativeRelations& other);
    bool is_empty() const;

    bool operator==(const DeclarativeRelations&) const = default;
};

struct DeclarativeAddonVersion {
    /// In JSON these stand among the version's own keys.
    DeclarativeConditionSet conditions{};
    DeclarativeRelations relations{};
    DeserListOrSingle<std::string> notices{};
    std::optional<std::string> filename{};
    std::optional<std::string> path{};
    std::optional<std::string> url{};
    std::optional<std::string> version{};
    AddonHashes hashes{};
    /// Of the file, in bytes, where its source states it.
    std::optional<std::uint64_t> size{};
    bool is_manual = false;

    /// The releases of the package that this file belongs to; the first is the one it is known by.
    std::span<const std::string> content_versions() const;

    bool operator==(const DeclarativeAddonVersion&) const = default;
};

struct DeclarativeAddon {
    PackageType kind = PackageType::Mod;
    std::optional<std::string> modpack_format{};
    std::vector<DeclarativeAddonVersion> versions{};
    std::vector<DeclarativeConditionSet> conditions{};
    /// Left out, rather than failing the package, when no version fits.
    bool optional = false;

    bool operator==(const DeclarativeAddon&) const = default;
};

struct DeclarativeRuleProperties {
    DeclarativeRelations relations{};
    DeserListOrSingle<std::string> notices{};

    bool operator==(const DeclarativeRuleProperties&) const = default;
};

struct DeclarativeConditionalRule {
    std::vector<DeclarativeConditionSet> conditions{};
    DeclarativeRuleProperties properties{};

    bool operator==(const DeclarativeConditionalRule&) const = default;
};

/// A package written as data.
struct DeclarativePackage {
    PackageMetadata meta{};
    PackageProperties properties{};
    std::map<std::string, DeclarativeAddon> addons{};
    DeclarativeRelations relations{};
    std::vector<DeclarativeConditionalRule> conditional_rules{};

    static DeclarativePackage deserialize(std::string_view text);
    std::string serialize() const;

    /// The content version that `version` stands for: itself, unless it is an addon version's `version`.
    std::string content_version_of(const std::string& version) const;

    /// `request` with this package's slug, and with content versions throughout its version pattern.
    PkgRequest declared_form(PkgRequest request) const;

    bool operator==(const DeclarativePackage&) const = default;
};

json::Form<DeclarativeConditionSet> describe(json::Tag<DeclarativeConditionSet>);
json::Form<DeclarativeRelations> describe(json::Tag<DeclarativeRelations>);
json::Form<DeclarativeAddonVersion> describe(json::Tag<DeclarativeAddonVersion>);
json::Form<DeclarativeAddon> describe(json::Tag<DeclarativeAddon>);
json::Form<DeclarativeRuleProperties> describe(json::Tag<DeclarativeRuleProperties>);
json::Form<DeclarativeConditionalRule> describe(json::Tag<DeclarativeConditionalRule>);
json::Form<DeclarativePackage> describe(json::Tag<DeclarativePackage>);

} // namespace zorv::pkg
