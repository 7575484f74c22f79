#include "base/damaged_file.h"

#include "base/error.h"
#include "platform/file_system.h"

#include <fmt/format.h>

namespace zorv {

std::string shown_path(const fs::path& file) {
    std::error_code unknown_folder;
    auto shown = fs::absolute(file, unknown_folder);
    if (unknown_folder)
        shown = file;
    return path_text(shown.make_preferred());
}

std::string damaged_file_message(const fs::path& file, std::string_view way_out) {
    return fmt::format("The file \"{}\" is damaged; {}", shown_path(file), way_out);
}

std::optional<fs::path> keep_damaged_file(const fs::path& file) {
    return with_context(fmt::format("Failed to keep the damaged file \"{}\" aside", shown_path(file)),
                        [&]() -> std::optional<fs::path> {
                            if (platform::entry_kind(file) == platform::EntryKind::Missing)
                                return std::nullopt;
                            auto kept = fs::path{file} += ".damaged";
                            platform::rename_over(file, kept);
                            return kept;
                        });
}

std::string kept_damaged_message(const fs::path& file, const fs::path& kept) {
    return fmt::format(
        R"(The file "{}" could not be read and is written anew; the damaged one is kept as "{}")",
        shown_path(file),
        shown_path(kept));
}

} // namespace zorv
