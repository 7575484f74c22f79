/*
 * Translates between the configured names of Java kinds and their sources through one table, which
 * parsing and listing share, so a name added there is both recognised and listed.
 */
#include "game/java/kind.h"

#include <array>

namespace zorv::game {
namespace {

using Source = JavaInstallationKind::Source;

constexpr auto built_in_kinds = std::to_array<Named<Source>>({
    {"auto", Source::Auto},
    {"system", Source::System},
    {"adoptium", Source::Adoptium},
    {"zulu", Source::Zulu},
});

} // namespace

JavaInstallationKind JavaInstallationKind::parse(std::string text) {
    if (const auto source = find_named(built_in_kinds, text))
        return {*source};
    return {Source::Custom, std::move(text)};
}

std::span<const Named<JavaInstallationKind::Source>> JavaInstallationKind::built_in() {
    return built_in_kinds;
}

} // namespace zorv::game
