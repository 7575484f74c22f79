#include "game/asset_index.h"

#include "base/json/file.h"
#include "base/json/record.h"
#include "base/text.h"
#include "net/download.h"

namespace zorv::game {
namespace {

/// The stored copy is trusted from then on, so one wrong digit in it would cost an asset for good.
AssetIndex download_index(const AssetIndexInfo& source, const net::HttpClient& client,
                          const std::stop_token& stop) {
    const auto bytes = net::download_bytes(source.url, client, stop);
    const auto sha1 = source.sha1 ? trim(*source.sha1) : "";
    if (!sha1.empty() && !equals_ignoring_ascii_case(sha1, hex_digest(DigestKind::Sha1, bytes)))
        throw Error{"Downloaded asset index failed its hash check"};
    return net::parse_downloaded_json<AssetIndex>(bytes);
}

} // namespace

json::Form<IndexEntry> describe(json::Tag<IndexEntry>) {
    return json::record(
        "IndexEntry", json::required("hash", &IndexEntry::hash), json::required("size", &IndexEntry::size));
}

json::Form<AssetIndex> describe(json::Tag<AssetIndex>) {
    // Kept in the stored copy, which later launches read instead of the service's.
    return json::record(
        "AssetIndex",
        json::required("objects", &AssetIndex::objects),
        json::defaulted("map_to_resources", &AssetIndex::map_to_resources).omit_when_default());
}

AssetIndex get_asset_index(const AssetIndexInfo& source, const fs::path& path, const InstallContext& context,
                           const Job& job) {
    const auto read_stored = [&] {
        return with_context("Failed to read asset index contents from file",
                            [&] { return json::read_file<AssetIndex>(path); });
    };
    const auto download = [&] {
        auto index = with_context("Failed to download asset index",
                                  [&] { return download_index(source, context.client, job.stop); });
        with_context("Failed to serialize asset index to a file",
                     [&] { write_file(path, json::to_text(index)); });
        return index;
    };

    AssetIndex index;
    const auto failure =
        attempt([&] { index = context.updates.should_update_file(path) ? download() : read_stored(); });
    if (!failure)
        return index;

    job.output.show(TextKind::Error, msg::AssetIndexFailed);
    job.output.show(TextKind::Error, failure->message());
    job.output.show(TextKind::StartProcess, msg::Redownloading);
    return with_context("Failed to obtain asset index", download);
}

} // namespace zorv::game
