#pragma once

#include <fmt/core.h>

#include <cstdio>
#include <string_view>

namespace zorv::bench {

/// Prints a figure beside its target, as `figures.sh` does, and says whether it is met.
inline bool figure(std::string_view name, double value, double highest, std::string_view unit = "",
                   std::FILE* to = stdout) {
    const bool met = value <= highest;
    fmt::print(to, "{}: {:.3g}{} (at most {}{}){}\n", name, value, unit, highest, unit, met ? "" : " MISSED");
    std::fflush(to);
    return met;
}

} // namespace zorv::bench
