#pragma once

#include "base/name_table.h"

#include <compare>
#include <span>
#include <string>

namespace zorv::game {

/// Where an instance's Java runtime comes from.
struct JavaInstallationKind {
    enum class Source { Auto, System, Adoptium, Zulu, Custom };

    Source source = Source::Auto;
    /// For `Custom`: a kind that a plugin installs, or else the path of a runtime.
    std::string custom;

    /// One of the `built_in` names, exactly; any other text is a custom kind.
    static JavaInstallationKind parse(std::string text);
    /// Every kind but `Custom`, by the name that the configuration gives it, in the order they are offered.
    static std::span<const Named<Source>> built_in();

    auto operator<=>(const JavaInstallationKind&) const = default;
};

} // namespace zorv::game
