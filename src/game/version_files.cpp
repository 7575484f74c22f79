#include "game/version_files.h"

#include "base/archive.h"
#include "base/json/file.h"
#include "base/text.h"
#include "game/store.h"
#include "net/download.h"

namespace zorv::game {
namespace {

std::string last_file_of_zip(std::string bytes) {
    auto archive =
        with_context("Failed to open zip archive", [&] { return Archive::from_memory(std::move(bytes)); });
    bool is_empty = true;
    std::optional<std::string> last;
    with_context("Failed to read zip file", [&] {
        archive.for_each([&](const ArchiveEntry& entry, const Archive::Contents& contents) {
            is_empty = false;
            if (entry.kind == ArchiveEntry::Kind::File)
                contents([&file = last.emplace()](std::string_view piece) { file += piece; });
        });
    });
    if (!last)
        throw Error{is_empty ? "Zipped client meta has no files inside"
                             : "No files found for use in zip file"};
    return *std::move(last);
}

ClientMeta download_client_meta(const VersionEntry& entry, const fs::path& path,
                                const InstallContext& context, const Job& job) {
    const auto label = job.output.text(TranslationKey::StartDownloadingClientMeta);
    auto bytes = net::download_bytes_streamed(entry.url, label, context.client, job);

    const auto sha1 = entry.sha1 ? trim(*entry.sha1) : "";
    if (!sha1.empty() && !equals_ignoring_ascii_case(sha1, hex_digest(DigestKind::Sha1, bytes)))
        fail("Downloaded client metadata for {} failed its hash check", entry.id);
    if (entry.is_zipped)
        bytes = last_file_of_zip(std::move(bytes));

    with_context("Failed to write client meta to a file", [&] { write_file(path, bytes); });
    return with_context("Failed to parse client meta", [&] { return json::read_text<ClientMeta>(bytes); });
}

std::optional<ClientMeta> read_stored_client_meta(const VersionEntry& entry, const fs::path& path,
                                                  const UpdateManager& updates, LauncherOutput& output) {
    // The digest of a zipped entry is that of the archive, which is not kept.
    if (updates.should_update_hashed_file(path, entry.is_zipped ? "" : entry.sha1.value_or("")))
        return std::nullopt;
    std::optional<ClientMeta> meta;
    if (const auto failure = attempt([&] { meta = json::read_file<ClientMeta>(path); }))
        output.show(TextKind::Warning,
                    fmt::format("Cached client metadata for {} is unreadable ({}); downloading it again",
                                entry.id,
                                failure->message()),
                    MessageLevel::Debug);
    return meta;
}

/// Nothing when the file at `path` will do.
std::optional<net::FileDownload> plan_download(const DownloadInfo& source, const fs::path& path,
                                               const UpdateManager& updates) {
    const auto sha1 = source.sha1.value_or("");
    if (!updates.should_update_hashed_file(path, sha1))
        return std::nullopt;
    return net::FileDownload{source.url, path, {{DigestKind::Sha1, sha1}}};
}

} // namespace

ClientMeta obtain_client_meta(std::string_view id, const VersionManifest& manifest,
                              const InstallContext& context, const Job& job) {
    const auto path = client_meta_path(context.paths, id);
    std::optional<ProcessScope> announced;
    if (!context.updates.is_shallow() || !path_exists(path)) {
        announced.emplace(job.output);
        job.output.show(TextKind::StartProcess, "Obtaining client metadata");
    }

    const auto* const entry = manifest.find(id);
    if (entry == nullptr)
        throw Error{"Minecraft version does not exist or was not found in the manifest"};
    auto meta = read_stored_client_meta(*entry, path, context.updates, job.output);
    if (!meta)
        meta = download_client_meta(*entry, path, context, job);

    if (announced)
        job.output.show(TextKind::Success, "Client meta obtained");
    return *std::move(meta);
}

void obtain_game_jar(const LoadedVersion& version, const InstallContext& context, const Job& job) {
    const auto& downloads = version.meta->downloads;
    const auto jar = plan_download(downloads ? downloads->client : DownloadInfo{},
                                   game_jar_path(context.paths, version.id),
                                   context.updates);
    if (!jar)
        return;

    const ProcessScope process{job.output};
    const auto label = job.output.text(TranslationKey::StartDownloadingGameJar, {{"side", "client"}});
    job.output.show(TextKind::StartProcess, label);
    if (!downloads)
        return;
    if (!net::download_file_streamed(*jar, label, context.client, job))
        throw Error{"Downloaded client game jar failed its hash check"};
    job.output.show(TextKind::Success, TranslationKey::GameJarDownloaded, {{"side", "Client"}});
}

void obtain_log_config(const LoadedVersion& version, const InstallContext& context, const Job& job) {
    const auto& logging = version.meta->logging;
    if (!logging)
        return;
    const auto file =
        plan_download(logging->client.file, log_config_path(context.paths, version.id), context.updates);
    if (file && !net::download_verified(*file, context.client, job.stop))
        throw Error{"Downloaded logging configuration failed its hash check"};
}

} // namespace zorv::game
