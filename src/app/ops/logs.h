#pragma once

#include "app/operation.h"
#include "platform/file.h"

namespace zorv::app {

/// The ids of an instance's logs, the current one first and then the archived ones oldest first, or those
/// that its logging plugin has.
struct FetchInstanceLogs {
    std::string id;

    static constexpr auto depends_on = InvalidateTarget::RunningInstances;
    std::vector<std::string> run(Context& context) const;
    bool operator==(const FetchInstanceLogs&) const = default;
};

struct FetchInstanceLog {
    std::string id;
    std::string log;

    std::string run(Context& context) const;
    bool operator==(const FetchInstanceLog&) const = default;
};

/// What some game has written, byte for byte, read once: each look hands over what came after the one before.
struct LiveOutput {
    std::string file{};
    /// How much of the file has been read, by this look and those before it.
    std::uint64_t size = 0;
    /// What this look read. All of the file when `restarted`, else what followed the look before. Shared,
    /// since it may be all that a game has written in an evening.
    std::shared_ptr<const std::string> news{};
    /// The file is another than the look before read, or has been cut short since.
    bool restarted = false;
    /// Kept open: the file may be deleted the moment the game has ended, with its last words still unread.
    std::shared_ptr<platform::File> source{};
};

/// Waits, until it is cancelled, for the instance's game to have written more than what is `known`, which
/// need not hold its news. Only the new part is read.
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

struct FetchGlobalLog {
    /// This run's own, when there is none.
    std::optional<std::string> name;

    std::string run(Context& context) const;
    bool operator==(const FetchGlobalLog&) const = default;
};

} // namespace zorv::app
