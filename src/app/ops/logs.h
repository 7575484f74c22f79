#pragma once

#include "app/game_output.h"
#include "app/operation.h"
#include "base/text_tail.h"

#include <optional>
#include <string>

namespace zorv::app {

/// The ids of an instance's logs, the current one first and then the archived ones oldest first, or those
/// that its logging plugin has.
struct FetchInstanceLogs {
    std::string id;

    static constexpr auto depends_on = InvalidateTarget::RunningInstances;
    std::vector<std::string> run(Context& context) const;
    bool operator==(const FetchInstanceLogs&) const = default;
};

/// Whole up to a bound far above any real log, and past it only its end.
struct FetchInstanceLog {
    std::string id;
    std::string log;

    /// A game's start or end writes "latest.log" anew.
    static constexpr auto depends_on = InvalidateTarget::RunningInstances;
    BoundedText run(Context& context) const;
    bool operator==(const FetchInstanceLog&) const = default;
};

/// The log of one run of the instance's game, found by the digest that its end took: its id, or none once it
/// is gone.
struct FindRunLog {
    std::string id;
    std::string digest;

    std::optional<std::string> run(Context& context) const;
    bool operator==(const FindRunLog&) const = default;
};

/// Waits, until it is cancelled, for the instance's game to have written more than what is `known`, which
/// need not hold its news. The output is read once, for all looks, and each hands over only what is new.
struct FetchInstanceOutput {
    std::string id;
    LiveOutput known{};

    LiveOutput run(Context& context) const;
};

/// The names of the launcher's own log files, newest first.
struct FetchGlobalLogs {
    std::vector<std::string> run(Context& context) const;
    bool operator==(const FetchGlobalLogs&) const = default;
};

/// Within the bound of an instance's log, and past it only its end.
struct FetchGlobalLog {
    /// This run's own, when there is none.
    std::optional<std::string> name;

    BoundedText run(Context& context) const;
    bool operator==(const FetchGlobalLog&) const = default;
};

} // namespace zorv::app
