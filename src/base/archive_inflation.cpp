/*
 * Guards extraction against archives that inflate without measure and against full disks. The
 * budget covers the whole archive, while the room checks look at one file at a time: what
 * `require_room` returns is handed back to `require_room_for` as the file grows. Both check the
 * declared size first and the real count later.
 */
#include "base/archive_inflation.h"

#include "base/error.h"

#include <limits>

namespace zorv {
namespace {

// Also stands for room that could not be found out: no count exceeds it, so `require_room_for`
// then lets everything pass.
constexpr auto unbounded = std::numeric_limits<std::uint64_t>::max();

// Dividing first finds the overflow without causing it: for 2^62 times 8, the quotient is 2^61 -
// 1, which 2^62 exceeds, so the result is `unbounded`.
std::uint64_t saturating_product(std::uint64_t a, std::uint64_t b) {
    return b != 0 && a > unbounded / b ? unbounded : a * b;
}

std::string size_text(std::uint64_t bytes) {
    constexpr std::string_view units[] = {"bytes", "KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
    auto value = static_cast<double>(bytes);
    std::size_t unit = 0;
    // Stops at the last unit, so the index stays inside the table. 1536 becomes "1.5 KiB", and
    // 1023 stays "1023 bytes".
    for (; value >= 1024 && unit + 1 < std::size(units); ++unit)
        value /= 1024;
    return unit == 0 ? fmt::format("{} bytes", bytes) : fmt::format("{:.1f} {}", value, units[unit]);
}

[[noreturn]] void refuse_for_room(const ArchiveEntry& entry, const fs::path& folder, std::uint64_t needed,
                                  std::uint64_t room) {
    fail("{} needs {}, but only {} are free on the disk of {}; free some space and try again",
         entry.name,
         size_text(needed),
         size_text(room),
         to_utf8(folder));
}

} // namespace

InflationBudget::InflationBudget(std::uint64_t archive_size, InflationLimit limit)
    : ratio_{limit.ratio}, most_{saturating_product(archive_size, limit.ratio)} {
    // An archive of 10 MiB with a ratio of 100 and an allowance of 50 MiB may inflate to 1050 MiB.
    most_ = most_ > unbounded - limit.allowance ? unbounded : most_ + limit.allowance;
}

void InflationBudget::begin(const ArchiveEntry& entry) {
    // Stored before the check, because `refuse` names this entry, here and in later calls of
    // `spend`. The declared size is not charged, or the contents would count twice.
    entry_ = entry.name;
    if (entry.size && *entry.size > most_ - spent_)
        refuse();
}

void InflationBudget::spend(std::uint64_t count) {
    // `spent_` never exceeds `most_`, so the difference cannot wrap; a refused count is not added.
    if (count > most_ - spent_)
        refuse();
    spent_ += count;
}

void InflationBudget::refuse() const {
    fail("{} would inflate the archive past {}, over {} times its size, which no real archive does",
         entry_,
         size_text(most_),
         ratio_);
}

std::uint64_t require_room(const ArchiveEntry& entry, const fs::path& folder) {
    std::error_code error;
    const auto space = fs::space(folder, error);
    if (error)
        return unbounded;
    if (entry.size && *entry.size > space.available)
        refuse_for_room(entry, folder, *entry.size, space.available);
    return space.available;
}

void require_room_for(const ArchiveEntry& entry, const fs::path& folder, std::uint64_t written,
                      std::uint64_t room) {
    if (written > room)
        refuse_for_room(entry, folder, written, room);
}

} // namespace zorv
