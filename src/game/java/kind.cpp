#include "game/java/kind.h"

#include "base/name_table.h"

#include <array>

namespace zorv::game {
namespace {

using Source = JavaInstallationKind::Source;

constexpr auto built_in = std::to_array<Named<Source>>({
    {"auto", Source::Auto},
    {"system", Source::System},
    {"adoptium", Source::Adoptium},
    {"zulu", Source::Zulu},
});

} // namespace

JavaInstallationKind JavaInstallationKind::parse(std::string text) {
    if (const auto source = find_named(built_in, text))
        return {*source};
    return {Source::Custom, std::move(text)};
}

} // namespace zorv::game
