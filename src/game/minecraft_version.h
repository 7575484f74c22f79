#pragma once

#include "base/json/form.h"

#include <string>

namespace zorv::game {

/// The game version that is asked for; the manifest says which id the latest ones have.
struct MinecraftVersion {
    enum class Kind { Version, Latest, LatestSnapshot };

    Kind kind = Kind::Version;
    /// Empty unless the kind is `Version`.
    std::string id;

    /// "latest", "latest_snapshot" or a version id.
    static MinecraftVersion parse(std::string text);
    std::string text() const;

    bool operator==(const MinecraftVersion&) const = default;
};

json::Form<MinecraftVersion> describe(json::Tag<MinecraftVersion>);

} // namespace zorv::game
