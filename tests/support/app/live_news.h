#pragma once

#include "app/game_output.h"

#include <string>

namespace zorv::test {

/// What the look handed over, copied out of the text that it shares.
inline std::string news_of(const app::LiveOutput& look) {
    std::string news;
    look.text.for_each_run(look.news_from, [&](std::uint64_t, std::string_view run) { news += run; });
    return news;
}

} // namespace zorv::test
