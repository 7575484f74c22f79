#pragma once

#include "base/json/form.h"

#include <optional>
#include <string>

namespace zorv::game {

/// One installable version, from Mojang's manifest or from a plugin.
struct VersionEntry {
    std::string id;
    /// "release", "snapshot", "old_alpha", "old_beta", or a kind of a plugin's own.
    std::string type = "release";
    /// Of the client metadata.
    std::string url;
    /// The metadata comes as the last file of a ZIP archive.
    bool is_zipped = false;
    std::optional<std::string> source;
    /// Of whatever is at `url`.
    std::optional<std::string> sha1;

    bool is_release() const { return type == "release"; }

    bool operator==(const VersionEntry&) const = default;
};

json::Form<VersionEntry> describe(json::Tag<VersionEntry>);

} // namespace zorv::game
