#include "base/error.h"
#include "base/json/form.h"
#include "config/instance_config.h"
#include "config/written_config.h"
#include "game/asset_index.h"
#include "game/client_meta.h"
#include "pkg/declarative.h"
#include "pkg/modrinth/records.h"
#include "pkg/repo/index.h"
#include "plugin/manifest.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace zorv;

/// What is read from the document built only as far as the record reads it is what the whole tree gives, or
/// fails in the same words. Records that are never written are held to their failures alone.
template <class T>
void read_as_whole(std::string_view text, bool is_written) {
    const auto outcome = [&](const json::Value& document) -> std::string {
        try {
            const auto item = json::read<T>(document);
            return is_written ? json::to_text(item) : "read";
        } catch (const Error& error) {
            return error.message();
        }
    };
    const auto parsed = [&](const json::Reach& reach) -> std::optional<json::Value> {
        try {
            return json::parse(text, reach);
        } catch (const Error&) {
            return std::nullopt;
        }
    };
    const auto whole = parsed(json::Reach::everything());
    const auto pruned = parsed(json::reach_of<T>());
    if (whole.has_value() != pruned.has_value() || (whole && outcome(*whole) != outcome(*pruned)))
        std::abort();
}

/// Records that come only from the network are never written.
template <class T>
void read(std::string_view text) {
    read_as_whole<T>(text, false);
    try {
        static_cast<void>(json::read_text<T>(text));
    } catch (const Error&) {
    }
}

/// What is read is written back; that text reads again as the same record.
template <class T>
void read_and_write_back(std::string_view text) {
    read_as_whole<T>(text, true);
    std::string written;
    try {
        written = json::to_text(json::read_text<T>(text));
    } catch (const Error&) {
        return;
    }
    if (json::to_text(json::read_text<T>(written)) != written)
        std::abort();
}

/// What is read straight from the text is what the tree gives.
template <class T>
void read_straight(std::string_view text) {
    read_as_whole<T>(text, true);
    const auto straight = json::read_straight<T>(text);
    if (!straight)
        return;
    std::string by_tree;
    try {
        by_tree = json::to_text(json::read<T>(json::parse(text)));
    } catch (const Error&) {
        std::abort();
    }
    if (json::to_text(*straight) != by_tree)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte chooses the record, so that one corpus serves them all.
    const std::string_view text{reinterpret_cast<const char*>(data) + 1, size - 1};
    switch (data[0] % 9) {
    case 0: read_and_write_back<config::ConfigDeser>(text); break;
    case 1: read_and_write_back<config::InstanceConfig>(text); break;
    case 2: read_and_write_back<plugin::PluginManifest>(text); break;
    case 3: read_and_write_back<pkg::DeclarativePackage>(text); break;
    case 4: read_and_write_back<pkg::RepoIndex>(text); break;
    case 5: read<game::ClientMeta>(text); break;
    case 6: read<pkg::modrinth::Project>(text); break;
    case 7: read<pkg::modrinth::Version>(text); break;
    default: read_straight<game::AssetIndex>(text); break;
    }
    return 0;
}
