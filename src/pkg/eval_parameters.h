#pragma once

#include "common/loader.h"
#include "common/package_kinds.h"
#include "common/side.h"
#include "config/language.h"
#include "config/package_entries.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorv::pkg {

/// The facts about an instance that are the same for all of its packages.
struct EvalConstants {
    /// The Minecraft version, when it is known.
    std::optional<std::string> version{};
    /// Every Minecraft version, oldest first.
    std::vector<std::string> version_list{};
    Loader loader{};
    config::Language language = config::Language::AmericanEnglish;
};

/// How one package is to be evaluated.
struct EvalParameters {
    /// The features that are turned on.
    std::vector<std::string> features{};
    /// The releases that may be chosen; any, when empty.
    std::vector<std::string> content_versions{};
    std::vector<std::string> preferred_content_versions{};
    Side side = Side::Client;
    PackageStability stability = PackageStability::Latest;
    /// Skips the support checks, and chooses addon versions by content version alone.
    bool force = false;
    config::EvalPermissions permissions = config::EvalPermissions::Standard;
    std::shared_ptr<const EvalConstants> constants = std::make_shared<const EvalConstants>();
};

} // namespace zorv::pkg
