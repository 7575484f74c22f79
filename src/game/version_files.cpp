#include "game/version_files.h"

#include "base/archive.h"
#include "base/json/record_file.h"
#include "base/text.h"
#include "common/io_settings.h"
#include "common/side.h"
#include "game/asset_installation.h"
#include "game/file_locations.h"
#include "game/library_install.h"
#include "net/download.h"

#include <algorithm>

namespace zorv::game {
namespace {

ClientMeta download_client_meta(const VersionEntry& entry, const fs::path& path,
                                const InstallContext& context, const Job& job) {
    const auto label = job.output.text(msg::StartDownloadingClientMeta);
    auto bytes = net::download_bytes_streamed(entry.url, label, context.client, job);

    const auto sha1 = entry.sha1 ? trim(*entry.sha1) : "";
    if (!sha1.empty() && !equals_ignoring_ascii_case(sha1, hex_digest(DigestKind::Sha1, bytes)))
        throw net::mismatched_file(
            fmt::format("Downloaded client metadata for {} failed its hash check", entry.id),
            entry.url,
            bytes);
    if (entry.is_zipped)
        bytes =
            last_file_of_zip(std::move(bytes), std::min(context.client.most_held(), net::most_document_size));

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
                                               const InstallContext& context) {
    const auto sha1 = source.sha1.value_or("");
    if (!context.updates.should_update_hashed_file(path, sha1, source.size))
        return std::nullopt;
    return net::FileDownload{
        .url = source.url, .path = path, .digests = {{DigestKind::Sha1, sha1}}, .size = source.size};
}

} // namespace

/// The last file of the archive, inflated a piece at a time and refused past `most`, the cap of the document
/// had it come unzipped: the archive's own ratio would let a few megabytes become gigabytes held and written.
/// A first pass only counts what each file inflates to, so that the second holds the last one in room made
/// for it once, never in a text that doubles past the cap as it grows.
std::string last_file_of_zip(std::string bytes, std::uint64_t most) {
    auto archive =
        with_context("Failed to open zip archive", [&] { return Archive::from_memory(std::move(bytes)); });
    const auto refuse = [&](const ArchiveEntry& entry) {
        fail("The zipped client meta's file {} is more than the {} bytes that a version's document may be",
             entry.name,
             most);
    };
    bool is_empty = true;
    // Which entry is the last file, and its size.
    std::optional<std::pair<std::size_t, std::uint64_t>> last;
    with_context("Failed to read zip file", [&] {
        std::size_t index = 0;
        archive.for_each([&](const ArchiveEntry& entry, const Archive::Contents& contents) {
            is_empty = false;
            const auto at = index++;
            if (entry.kind != ArchiveEntry::Kind::File)
                return;
            if (entry.size > most)
                refuse(entry);
            std::uint64_t size = 0;
            contents([&](std::string_view piece) {
                if (piece.size() > most - size)
                    refuse(entry);
                size += piece.size();
            });
            last = {at, size};
        });
    });
    if (!last)
        throw Error{is_empty ? "Zipped client meta has no files inside"
                             : "No files found for use in zip file"};
    const auto last_index = last->first;
    const auto size = last->second;
    std::string file;
    file.reserve(size);
    with_context("Failed to read zip file", [&] {
        std::size_t index = 0;
        archive.for_each([&](const ArchiveEntry& entry, const Archive::Contents& contents) {
            if (index++ != last_index)
                return;
            // The archive is the same bytes as before, but nothing is taken past the room made.
            contents([&](std::string_view piece) {
                if (piece.size() > size - file.size())
                    refuse(entry);
                file += piece;
            });
        });
    });
    return file;
}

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
        throw Error{"Minecraft version does not exist or was not found in the manifest"}.under_for_player(
            fmt::format(
                "The version manifest lists no Minecraft version '{}': choose a version that it lists", id));
    auto meta = read_stored_client_meta(*entry, path, context.updates, job.output);
    if (!meta)
        meta = download_client_meta(*entry, path, context, job);

    if (announced)
        job.output.show(TextKind::Success, "Client meta obtained");
    return *std::move(meta);
}

AssetIndex install_version_files(const LoadedVersion& version, const InstallContext& context,
                                 const Job& job) {
    const auto& downloads = version.meta->downloads;
    const auto jar = downloads ? downloads->client : DownloadInfo{};
    const auto jar_path = game_jar_path(context.paths, version.id);
    const bool jar_is_outdated =
        context.updates.should_update_hashed_file(jar_path, jar.sha1.value_or(""), jar.size);
    AssetInstallation assets = with_context("Failed to get game assets", [&] {
        return AssetInstallation{version, context};
    });
    const LibraryInstallation libraries = with_context("Failed to get game libraries", [&] {
        return LibraryInstallation{version, context};
    });

    auto& output = job.output;
    const ProcessScope process{output};
    FileBatch batch{get_transfer_limit(), output, job.stop};
    // Told first, since the assets are told of from the worker that reads their index, at any moment after.
    if (jar_is_outdated)
        output.show(TextKind::StartProcess, msg::StartDownloadingGameJar, ph::side = to_string(Side::Client));
    libraries.announce(output);
    // The asset index before all else, since the assets, most of the files, are unknown until it has come; so
    // its worker is also the likeliest to take the connection that fetched the version's document.
    assets.start(batch, job);
    if (jar_is_outdated && downloads) {
        // The largest file, whose bytes the bar follows as they arrive.
        const auto fetch = [&](const std::stop_token& stop, const FileBatch::Received& received) {
            constexpr net::FailureTexts failures{.fetch = "Failed to get response",
                                                 .write = "Failed to write downloaded bytes"};
            const net::FileDownload file{.url = jar.url,
                                         .path = jar_path,
                                         .digests = {{DigestKind::Sha1, jar.sha1.value_or("")}},
                                         .size = jar.size};
            with_context(game_jar_failure, [&] {
                if (!net::download_verified(file, context.client, stop, failures, received))
                    throw net::mismatched_file("Downloaded client game jar failed its hash check", jar.url);
            });
        };
        const auto report = [&] {
            batch.show_done(output.text(msg::GameJarDownloaded, ph::side = "Client"));
        };
        batch.add_file(jar.size.value_or(0), fetch, report);
        batch.expect(1);
    }
    libraries.start(batch);
    batch.show_count();
    batch.run();

    assets.finish(output);
    libraries.finish(output);
    return assets.take_index();
}

void obtain_log_config(const LoadedVersion& version, const InstallContext& context, const Job& job) {
    const auto& logging = version.meta->logging;
    if (!logging)
        return;
    const auto file =
        plan_download(logging->client.file, log_config_path(context.paths, version.id), context);
    if (file && !net::download_verified(*file, context.client, job.stop))
        throw net::mismatched_file("Downloaded logging configuration failed its hash check", file->url);
}

} // namespace zorv::game
