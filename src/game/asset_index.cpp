#include "game/asset_index.h"

#include "base/files.h"
#include "base/json/record.h"
#include "net/download.h"

namespace zorv::game {

json::Form<IndexEntry> describe(json::Tag<IndexEntry>) {
    return json::record(
        "IndexEntry", json::required("hash", &IndexEntry::hash), json::required("size", &IndexEntry::size));
}

json::Form<AssetIndex> describe(json::Tag<AssetIndex>) {
    return json::record("AssetIndex", json::required("objects", &AssetIndex::objects));
}

AssetIndex get_asset_index(std::string_view url, const fs::path& path, const InstallContext& context,
                           const Job& job) {
    const auto read_stored = [&] {
        return with_context("Failed to read asset index contents from file",
                            [&] { return json::read_text<AssetIndex>(read_file(path)); });
    };
    const auto download = [&] {
        auto index = with_context("Failed to download asset index", [&] {
            return net::download_json<AssetIndex>(url, context.client, job.stop);
        });
        with_context("Failed to serialize asset index to a file",
                     [&] { write_file(path, json::to_text(index)); });
        return index;
    };

    AssetIndex index;
    const auto failure =
        attempt([&] { index = context.updates.should_update_file(path) ? download() : read_stored(); });
    if (!failure)
        return index;

    job.output.show(TextKind::Error, TranslationKey::AssetIndexFailed);
    job.output.show(TextKind::Error, failure->message());
    job.output.show(TextKind::StartProcess, TranslationKey::Redownloading);
    return with_context("Failed to obtain asset index", download);
}

} // namespace zorv::game
