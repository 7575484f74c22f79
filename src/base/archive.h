#pragma once

#include "base/files.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <variant>
#include <vector>

namespace zorv {

struct ArchiveEntry {
    enum class Kind { File, Folder, SymbolicLink, HardLink, Other };

    /// Outside text: it becomes a path only through `safe_join` or `safe_relative_path`.
    std::string name;
    Kind kind = Kind::File;
    bool executable = false;
    std::string link_target;
    /// Of a file's contents, when the archive says.
    std::optional<std::uint64_t> size;
};

/// How far the contents of one archive may inflate, all entries together: to `ratio` times the archive's
/// size, beyond a small allowance. Real archives stay far below it; one crafted to fill the disk from a few
/// bytes does not.
struct InflationLimit {
    std::uint64_t ratio = 100;
    std::uint64_t allowance = std::uint64_t{8} << 20;
};

/// A ZIP or gzipped tar archive, told apart by its first bytes. For one thread at a time.
class Archive {
public:
    /// Passes the current entry's contents to a sink, once, and verifies their checksum. Fails before the
    /// sink sees a byte when the entry's declared size is beyond the inflation limit, and as soon as the
    /// contents pass it.
    using Contents = std::function<void(const ByteSink&)>;
    using Visitor = std::function<void(const ArchiveEntry&, const Contents&)>;
    /// Decides by an entry's safe path below the folder.
    using Filter = std::function<bool(const fs::path&)>;

    /// Each fails for something that is no archive.
    explicit Archive(platform::File file);
    static Archive from_memory(std::string bytes);

    void limit_inflation(InflationLimit limit) { limit_ = limit; }

    bool is_empty();
    void for_each(const Visitor& visit);
    std::vector<ArchiveEntry> entries();
    /// The contents of the file with exactly this name.
    std::optional<std::string> read(std::string_view name);

    /// Writes the wanted entries (all, without a filter) below `folder`, replacing files of the same
    /// name and keeping executable bits. Fails at the first name or link that would leave the folder,
    /// and never writes through a link, nor a file that the disk has no room for. Earlier entries stay: see
    /// `StagedFolder`. Gives the names of the links that the system would not make (on Windows, for want of
    /// the privilege): each is a copy of its target when that was extracted too, else left out.
    std::vector<std::string> extract(const fs::path& folder, const std::stop_token& stop = {},
                                     const Filter& wanted = {});

    /// Fails for an entry that the archive may not hold, in the words of a ZIP reader for a ZIP archive.
    [[noreturn]] void refuse(std::string_view reason) const;

private:
    using Source = std::variant<platform::File, std::string>;
    class Reader;

    explicit Archive(std::in_place_t, Source source);

    Source source_;
    InflationLimit limit_{};
    bool zip_ = false;
};

/// Extracts a whole archive file, naming the step that failed. An empty archive is an error. Gives the
/// links not made, as `Archive::extract` does.
std::vector<std::string> extract_archive(const fs::path& archive, const fs::path& folder,
                                         const std::stop_token& stop = {});

/// Names, once, the links that an extraction did not make.
std::string links_not_made(const std::vector<std::string>& names);

/// Whether `bytes` begin like a gzip stream.
bool is_gzip(std::string_view bytes);
/// The contents of the first gzip member, which are held whole, so refused beyond `most` bytes.
std::string decompress_gzip(std::string_view bytes, std::uint64_t most = std::uint64_t{256} << 20);
/// Inflates the first gzip member of the file, from where it stands, handing the contents to `sink` a piece
/// at a time: whatever their size, only a piece is held here.
void inflate_gzip(platform::File& file, const ByteSink& sink);

} // namespace zorv
