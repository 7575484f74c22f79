#include "launcher/addons/journal.h"

#include "base/error.h"
#include "base/json/form.h"
#include "base/lists.h"
#include "base/text.h"

namespace zorv::launcher {
namespace {

fs::path journal_of(fs::path lockfile) {
    return lockfile.replace_extension(".pending");
}

ReleasedFile read_line(std::string_view line) {
    // A bare path, as older journals have it, says nothing of its addon.
    if (line.starts_with('"'))
        return {json::read_text<std::string>(line)};
    return json::read_text<ReleasedFile>(line);
}

} // namespace

// Each line is JSON, so one that was cut short is not taken for another path. It is read and written beneath
// the folder that the lock was taken in, so that the game folder swapped for a link since leads nowhere else.
AddonJournal::AddonJournal(const fs::path& lockfile) : path_{journal_of(lockfile)}, lock_{path_} {
    const auto text = read_file_if_present(lock_.folder(), path_.filename());
    was_pending_ = text.has_value();
    if (text)
        for (const auto line : split_lines(*text))
            // Each note starts a line of its own, so the journal's first is empty.
            if (!line.empty())
                ignore_failure("a line cut short by a kill names no file that was placed",
                               [&] { files_.push_back(read_line(line)); });
}

bool AddonJournal::is_pending(const fs::path& lockfile) {
    return path_exists(journal_of(lockfile));
}

void AddonJournal::note(std::span<const ReleasedFile> files) {
    std::string lines;
    for (const auto& file : files)
        lines += '\n' + json::to_text(file);
    throwing_error([&] { lock_.folder().open_file_appending(path_.filename()).write(lines); });
    append(files_, files);
}

void AddonJournal::note(const ReleasedFile& file) {
    note(std::span{&file, 1});
}

void AddonJournal::finish() {
    throwing_error([&] { lock_.folder().remove_tree(path_.filename()); });
}

void AddonJournal::withdraw() noexcept {
    if (!was_pending_)
        ignore_failure("a journal left behind is read again at the next update", [this] { finish(); });
}

} // namespace zorv::launcher
