#pragma once

#include "base/error.h"
#include "gui/qt_text.h"

namespace zorv::gui {

/// What a page shows of a failure in its own line, as the toast's face does: the innermost sentence written
/// for the player, which names what failed and what to do, or the whole chain where none was written.
inline QString shown_failure(const Error& failure) {
    return to_qt(failure.has_player_sentence() ? failure.player_sentence() : failure.one_line());
}

/// The whole chain, for a page's details or tip; empty where `shown_failure` shows it already.
inline QString failure_details(const Error& failure) {
    const auto shown = shown_failure(failure);
    const auto whole = to_qt(failure.one_line());
    return whole == shown ? QString{} : whole;
}

} // namespace zorv::gui
