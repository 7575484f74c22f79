#include "config/package_entries.h"

#include "base/json/choice.h"
#include "base/json/record.h"
#include "config/short_form.h"

#include <algorithm>

namespace zorv::config {

void add_or_replace_package(PackageList& list, PackageConfigDeser entry) {
    const auto present = std::ranges::find(list, entry.get_request(), &PackageConfigDeser::get_request);
    if (present == list.end())
        list.push_back(std::move(entry));
    else
        present->id = std::move(entry.id);
}

json::Form<EvalPermissions> describe(json::Tag<EvalPermissions>) {
    using enum EvalPermissions;
    return json::enumeration<EvalPermissions>(
        "EvalPermissions", {{"restricted", Restricted}, {"standard", Standard}, {"elevated", Elevated}});
}

json::Form<PackageConfigDeser> describe(json::Tag<PackageConfigDeser>) {
    using Entry = PackageConfigDeser;
    json::Form<Entry> object = json::record(
        "FullPackageConfig",
        json::required("id", &Entry::id).alias("req"),
        json::defaulted("features", &Entry::features).omit_when_empty(),
        json::defaulted("use_default_features", &Entry::use_default_features).omit_when_default(),
        json::defaulted("permissions", &Entry::permissions).omit_when_default(),
        json::defaulted("stability", &Entry::stability).omit_when_empty(),
        json::defaulted("worlds", &Entry::worlds).omit_when_empty(),
        json::defaulted("content_version", &Entry::content_version).omit_when_empty(),
        json::defaulted("optional", &Entry::optional).omit_when_default());
    return short_or_object("PackageConfigDeser", std::move(object), &Entry::id);
}

json::Form<PackageOverrides> describe(json::Tag<PackageOverrides>) {
    return json::record("PackageOverrides",
                        json::defaulted("suppress", &PackageOverrides::suppress),
                        json::defaulted("force", &PackageOverrides::force));
}

} // namespace zorv::config
