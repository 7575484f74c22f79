/*
 * Ties the index document of a basic repository to its JSON keys. The index form holds the
 * metadata and a map from package id to entry, and each of those has a form of its own. All keys
 * are declared as defaulted and none as required.
 */
#include "pkg/repo/index.h"

#include "base/json/record.h"
#include "pkg/indexed_enum.h"

namespace zorv::pkg {

// The launcher version has `pelq_version` as a second key. The two lists of enum values are given
// a ByNameOrIndex rule of their own.
json::Form<RepoMetadata> describe(json::Tag<RepoMetadata>) {
    return json::record("RepoMetadata",
                        json::defaulted("name", &RepoMetadata::name),
                        json::defaulted("description", &RepoMetadata::description),
                        json::defaulted("zorv_version", &RepoMetadata::zorv_version).alias("pelq_version"),
                        json::defaulted("color", &RepoMetadata::color),
                        json::defaulted("text_color", &RepoMetadata::text_color),
                        json::defaulted("icon", &RepoMetadata::icon),
                        json::defaulted("package_types", &RepoMetadata::package_types)
                            .with(ByNameOrIndex<PackageType::Modpack>{}),
                        json::defaulted("package_categories", &RepoMetadata::package_categories)
                            .with(ByNameOrIndex<PackageCategory::Worldgen>{}));
}

// An entry with neither `url` nor `path` is not refused here but when its package is queried, so
// that it does not cost the rest of the index.
json::Form<RepoPkgEntry> describe(json::Tag<RepoPkgEntry>) {
    return json::record("RepoPkgEntry",
                        json::defaulted("url", &RepoPkgEntry::url),
                        json::defaulted("path", &RepoPkgEntry::path),
                        json::defaulted("content_type", &RepoPkgEntry::content_type),
                        json::defaulted("flags", &RepoPkgEntry::flags));
}

json::Form<RepoIndex> describe(json::Tag<RepoIndex>) {
    return json::record("RepoIndex",
                        json::defaulted("metadata", &RepoIndex::metadata),
                        json::defaulted("packages", &RepoIndex::packages));
}

} // namespace zorv::pkg
