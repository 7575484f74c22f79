#include "game/asset_index.h"

#include "base/json/record.h"
#include "base/json/record_file.h"
#include "base/text.h"
#include "net/download.h"

namespace zorv::game {
namespace {

/// The stored copy is trusted from then on, so one wrong digit in it would cost an asset for good.
std::string download_index(const AssetIndexInfo& source, const net::HttpClient& client,
                           const std::stop_token& stop, net::DocumentTries& tries) {
    auto bytes = tries.bytes(client, stop, source.size);
    const auto sha1 = source.sha1 ? trim(*source.sha1) : "";
    if (!sha1.empty() && !equals_ignoring_ascii_case(sha1, hex_digest(DigestKind::Sha1, bytes)))
        throw net::mismatched_file("Downloaded asset index failed its hash check", source.url, bytes);
    return bytes;
}

} // namespace

json::Form<IndexEntry> describe(json::Tag<IndexEntry>) {
    return json::record("IndexEntry",
                        json::required("hash", &IndexEntry::hash),
                        json::required("size", &IndexEntry::size))
        .straight_from_text();
}

json::Form<AssetIndex> describe(json::Tag<AssetIndex>) {
    return json::record(
               "AssetIndex",
               json::required("objects", &AssetIndex::objects),
               json::defaulted("map_to_resources", &AssetIndex::map_to_resources).omit_when_default())
        .array_form_of_first(1)
        // Its thousands of entries are most of the time between the index's arrival and their transfers.
        .straight_from_text();
}

AssetIndex get_asset_index(const AssetIndexInfo& source, const fs::path& path, const InstallContext& context,
                           const Job& job) {
    const auto read_stored = [&] {
        return with_context("Failed to read asset index contents from file",
                            [&] { return json::read_file<AssetIndex>(path); });
    };
    // The service's own bytes are stored, so that the copy keeps what this build does not read and can be
    // checked against the version's size and digest like any other file; one that differs (written again by
    // an earlier build, or cut short) is fetched again.
    // The tries share the bound of one, so that a server that is slow each time holds it only once.
    net::DocumentTries tries{source.url};
    const auto download = [&] {
        std::string bytes;
        auto index = with_context("Failed to download asset index", [&] {
            bytes = download_index(source, context.client, job.stop, tries);
            return net::parse_downloaded_json<AssetIndex>(bytes);
        });
        with_context("Failed to serialize asset index to a file", [&] { write_file(path, bytes); });
        return index;
    };

    AssetIndex index;
    const auto outdated = [&] {
        return context.updates.should_update_hashed_file(path, source.sha1.value_or(""), source.size);
    };
    const auto failure = attempt([&] { index = outdated() ? download() : read_stored(); });
    if (!failure)
        return index;

    job.output.show(TextKind::Error, msg::AssetIndexFailed);
    job.output.show(TextKind::Error, failure->message());
    job.output.show(TextKind::StartProcess, msg::Redownloading);
    // What would only be met again fails the second try at once, in the words of the first.
    if (failure->is_lasting())
        throw failure->under("Failed to obtain asset index");
    return with_context("Failed to obtain asset index", download);
}

} // namespace zorv::game
