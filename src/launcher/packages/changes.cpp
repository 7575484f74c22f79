/*
 * Compares the resolved packages with the lock file to find what an installation would add, change
 * or remove. Both sides are matched by text, so a request's `to_string` must give the very key
 * that the lock file uses. Additions and version changes come in the order of resolution, and
 * removals follow them.
 */
#include "launcher/packages/changes.h"

#include <algorithm>
#include <cstdint>
#include <set>

namespace zorv::launcher {
namespace {

using Kind = PackageChange::Kind;

// Signed, like the result of `std::ranges::count` that it is compared with.
constexpr std::ptrdiff_t most_listed = 50;

// Exactly 50 stay listed; 51 are erased, and one count of 51 goes to the end of the list.
void fold_if_many(std::vector<PackageChange>& changes, Kind listed, Kind counted) {
    const auto count = std::ranges::count(changes, listed, &PackageChange::kind);
    if (count <= most_listed)
        return;
    std::erase_if(changes, [&](const PackageChange& change) { return change.kind == listed; });
    // The field has 16 bits, so a larger number is capped at 65535 and does not wrap round to a
    // small one.
    changes.push_back(
        {.kind = counted, .count = static_cast<std::uint16_t>(std::min<std::ptrdiff_t>(count, UINT16_MAX))});
}

} // namespace

std::vector<std::string> unwanted_package_keys(std::span<const ResolvedPackage> resolved,
                                               const InstanceLockfileContents& locked) {
    std::set<std::string> wanted;
    for (const auto& package : resolved)
        wanted.insert(package.request.to_string());
    std::vector<std::string> unwanted;
    for (const auto& [key, installed] : locked.packages)
        if (!wanted.contains(key))
            unwanted.push_back(key);
    return unwanted;
}

std::vector<PackageChange> list_package_changes(std::span<const ResolvedPackage> resolved,
                                                const InstanceLockfileContents& locked) {
    std::vector<PackageChange> changes;
    for (const auto& [request, evaluation] : resolved) {
        const auto& version = evaluation.content_version;
        const auto installed = locked.packages.find(request.to_string());
        if (installed == locked.packages.end()) {
            changes.push_back({.kind = Kind::Added, .request = request});
            if (version)
                changes.back().request.content_version = VersionPattern::single(*version);
        } else if (const auto& old_version = installed->second.content_version; old_version != version) {
            // Either side may lack a version: from none to 6 reads "None -> 6", while none on both
            // sides is no change.
            changes.push_back({.kind = Kind::VersionChanged,
                               .request = request,
                               .old_version = old_version.value_or("None"),
                               .new_version = version.value_or("None")});
        }
    }
    for (const auto& key : unwanted_package_keys(resolved, locked))
        changes.push_back({.kind = Kind::Removed, .request = locked_request(key)});

    // Folding has to wait until the list is complete. Version changes stay listed, however many
    // there are.
    fold_if_many(changes, Kind::Added, Kind::AddedCount);
    fold_if_many(changes, Kind::Removed, Kind::RemovedCount);
    return changes;
}

} // namespace zorv::launcher
