/*
 * Puts a change into words: a count becomes a plain line, and any other change a message tied to
 * its package.
 */
#include "launcher/packages/change.h"

#include <fmt/core.h>

namespace zorv::launcher {

MessageContents PackageChange::to_message() const {
    const auto about_package = [&](std::string text) {
        return MessageContents::package(request, MessageContents::simple(std::move(text)));
    };
    switch (kind) {
    case Kind::Added: return about_package("Added");
    case Kind::AddedCount: return MessageContents::simple(fmt::format("Added {} packages", count));
    case Kind::Removed: return about_package("Removed");
    case Kind::RemovedCount: return MessageContents::simple(fmt::format("Removed {} packages", count));
    // With no default case, compilers can warn of a kind left out here. Version changes are worded
    // after the switch.
    case Kind::VersionChanged: break;
    }
    return about_package(old_version + " -> " + new_version);
}

} // namespace zorv::launcher
