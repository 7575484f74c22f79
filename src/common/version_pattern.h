#pragma once

#include "base/json/form.h"

#include <compare>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zorv {

/// Says which versions of the game or of a package are acceptable. Versions are plain texts, whose
/// order comes from a list of the known ones, oldest first.
struct VersionPattern {
    enum class Kind {
        Single, ///< "1.20"
        Latest, ///< "latest"
        Before, ///< "1.20-", inclusive
        After,  ///< "1.20+", inclusive
        Range,  ///< "1.18..1.20", inclusive
        Prefer, ///< "~1.20": any version, this one if possible
        Any,    ///< "*"
    };

    Kind kind = Kind::Any;
    /// The version named; the first one of a `Range`.
    std::string version{};
    /// The last version of a `Range`.
    std::string last{};

    /// Every text is a pattern. A backslash keeps a character from being read as syntax.
    static VersionPattern from_str(std::string_view text);
    static VersionPattern single(std::string version) { return {Kind::Single, std::move(version)}; }

    bool is_any() const { return kind == Kind::Any; }
    std::string to_string() const;
    /// As error messages show it: `After("1.20")`.
    std::string debug_text() const;

    bool matches(std::string_view candidate, std::span<const std::string> known) const;
    std::vector<std::string> matching_versions(std::span<const std::string> known) const;

    auto operator<=>(const VersionPattern&) const = default;
};

json::Form<VersionPattern> describe(json::Tag<VersionPattern>);

} // namespace zorv
