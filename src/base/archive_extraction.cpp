#include "base/archive.h"

#include "base/archive_inflation.h"
#include "base/error.h"
#include "base/text.h"
#include "platform/file_system.h"

#include <system_error>

namespace zorv {
namespace {

using platform::EntryKind;

fs::path place_of(const Archive& archive, std::string_view name) {
    auto place = safe_relative_path(name);
    if (!place)
        archive.refuse("Invalid file path");
    return std::move(*place);
}

/// A link on the way would put an entry somewhere other than where its name says.
void refuse_links_on(const Archive& archive, const fs::path& place, fs::path folder) {
    for (const auto& name : place)
        if (platform::entry_kind(folder /= name) == EntryKind::Link)
            archive.refuse("Invalid base path");
}

/// The target as a climb followed by a descent. The climb passes only real folders, and the descent only
/// links that stay inside themselves; a ".." after such a link could lead anywhere.
fs::path confined_target(const Archive& archive, const fs::path& link, std::string_view target) {
    if (!is_valid_utf8(target))
        archive.refuse("Invalid UTF-8 as symlink target");
    const auto parent = link.parent_path();
    const auto reached = safe_relative_path(to_utf8("." / parent) + '/' + std::string{target});
    if (!reached || target.empty() || has_root_or_drive(target))
        archive.refuse("Invalid symlink target path");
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

/// A link that the system would not make: Windows lets only administrators make them, or Developer Mode.
struct RefusedLink {
    fs::path place;
    /// From the link's folder, confined to the extraction's.
    fs::path target;
};

/// False when the system refused the link.
bool extract_symbolic_link(const fs::path& target, const fs::path& path) {
    create_folders(path.parent_path());
    // A folder must stay one: the links inside it were checked against its depth.
    if (platform::entry_kind(path) != EntryKind::Folder)
        platform::remove_tree(path);
    try {
        platform::create_symbolic_link(target, path);
        return true;
    } catch (const std::system_error& error) {
        if (!platform::is_link_refusal(error.code()))
            throw;
        return false;
    }
}

/// What the extraction wrote there; it holds no links, the system having made none.
void copy_folder(const fs::path& from, const fs::path& to) {
    create_folders(to);
    for (const auto& entry : fs::recursive_directory_iterator{from}) {
        const auto path = to / entry.path().lexically_relative(from);
        if (platform::entry_kind(entry.path()) == EntryKind::Folder)
            create_folders(path);
        else
            copy_whole_file(entry.path(), path);
    }
}

/// Each refused link becomes a copy of its target when that was extracted, perhaps by way of another such
/// copy, and is otherwise passed over.
void copy_targets(const fs::path& folder, std::vector<RefusedLink> links) {
    for (bool copied = true; copied;) {
        copied = false;
        std::erase_if(links, [&](const RefusedLink& link) {
            const auto path = folder / link.place;
            auto target = (path.parent_path() / link.target).lexically_normal();
            if (!target.has_filename())
                target = target.parent_path();
            const auto kind = platform::entry_kind(target);
            // A folder that holds the link itself would be copied into itself without end.
            if (kind == EntryKind::Folder && !is_inside(path, target)) {
                copy_folder(target, path);
            } else if (kind == EntryKind::File) {
                copy_whole_file(target, path);
            } else {
                return false;
            }
            copied = true;
            return true;
        });
    }
}

} // namespace

std::vector<std::string> Archive::extract(const fs::path& folder, const std::stop_token& stop,
                                          const Filter& wanted) {
    create_folders(folder);
    std::vector<RefusedLink> refused;
    std::vector<std::string> names;
    for_each([&](const ArchiveEntry& entry, const Contents& contents) {
        throw_if_cancelled(stop);
        const auto place = place_of(*this, entry.name);
        if (place.empty() || (wanted && !wanted(place)))
            return;
        const bool is_folder = entry.kind == ArchiveEntry::Kind::Folder;
        refuse_links_on(*this, is_folder ? place : place.parent_path(), folder);

        switch (entry.kind) {
        case ArchiveEntry::Kind::Folder: return create_folders(folder / place);
        case ArchiveEntry::Kind::File: return extract_file(entry, contents, folder, folder / place, stop);
        case ArchiveEntry::Kind::SymbolicLink: {
            auto target = confined_target(*this, place, entry.link_target);
            if (!extract_symbolic_link(target, folder / place)) {
                refused.push_back({place, std::move(target)});
                names.push_back(entry.name);
            }
            return;
        }
        case ArchiveEntry::Kind::HardLink: {
            const auto original = place_of(*this, entry.link_target);
            refuse_links_on(*this, original, folder);
            return link_file(folder / original, folder / place, LinkMethod::Hard);
        }
        case ArchiveEntry::Kind::Other: return;
        }
    });
    copy_targets(folder, std::move(refused));
    return names;
}

std::vector<std::string> extract_archive(const fs::path& archive, const fs::path& folder,
                                         const std::stop_token& stop) {
    auto file = with_context("Failed to read archive file", [&] {
        return platform::File{archive, platform::OpenMode::Read};
    });
    auto opened = with_context("Failed to open zip archive", [&] { return Archive{std::move(file)}; });
    if (opened.is_empty())
        throw Error{"Missing archive internal directory"};
    return with_context("Failed to extract zip file", [&] { return opened.extract(folder, stop); });
}

std::string links_not_made(const std::vector<std::string>& names) {
    return "This user may not make symbolic links, so these were copied from their targets, or left out "
           "where those were missing: " +
           join(names, ", ");
}

} // namespace zorv
