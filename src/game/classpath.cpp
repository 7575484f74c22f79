#include "game/classpath.h"

#include "common/launcher_version.h"

#include <set>

namespace zorv::game {
namespace {

/// "9.6" for ".../asm-9.6.jar"; nothing for ".../asm-tree-9.6.jar".
std::optional<std::string> asm_version_of(std::string_view entry) {
    const auto stem = to_utf8(to_path(entry).stem());
    constexpr std::string_view prefix = "asm-";
    if (!stem.starts_with(prefix) || stem.find('-', prefix.size()) != std::string::npos)
        return std::nullopt;
    return stem.substr(prefix.size());
}

/// The last of equals.
const std::string* newest_asm(std::span<const std::string> entries) {
    const std::string* newest = nullptr;
    std::string newest_version;
    for (const auto& entry : entries) {
        const auto version = asm_version_of(entry);
        if (!version || (newest != nullptr && compare_versions(newest_version, *version) > 0))
            continue;
        newest = &entry;
        newest_version = *version;
    }
    return newest;
}

} // namespace

std::vector<std::string> build_classpath(std::span<const LibraryFile> libraries,
                                         const LaunchModifications& modifications, const fs::path& game_jar) {
    std::vector<std::string> entries;
    for (const auto& library : libraries)
        entries.push_back(to_utf8(library.path));
    for (const auto& entry : modifications.classpath_extension)
        entries.push_back(entry);
    if (!modifications.exclude_game_jar)
        entries.push_back(to_utf8(game_jar));

    const auto* const kept_asm = newest_asm(entries);
    std::set<std::string_view> seen;
    std::vector<std::string> classpath;
    for (const auto& entry : entries)
        if ((&entry == kept_asm || !asm_version_of(entry)) && seen.insert(entry).second)
            classpath.push_back(entry);
    return classpath;
}

} // namespace zorv::game
