#pragma once

#include "base/error.h"

namespace zorv::test {

/// What `work` throws, as its messages joined with ": ", or "no failure".
template <std::invocable Work>
std::string failure_of(Work&& work) {
    try {
        std::forward<Work>(work)();
        return "no failure";
    } catch (const std::exception&) {
        return Error::current().one_line();
    }
}

/// The sentence for the player of what `work` throws, or "unmarked: " and its messages where it has none.
template <std::invocable Work>
std::string player_sentence_of(Work&& work) {
    try {
        std::forward<Work>(work)();
        return "no failure";
    } catch (const std::exception&) {
        const auto error = Error::current();
        return error.has_player_sentence() ? error.player_sentence() : "unmarked: " + error.one_line();
    }
}

} // namespace zorv::test
