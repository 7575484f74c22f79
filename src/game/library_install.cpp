/*
 * Brings a version's libraries up to date and unpacks the native code among them. The constructor
 * chooses the files and notes the outdated ones, `start` queues those in a batch, and `finish`
 * extracts from the JARs, so it has to wait until the batch's downloads are done. `outdated_`
 * points into `files_`, which must not change once the constructor has filled it.
 */
#include "game/library_install.h"

#include "base/archive.h"
#include "base/archive_inflation.h"
#include "base/parallel.h"
#include "common/io_settings.h"
#include "game/file_locations.h"
#include "net/download.h"

#include <algorithm>

namespace zorv::game {
namespace {

void download_library(const LibraryFile& file, const InstallContext& context, const std::stop_token& stop,
                      const net::ReceivedBytes& received) {
    constexpr net::FailureTexts failures{.fetch = "Failed to download library",
                                         .write = "Failed to write library file"};
    const net::FileDownload download{
        .url = file.url, .path = file.path, .digests = {{DigestKind::Sha1, file.sha1}}, .size = file.size};
    // A false result is reported as a mismatch with the expected file, naming the library and the
    // address it came from.
    if (!net::download_verified(download, context.client, stop, failures, received))
        throw net::mismatched_file(
            fmt::format("Downloaded library {} failed its hash check", file.library->name), file.url);
}

// Goes by the last extension, in lower case: `demo.dll` counts, while `libdemo.so.1` does not, its
// extension being `.1`.
bool is_native_code(const fs::path& file) {
    const auto extension = file.extension();
    return extension == ".dll" || extension == ".so" || extension == ".dylib";
}

// Compares with the name as the archive spells it, so the prefix `META-INF/` covers everything in
// that folder. An empty list excludes nothing.
bool is_excluded(std::string_view name, const LibraryExtract& extract) {
    return std::ranges::any_of(extract.exclude, [&](const auto& prefix) { return name.starts_with(prefix); });
}

void write_native(const ArchiveEntry& entry, const Archive::Contents& contents, const fs::path& folder,
                  const fs::path& target) {
    const auto room = require_room(entry, folder);
    auto file = with_context("Failed to open output file for native", [&] { return StagedFile{target}; });
    with_context("Failed to copy compressed file", [&] {
        std::uint64_t written = 0;
        contents([&](std::string_view piece) {
            // Adds the piece to the total before testing it, and tests before writing: pieces of 4
            // and 3 bytes are checked as 4 and then 7. The count follows the bytes that really
            // arrive, not just the size that the entry states.
            require_room_for(entry, folder, written += piece.size(), room);
            file.write(piece);
        });
        // Reached only when all pieces have been written, so a failure on the way leaves the
        // staged file uncommitted.
        file.commit();
    });
}

void extract_natives(const LibraryFile& jar, const fs::path& folder, const UpdateManager& updates,
                     LauncherOutput& output) {
    constexpr auto debug = MessageLevel::Debug;
    output.show(
        TextKind::StartProcess, output.text(msg::StartExtractingNative, ph::lib = jar.library->name), debug);
    auto file = with_context("Failed to open native file", [&] {
        return platform::File{jar.path, platform::OpenMode::Read};
    });
    // Made up front because both opening the archive and reading its entries may have to tell the
    // player this.
    const auto damaged =
        fmt::format("The native library {} is damaged; delete it and launch again", to_utf8(jar.path));
    auto archive = with_context("Failed to unarchive native", [&] {
        return with_player_context(damaged, [&] { return Archive{std::move(file)}; });
    });

    const auto visit_native = [&](const ArchiveEntry& entry, const Archive::Contents& contents) {
        // The name is checked before the entry is filtered, so a path that is refused stops the
        // extraction even if the entry would have been skipped.
        const auto relative = safe_relative_path(entry.name);
        if (!relative)
            throw Error{"Invalid compressed file path"};
        if (entry.kind != ArchiveEntry::Kind::File || !is_native_code(*relative) ||
            is_excluded(entry.name, jar.library->extract))
            return;
        // Folders inside the archive are kept below the target folder, not flattened.
        const auto target = folder / *relative;
        // No digest is known for a single entry, so its size is all there is to compare. Returning
        // here leaves the entry's bytes unread.
        if (!updates.should_update_hashed_file(target, "", entry.size))
            return;
        write_native(entry, contents, folder, target);
        output.show(TextKind::Simple, output.text(msg::NativeExtracted, ph::file = to_utf8(target)), debug);
    };
    // Only what the archive's reading throws tells of damage, not what the launcher's own writing does.
    bool in_own_work = false;
    // The flag keeps its value when an exception leaves the loop, and that is how the handler
    // tells the two sources apart. A failed write in `write_native` arrives with it set and passes
    // through unchanged; a failure to inflate arrives with it cleared and gets the message about a
    // damaged library.
    try {
        archive.for_each([&](const ArchiveEntry& entry, const Archive::Contents& contents) {
            // An entry's bytes are inflated as they are asked for: that reading is the archive's, and what
            // is done with each piece the launcher's.
            const Archive::Contents reading = [&](const ByteSink& sink) {
                in_own_work = false;
                contents([&](std::string_view piece) {
                    in_own_work = true;
                    sink(piece);
                    in_own_work = false;
                });
                // Once all pieces have been read, control returns to `write_native`, whose commit
                // is again the launcher's own work.
                in_own_work = true;
            };
            in_own_work = true;
            visit_native(entry, reading);
            in_own_work = false;
        });
    } catch (const std::exception&) {
        auto failure = Error::current();
        // A cancellation can arise during reading too, and must not be shown to the player as
        // damage.
        if (in_own_work || failure.is_cancellation())
            throw;
        throw failure.under_for_player(damaged);
    }
}

} // namespace

LibraryInstallation::LibraryInstallation(const LoadedVersion& version, const InstallContext& context)
    : context_{context}, natives_{natives_dir(context.paths, version.id)} {
    create_folders(context.paths.libraries);
    create_folders(natives_);
    files_ = select_library_files(version.meta->libraries, context.paths, context.system);

    // At a full update each costs a digest.
    std::vector<char> is_outdated(files_.size());
    // Calls may run at the same time, each writing only its own element. That is why the flags are
    // `char`: a `vector<bool>` packs several into one byte, and parallel writes to it would race.
    const auto inspect = [&](std::size_t index, const std::stop_token&) {
        const auto& file = files_[index];
        is_outdated[index] =
            context.updates.should_update_hashed_file(file.path, file.sha1, file.size) ? 1 : 0;
    };
    // A shallow update makes do with one worker; otherwise there is one for each processor.
    parallel_for({files_.size(), context.updates.is_shallow() ? 1 : processor_count(), inspect}, {});
    // Collected afterwards on one thread, which keeps the order of `files_` whichever check
    // finished first.
    for (std::size_t index = 0; index < files_.size(); ++index)
        if (is_outdated[index] != 0)
            outdated_.push_back(&files_[index]);
}

void LibraryInstallation::announce(LauncherOutput& output) const {
    if (!outdated_.empty())
        output.show(TextKind::StartProcess, msg::StartDownloadingLibraries, ph::count = outdated_.size());
}

// The queued work keeps `this`, pointers into `files_` and a reference to `batch`, so both this
// object and the batch have to outlive the downloads.
void LibraryInstallation::start(FileBatch& batch) const {
    for (const auto* file : outdated_) {
        const auto download = [this, file](const std::stop_token& stop, const FileBatch::Received& received) {
            with_context("Failed to get game libraries",
                         [&] { download_library(*file, context_, stop, received); });
        };
        const auto report = [file, &batch] {
            batch.show_done(batch.output().text(msg::LibraryDownloaded, ph::lib = file->library->name));
        };
        // A size unknown comes last, as if small.
        batch.add_file(file->size.value_or(0), download, report);
    }
    // Also told when nothing is outdated, with a count of zero.
    batch.expect(outdated_.size());
}

// Goes through all files, not just the outdated ones, because extracted native code can be missing
// while its JAR is current. The success message follows only if every extraction worked.
void LibraryInstallation::finish(LauncherOutput& output) const {
    with_context("Failed to get game libraries", [&] {
        for (const auto& file : files_)
            if (file.holds_natives())
                with_context("Failed to extract native library " + file.library->name,
                             [&] { extract_natives(file, natives_, context_.updates, output); });
    });
    output.show(TextKind::Success, msg::LibrariesDownloaded);
}

} // namespace zorv::game
