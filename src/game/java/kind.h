#pragma once

#include <compare>
#include <string>

namespace zorv::game {

/// Where an instance's Java runtime comes from.
struct JavaInstallationKind {
    enum class Source { Auto, System, Adoptium, Zulu, Custom };

    Source source = Source::Auto;
    /// For `Custom`: a kind that a plugin installs, or else the path of a runtime.
    std::string custom;

    /// "auto", "system", "adoptium" or "zulu", exactly; any other text is a custom kind.
    static JavaInstallationKind parse(std::string text);

    auto operator<=>(const JavaInstallationKind&) const = default;
};

} // namespace zorv::game
