/*
 * Words the messages about an unreadable file and renames it out of the way of its replacement.
 * The path overload opens the folder and hands over to the other one, and the player is told only
 * once the rename has succeeded.
 */
#include "base/damaged_file.h"

#include "base/error.h"

#include <fmt/format.h>

namespace zorv {

std::string shown_path(const fs::path& file) {
    std::error_code unknown_folder;
    // Without a current folder to resolve against, the path is shown as it was given.
    auto shown = fs::absolute(file, unknown_folder);
    if (unknown_folder)
        shown = file;
    return path_text(shown.make_preferred());
}

std::string damaged_file_message(const fs::path& file, std::string_view way_out) {
    return fmt::format("The file \"{}\" is damaged; {}", shown_path(file), way_out);
}

namespace {

std::string aside_failure(const fs::path& file) {
    return fmt::format("Failed to keep the damaged file \"{}\" aside", shown_path(file));
}

} // namespace

void set_damaged_file_aside(const fs::path& file, const TellPlayer& tell) {
    // When `try_open` gives no folder, there is nothing to set aside.
    if (const auto open = with_context(
            aside_failure(file), [&] { return platform::OpenFolder::try_open(platform::folder_of(file)); }))
        set_damaged_file_aside(*open, file.filename(), tell);
}

void set_damaged_file_aside(const platform::OpenFolder& folder, const fs::path& name,
                            const TellPlayer& tell) {
    const auto file = folder.path() / name;
    // Appends to the whole name, so "a.json" becomes "a.json.damaged".
    const auto kept = fs::path{name} += ".damaged";
    const bool is_there = with_context(aside_failure(file), [&] {
        if (folder.entry_kind(name) == platform::EntryKind::Missing)
            return false;
        folder.rename_over(name, folder, kept);
        return true;
    });
    // Outside the context above, so that a failure of `tell` is not reported as a failure to keep
    // the file.
    if (is_there)
        tell(kept_damaged_message(file, folder.path() / kept));
}

std::string kept_damaged_message(const fs::path& file, const fs::path& kept) {
    return fmt::format(
        R"(The file "{}" could not be read and is written anew; the damaged one is kept as "{}")",
        shown_path(file),
        shown_path(kept));
}

} // namespace zorv
