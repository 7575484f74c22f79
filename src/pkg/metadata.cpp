/*
 * Defines how package metadata is read from and written to JSON, and when it counts as empty.
 * Fields are all optional and are left out on writing when they have nothing to say, so sparse
 * metadata stays sparse.
 */
#include "pkg/metadata.h"

#include "base/json/choice.h"
#include "base/json/record.h"
#include "pkg/indexed_enum.h"

namespace zorv::pkg {

bool PackageMetadata::is_empty() const {
    // Compares with a blank that has the same format, so the format cancels out and a field added
    // later is covered too. A field that is present but holds an empty string still differs from
    // an absent one, so it makes this false.
    return *this == PackageMetadata{.long_description_format = long_description_format};
}

json::Form<LongDescriptionFormat> describe(json::Tag<LongDescriptionFormat>) {
    using enum LongDescriptionFormat;
    return json::enumeration<LongDescriptionFormat>("LongDescriptionFormat",
                                                    {{"markdown", Markdown}, {"h_t_m_l", Html}});
}

json::Form<PackageMetadata> describe(json::Tag<PackageMetadata>) {
    using T = PackageMetadata;
    // The two enumeration fields also accept numbers: for the format, 0 reads as "markdown", 1 as
    // "h_t_m_l", and 2 is refused. Each `ByNameOrIndex` names the last value of its enumeration,
    // so a value added after it must be named here instead. A Markdown format is not written and
    // reads back as absent, which means the same.
    return json::record(
        "PackageMetadata",
        json::optional("slug", &T::slug).omit_when_empty(),
        json::optional("name", &T::name).omit_when_empty(),
        json::optional("description", &T::description).omit_when_empty(),
        json::optional("long_description", &T::long_description).omit_when_empty(),
        json::optional("authors", &T::authors).omit_when_empty(),
        json::optional("package_maintainers", &T::package_maintainers).omit_when_empty(),
        json::optional("website", &T::website).omit_when_empty(),
        json::optional("support_link", &T::support_link).omit_when_empty(),
        json::optional("documentation", &T::documentation).omit_when_empty(),
        json::optional("source", &T::source).omit_when_empty(),
        json::optional("issues", &T::issues).omit_when_empty(),
        json::optional("community", &T::community).omit_when_empty(),
        json::optional("icon", &T::icon).omit_when_empty(),
        json::optional("banner", &T::banner).omit_when_empty(),
        json::optional("gallery", &T::gallery).omit_when_empty(),
        json::optional("license", &T::license).omit_when_empty(),
        json::optional("keywords", &T::keywords).omit_when_empty(),
        json::optional("categories", &T::categories)
            .omit_when_empty()
            .with(ByNameOrIndex<PackageCategory::Worldgen>{}),
        json::optional("downloads", &T::downloads).omit_when_empty(),
        json::optional("long_description_format", &T::long_description_format)
            .omit_when([](const auto& format) { return format != LongDescriptionFormat::Html; })
            .with(ByNameOrIndex<LongDescriptionFormat::Html>{}));
}

} // namespace zorv::pkg
