#pragma once

#include "app/ops/packages.h"
#include "gui/config/config_draft.h"

namespace zorv::gui {

/// Something that an instance or template contains.
struct ContentItem {
    /// In the order in which they are listed. An `Addon` is a file that belongs to no package.
    enum class Kind { Modpack, Package, Addon };

    Kind kind = Kind::Package;
    /// Of no meaning for an `Addon`.
    PkgRequest request{};
    std::string name{};
    bool configured = false;
    bool installed = false;
    /// It is here only because a parent template configures it.
    bool inherited = false;
    bool files_present = true;
    std::optional<std::string> locked_version{};
    /// Of an `Addon`. A package says its own.
    std::optional<PackageType> type{};
    std::vector<launcher::LockfileAddon> addons{};
    std::vector<PkgRequest> modpack_packages{};
};

/// Joins what is configured, what is inherited, what the lock file records and what lies in the folders.
std::vector<ContentItem> gather_content(const ConfigDraft& draft, const app::LockedContent& locked,
                                        std::span<const launcher::InstalledAddonFile> files);

/// Every package that the items show, once each, in order.
std::vector<PkgRequest> requests_of(std::span<const ContentItem> items);

PackageType package_type_of(AddonKind kind);

} // namespace zorv::gui
