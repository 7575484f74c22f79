#include "base/archive.h"

#include "base/archive_inflation.h"
#include "base/error.h"
#include "platform/file_system.h"

namespace zorv {
namespace {

using platform::EntryKind;

fs::path place_of(std::string_view name) {
    auto place = safe_relative_path(name);
    if (!place)
        throw Error{"Invalid file path"};
    return std::move(*place);
}

/// A link on the way would put an entry somewhere other than where its name says.
void refuse_links_on(const fs::path& place, fs::path folder) {
    for (const auto& name : place)
        if (platform::entry_kind(folder /= name) == EntryKind::Link)
            throw Error{"Invalid base path"};
}

/// The target as a climb followed by a descent. The climb passes only real folders, and the descent only
/// links that stay inside themselves; a ".." after such a link could lead anywhere.
fs::path confined_target(const fs::path& link, std::string_view target) {
    const auto parent = link.parent_path();
    const auto reached = safe_relative_path(to_utf8("." / parent) + '/' + std::string{target});
    if (!reached || target.empty() || has_root_or_drive(target))
        throw Error{"Invalid symlink target path"};
    return ("." / *reached).lexically_relative("." / parent);
}

void extract_file(const ArchiveEntry& entry, const Archive::Contents& contents, const fs::path& folder,
                  const fs::path& path, const std::stop_token& stop) {
    const auto room = require_room(entry, folder);
    StagedFile file{path, entry.executable ? executable_file : WriteOptions{}};
    std::uint64_t written = 0;
    contents([&](std::string_view piece) {
        throw_if_cancelled(stop);
        require_room_for(entry, folder, written += piece.size(), room);
        file.write(piece);
    });
    file.commit();
}

void extract_symbolic_link(const fs::path& target, const fs::path& path) {
    create_folders(path.parent_path());
    // A folder must stay one: the links inside it were checked against its depth.
    if (platform::entry_kind(path) != EntryKind::Folder)
        platform::remove_tree(path);
    platform::create_symbolic_link(target, path);
}

} // namespace

void Archive::extract(const fs::path& folder, const std::stop_token& stop, const Filter& wanted) {
    create_folders(folder);
    for_each([&](const ArchiveEntry& entry, const Contents& contents) {
        throw_if_cancelled(stop);
        const auto place = place_of(entry.name);
        if (place.empty() || (wanted && !wanted(place)))
            return;
        const bool is_folder = entry.kind == ArchiveEntry::Kind::Folder;
        refuse_links_on(is_folder ? place : place.parent_path(), folder);

        switch (entry.kind) {
        case ArchiveEntry::Kind::Folder: return create_folders(folder / place);
        case ArchiveEntry::Kind::File: return extract_file(entry, contents, folder, folder / place, stop);
        case ArchiveEntry::Kind::SymbolicLink:
            return extract_symbolic_link(confined_target(place, entry.link_target), folder / place);
        case ArchiveEntry::Kind::HardLink: {
            const auto original = place_of(entry.link_target);
            refuse_links_on(original, folder);
            return link_file(folder / original, folder / place, LinkMethod::Hard);
        }
        case ArchiveEntry::Kind::Other: return;
        }
    });
}

void extract_archive(const fs::path& archive, const fs::path& folder, const std::stop_token& stop) {
    auto file = with_context("Failed to read archive file", [&] {
        return platform::File{archive, platform::OpenMode::Read};
    });
    auto opened = with_context("Failed to open zip archive", [&] { return Archive{std::move(file)}; });
    if (opened.is_empty())
        throw Error{"Missing archive internal directory"};
    with_context("Failed to extract zip file", [&] { opened.extract(folder, stop); });
}

} // namespace zorv
