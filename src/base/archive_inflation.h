#pragma once

#include "base/archive.h"

#include <cstdint>

namespace zorv {

/// What one pass over an archive may inflate to, counted over all its entries.
class InflationBudget {
public:
    InflationBudget(std::uint64_t archive_size, InflationLimit limit);

    /// Before an entry's contents are read: its declared size alone may exceed what is left.
    void begin(const ArchiveEntry& entry);
    /// As the contents arrive, since a declared size may understate them.
    void spend(std::uint64_t count);

private:
    [[noreturn]] void refuse() const;

    std::uint64_t ratio_;
    std::uint64_t most_;
    std::uint64_t spent_ = 0;
    std::string entry_;
};

/// The room left for one file on the disk of `folder`, after failing at once when the entry's declared size
/// exceeds it. Without a way to ask, the writes themselves will say.
std::uint64_t require_room(const ArchiveEntry& entry, const fs::path& folder);

/// Fails when a file that has grown to `written` bytes no longer fits the room that `require_room` found.
void require_room_for(const ArchiveEntry& entry, const fs::path& folder, std::uint64_t written,
                      std::uint64_t room);

} // namespace zorv
