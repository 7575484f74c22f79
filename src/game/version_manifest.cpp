#include "game/version_manifest.h"

#include "base/error.h"
#include "base/json/record.h"
#include "base/json/record_file.h"
#include "common/runtime_config.h"
#include "game/file_locations.h"
#include "net/download.h"

#include <algorithm>
#include <ranges>

namespace zorv::game {
namespace {

std::optional<VersionManifest> read_stored(const InstallContext& context) {
    const auto path = version_manifest_path(context.paths);
    std::optional<VersionManifest> stored;
    if (!context.updates.should_update_file(path))
        ignore_failure("an unreadable stored manifest is fetched again",
                       [&] { stored = json::read_file<VersionManifest>(path); });
    return stored;
}

bool lists(const VersionManifest& manifest, const MinecraftVersion& version) {
    const auto id = manifest.resolve(version);
    return id && manifest.find(*id) != nullptr;
}

VersionManifest download(const InstallContext& context, const Job& job, net::DocumentTries& tries) {
    const auto label = job.output.text(msg::StartDownloadingVersionManifest);
    const auto& url = runtime_config().apis.minecraft_version_manifest;
    // The context's client shows its waits already.
    const auto bytes = tries.streamed(label, context.client, job);
    const auto host = net::Url::parse(url);
    auto manifest = net::reading_answer(
        host ? host->host : url, bytes, [&] { return net::parse_downloaded_json<VersionManifest>(bytes); });
    with_context("Failed to write manifest to a file",
                 [&] { write_file(version_manifest_path(context.paths), json::to_text(manifest)); });
    return manifest;
}

VersionManifest download_or_fall_back(const InstallContext& context, const Job& job) {
    VersionManifest manifest;
    // The tries share the bound of one, so that a server that is slow each time holds it only once.
    net::DocumentTries tries{runtime_config().apis.minecraft_version_manifest};
    const auto try_download = [&] { return attempt([&] { manifest = download(context, job, tries); }); };

    auto failure = try_download();
    if (failure) {
        job.output.show(TextKind::Error, "Failed to obtain version manifest");
        job.output.show(TextKind::Error, failure->message());
        job.output.show(TextKind::StartProcess, "Redownloading");
        // A server that stopped answering, a refused redirect or a held host would only be met again, so the
        // second try fails at once in the words of the first.
        if (!failure->is_lasting())
            failure = try_download();
    }
    if (!failure)
        return manifest;

    auto stored = read_stored(context);
    if (!stored)
        throw failure->under("Failed to download manifest contents");
    job.output.show(TextKind::Warning, "The version manifest could not be downloaded; using the stored copy");
    return *std::move(stored);
}

} // namespace

std::optional<std::string> VersionManifest::resolve(const MinecraftVersion& version) const {
    if (version.kind == MinecraftVersion::Kind::Version)
        return version.id;
    if (!latest)
        return std::nullopt;
    return version.kind == MinecraftVersion::Kind::Latest ? latest->release : latest->snapshot;
}

const VersionEntry* VersionManifest::find(std::string_view id) const {
    const auto entry = std::ranges::find(versions, id, &VersionEntry::id);
    return entry == versions.end() ? nullptr : &*entry;
}

VersionManifestAndList::VersionManifestAndList(VersionManifest official,
                                               std::span<const VersionEntry> extra_versions)
    : manifest{std::move(official)} {
    auto& versions = manifest.versions;
    for (const auto& extra : extra_versions) {
        if (const auto same = std::ranges::find(versions, extra.id, &VersionEntry::id);
            same != versions.end())
            *same = extra;
        else
            versions.insert(versions.begin(), extra);
    }
    for (auto entry = versions.rbegin(); entry != versions.rend(); ++entry)
        list.push_back(entry->id);
}

bool VersionManifestAndList::is_at_most(std::string_view id, std::string_view boundary) const {
    const auto last = std::ranges::find(list, boundary);
    return last != list.end() && std::ranges::find(list, id) <= last;
}

VersionManifestAndList obtain_version_manifest(const std::optional<MinecraftVersion>& requested,
                                               std::span<const VersionEntry> extra_versions,
                                               const InstallContext& context, const Job& job) {
    std::optional<ProcessScope> announced;
    if (!context.updates.is_shallow() || !path_exists(version_manifest_path(context.paths))) {
        announced.emplace(job.output);
        job.output.show(TextKind::StartProcess, "Obtaining version manifest");
    }

    std::optional<VersionManifestAndList> versions;
    if (auto stored = requested ? read_stored(context) : std::nullopt)
        versions.emplace(*std::move(stored), extra_versions);
    if (!versions || !lists(versions->manifest, *requested))
        with_context("Failed to get version manifest",
                     [&] { versions.emplace(download_or_fall_back(context, job), extra_versions); });

    if (announced)
        job.output.show(TextKind::Success, "Version manifest obtained");
    return *std::move(versions);
}

json::Form<LatestVersions> describe(json::Tag<LatestVersions>) {
    return json::record("LatestVersions",
                        json::required("release", &LatestVersions::release),
                        json::required("snapshot", &LatestVersions::snapshot));
}

json::Form<VersionManifest> describe(json::Tag<VersionManifest>) {
    return json::record("VersionManifest",
                        json::optional("latest", &VersionManifest::latest),
                        json::required("versions", &VersionManifest::versions));
}

} // namespace zorv::game
