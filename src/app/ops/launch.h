#pragma once

#include "app/operation.h"
#include "common/window_text.h"
#include "game/quick_play.h"
#include "launcher/instances/running.h"

namespace zorv::app {

/// Its task ends when the game runs; the operation, when the game has exited.
struct LaunchInstance {
    std::string id;
    game::QuickPlay quick_play{};
    bool offline = false;
    /// In place of the current account.
    std::optional<std::string> account{};
    /// Without this the operation ends as soon as the game runs, and nobody calls the stop hooks.
    bool follow = true;

    void run(Context& context) const;
    Reporting reporting() const { return {.task = TaskKind{TaskKind::LaunchInstance, id}}; }
};

/// Launches the instance named after a catalogue entry, creating it first if need be.
struct LaunchVersion {
    std::string name;

    void run(Context& context) const;
    Reporting reporting() const { return {.task = TaskKind{TaskKind::LaunchInstance, name}}; }
};

struct KillInstance {
    std::string id;
    /// Only the games of this account.
    std::optional<std::string> account{};

    void run(Context& context) const;
    Reporting reporting() const {
        return {.toasts = Toasts::said(saying(window_msg::FailedToKillInstance)),
                .changes = InvalidateTarget::RunningInstances};
    }
};

/// Sends the text as it is. Does nothing when the instance does not run.
struct WriteInstanceInput {
    std::string id;
    std::string text;

    void run(Context& context) const;
};

struct FetchRunningInstances {
    static constexpr auto depends_on = InvalidateTarget::RunningInstances;
    std::vector<launcher::RunningInstanceEntry> run(Context& context) const;
    bool operator==(const FetchRunningInstances&) const = default;
};

struct FetchInstanceRunState {
    std::string id;

    static constexpr auto depends_on = InvalidateTarget::RunningInstances;
    bool run(Context& context) const;
    bool operator==(const FetchInstanceRunState&) const = default;
};

} // namespace zorv::app
