/*
 * Ties each JSON key of a package's properties to its member, and tells whether the properties say
 * anything at all.
 */
#include "pkg/properties.h"

#include "base/json/record.h"
#include "pkg/indexed_enum.h"

namespace zorv::pkg {

// Compares with a default value through the defaulted `operator==`, so new members are covered
// without a change here. An optional that is set counts even if what it holds is an empty list or
// `false`.
bool PackageProperties::is_empty() const {
    return *this == PackageProperties{};
}

json::Form<PackageProperties> describe(json::Tag<PackageProperties>) {
    using T = PackageProperties;
    // Unlike the comparison, this list has to be extended by hand: a member without an entry has
    // no place in the JSON. `types` is `defaulted` because it is a plain vector, with no state for
    // an absent key.
    return json::record(
        "PackageProperties",
        json::defaulted("types", &T::types).omit_when_empty().with(ByNameOrIndex<PackageType::Modpack>{}),
        json::optional("features", &T::features).omit_when_empty(),
        json::optional("default_features", &T::default_features).omit_when_empty(),
        json::optional("content_versions", &T::content_versions).omit_when_empty(),
        json::optional("modrinth_id", &T::modrinth_id).omit_when_empty(),
        json::optional("curseforge_id", &T::curseforge_id).omit_when_empty(),
        json::optional("smithed_id", &T::smithed_id).omit_when_empty(),
        json::optional("supported_versions", &T::supported_versions).omit_when_empty(),
        json::optional("supported_loaders", &T::supported_loaders).omit_when_empty(),
        json::optional("supported_sides", &T::supported_sides)
            .omit_when_empty()
            .with(ByNameOrIndex<Side::Server>{}),
        json::optional("supported_operating_systems", &T::supported_operating_systems)
            .omit_when_empty()
            .with(ByNameOrIndex<OperatingSystem::Other>{}),
        json::optional("supported_architectures", &T::supported_architectures)
            .omit_when_empty()
            .with(ByNameOrIndex<Architecture::Other>{}),
        json::optional("tags", &T::tags).omit_when_empty(),
        json::optional("open_source", &T::open_source).omit_when_empty());
}

} // namespace zorv::pkg
