#pragma once

#include "game/install_context.h"

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>

namespace zorv::game {

/// A runtime that a vendor offers.
struct JavaRelease {
    std::string version;
    /// The archive's top folder.
    std::string folder;
    std::string url;
    /// Empty when the vendor gives none, and then refused by the installers.
    std::string sha256;
    /// The archive's, when the vendor states it.
    std::optional<std::uint64_t> size{};
};

/// A runtime is code that the launcher runs, so it and its digest come only over https, whatever the answer
/// that names them says.
void require_https(std::string_view url);

/// The newest JRE, or the JDK for a version that has no JRE.
JavaRelease fetch_adoptium_package(std::uint16_t major_version, const InstallContext& context,
                                   const std::stop_token& stop);

/// The newest JRE, a certified one if there is one.
JavaRelease fetch_zulu_package(std::uint16_t major_version, const InstallContext& context,
                               const std::stop_token& stop);

} // namespace zorv::game
