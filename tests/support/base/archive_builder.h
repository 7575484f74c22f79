#pragma once

#include "base/archive.h"

namespace zorv::test {

struct Member {
    std::string name;
    /// For a link, its target.
    std::string contents;
    ArchiveEntry::Kind kind = ArchiveEntry::Kind::File;
    bool executable = false;
};

/// The bytes of an archive with exactly these members, however hostile their names.
std::string make_archive(platform::ArchiveKind kind, const std::vector<Member>& members);

inline std::string make_zip(const std::vector<Member>& members) {
    return make_archive(platform::ArchiveKind::Zip, members);
}

std::string make_gzip(std::string contents);
/// A gzip file of `piece` over and over, stored as it is, and never held whole: one larger than memory
/// allows.
void write_gzip_file(const fs::path& path, std::string_view piece, std::uint64_t repeats);

/// A gzipped tar whose one file claims `size` bytes, which do not follow.
std::string make_claiming_tar_gz(std::string_view name, std::uint64_t size);

} // namespace zorv::test
