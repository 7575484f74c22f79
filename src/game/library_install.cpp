#include "game/library_install.h"

#include "base/archive.h"
#include "base/parallel.h"
#include "common/io_settings.h"
#include "game/store.h"
#include "net/download.h"

#include <algorithm>

namespace zorv::game {
namespace {

void download_library(const LibraryFile& file, const net::HttpClient& client, const std::stop_token& stop) {
    constexpr net::FailureTexts failures{.fetch = "Failed to download library",
                                         .write = "Failed to write library file"};
    if (!net::download_verified(
            {file.url, file.path, {{DigestKind::Sha1, file.sha1}}}, client, stop, failures))
        fail("Downloaded library {} failed its hash check", file.library->name);
}

void download_libraries(std::span<const LibraryFile> files, const net::HttpClient& client, const Job& job) {
    if (files.empty())
        return;
    auto& output = job.output;
    output.show(TextKind::StartProcess, TranslationKey::StartDownloadingLibraries, {{"count", files.size()}});
    output.show_progress(0, files.size(), "");

    std::size_t done = 0;
    const auto download = [&](std::size_t index, const std::stop_token& stop) {
        download_library(files[index], client, stop);
    };
    const auto report = [&](std::size_t index) {
        const auto& name = files[index].library->name;
        output.show_progress(
            ++done, files.size(), output.text(TranslationKey::LibraryDownloaded, {{"lib", name}}));
    };
    parallel_for({files.size(), get_transfer_limit(), download, report}, job.stop);
}

bool is_native_code(const fs::path& file) {
    const auto extension = file.extension();
    return extension == ".dll" || extension == ".so" || extension == ".dylib";
}

bool is_excluded(std::string_view name, const LibraryExtract& extract) {
    return std::ranges::any_of(extract.exclude, [&](const auto& prefix) { return name.starts_with(prefix); });
}

void write_native(const fs::path& target, const Archive::Contents& contents) {
    auto file = with_context("Failed to open output file for native", [&] { return StagedFile{target}; });
    with_context("Failed to copy compressed file", [&] {
        contents([&](std::string_view piece) { file.write(piece); });
        file.commit();
    });
}

void extract_natives(const LibraryFile& jar, const fs::path& folder, const UpdateManager& updates,
                     LauncherOutput& output) {
    constexpr auto debug = MessageLevel::Debug;
    output.show(
        TextKind::StartProcess, TranslationKey::StartExtractingNative, {{"lib", jar.library->name}}, debug);
    auto file = with_context("Failed to open native file", [&] {
        return platform::File{jar.path, platform::OpenMode::Read};
    });
    auto archive = with_context("Failed to unarchive native", [&] { return Archive{std::move(file)}; });

    archive.for_each([&](const ArchiveEntry& entry, const Archive::Contents& contents) {
        const auto relative = safe_relative_path(entry.name);
        if (!relative)
            throw Error{"Invalid compressed file path"};
        if (entry.kind != ArchiveEntry::Kind::File || !is_native_code(*relative) ||
            is_excluded(entry.name, jar.library->extract))
            return;
        const auto target = folder / *relative;
        if (!updates.should_update_hashed_file(target, "", entry.size))
            return;
        write_native(target, contents);
        output.show(TextKind::Simple, TranslationKey::NativeExtracted, {{"file", to_utf8(target)}}, debug);
    });
}

} // namespace

void get_libraries(const LoadedVersion& version, const InstallContext& context, const Job& job) {
    const auto natives = natives_dir(context.paths, version.id);
    create_folders(context.paths.libraries);
    create_folders(natives);

    const auto files = select_library_files(version.meta->libraries, context.paths, context.system);
    std::vector<LibraryFile> outdated;
    std::ranges::copy_if(files, std::back_inserter(outdated), [&](const LibraryFile& file) {
        return context.updates.should_update_hashed_file(file.path, file.sha1, file.size);
    });

    const ProcessScope process{job.output};
    download_libraries(outdated, context.client, job);
    for (const auto& file : files)
        if (file.holds_natives())
            with_context("Failed to extract native library " + file.library->name,
                         [&] { extract_natives(file, natives, context.updates, job.output); });
    job.output.show(TextKind::Success, TranslationKey::LibrariesDownloaded);
}

} // namespace zorv::game
