#include "support/pkg/stand_in_repository.h"

#include "base/digest.h"

#include <fmt/core.h>

namespace zorv::test {
namespace {

constexpr const char* api_folder = "/api/zorv_launcher/";

} // namespace

// Publishing here lets the index answer, with no packages yet, before anything is added.
StandInRepository::StandInRepository(StandInWeb& web, std::string url) : web_{web}, url_{std::move(url)} {
    publish();
}

std::string StandInRepository::index_url() const {
    return url_ + api_folder + "index.json";
}

StandInRepository& StandInRepository::describe_as(pkg::RepoMetadata metadata) {
    index_.metadata = std::move(metadata);
    return publish();
}

StandInRepository& StandInRepository::add_script(const std::string& id, std::string script,
                                                 pkg::PackageFlags flags) {
    return add(id, std::move(script), {.path = "packages/" + id + ".pkg.txt", .flags = std::move(flags)});
}

StandInRepository& StandInRepository::add_declarative(const std::string& id, std::string json,
                                                      pkg::PackageFlags flags) {
    return add(id,
               std::move(json),
               {.path = "packages/" + id + ".json",
                .content_type = pkg::PackageContentType::Declarative,
                .flags = std::move(flags)});
}

StandInRepository& StandInRepository::add_mod(const std::string& id, const std::vector<ModRelease>& releases,
                                              pkg::PackageFlags flags) {
    pkg::DeclarativePackage package{.meta = {.name = id}, .properties = {.types = {PackageType::Mod}}};
    auto& content_versions = package.properties.content_versions.emplace();
    for (const auto& [version, relations, conditions] : releases) {
        // Id `a` and version `1.0` give `a-1.0.jar`. The same string is the file's name, its
        // contents and the text hashed below, so the digest matches what is served.
        const auto name = fmt::format("{}-{}.jar", id, version);
        content_versions.push_back(version);
        auto own_conditions = conditions;
        // Replaces any content versions the caller's conditions held; the other conditions stay.
        own_conditions.content_versions = DeserListOrSingle<std::string>{version};
        package.addons["mod"].versions.push_back(
            {.conditions = std::move(own_conditions),
             .relations = relations,
             .filename = name,
             .url = add_file(name, name),
             .version = version,
             .hashes = {.sha256 = hex_digest(DigestKind::Sha256, name)}});
    }
    return add_declarative(id, package.serialize(), std::move(flags));
}

std::string StandInRepository::add_file(const std::string& name, std::string contents) {
    web_.serve(file_url(name), std::move(contents));
    return file_url(name);
}

StandInRepository& StandInRepository::add(const std::string& id, std::string text, pkg::RepoPkgEntry entry) {
    // The entry must have a `path`, read here before the entry is moved from. The text is served
    // before the index that names it.
    web_.serve(url_ + api_folder + *entry.path, std::move(text));
    // A repeated id replaces its entry, but nothing here withdraws the text served at an earlier
    // path.
    index_.packages[id] = std::move(entry);
    return publish();
}

StandInRepository& StandInRepository::publish() {
    web_.serve(index_url(), json::to_text(index_));
    return *this;
}

} // namespace zorv::test
