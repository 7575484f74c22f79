#pragma once

#include "common/pkg_request.h"
#include "config/package_entries.h"
#include "pkg/addon.h"
#include "pkg/relations.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace zorv::pkg {

inline constexpr std::size_t max_notices = 10;

/// What a package comes to for one instance. An addition that is refused changes nothing.
struct EvalData {
    PkgRequest package{};
    config::EvalPermissions permissions = config::EvalPermissions::Standard;

    std::vector<PackageAddon> addons{};
    PackageRelations relations{};
    std::vector<std::string> notices{};
    /// To run on installation; each is a program and its arguments.
    std::vector<std::vector<std::string>> commands{};
    /// The Minecraft versions that the chosen addon versions are made for.
    std::vector<std::string> minecraft_versions{};
    /// The release that was chosen.
    std::optional<std::string> content_version{};
    /// A custom instruction went to no plugin, or to one that did not know it.
    bool unhandled_custom_instruction = false;
    /// The package is only for the other side, so it gave nothing.
    bool for_other_side = false;

    void add_addon(AddonInstructionData data);
    void add_notice(std::string text);
    void add_command(std::vector<std::string> command);
};

} // namespace zorv::pkg
