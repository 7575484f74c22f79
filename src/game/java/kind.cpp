#include "game/java/kind.h"

#include <string_view>
#include <utility>

namespace zorv::game {

JavaInstallationKind JavaInstallationKind::parse(std::string text) {
    static constexpr std::pair<std::string_view, Source> built_in[] = {{"auto", Source::Auto},
                                                                       {"system", Source::System},
                                                                       {"adoptium", Source::Adoptium},
                                                                       {"zulu", Source::Zulu}};
    for (const auto& [name, named] : built_in)
        if (text == name)
            return {named};
    return {Source::Custom, std::move(text)};
}

} // namespace zorv::game
