#include "game/java/vendors.h"

#include "base/archive.h"
#include "base/digest.h"
#include "base/files.h"
#include "base/text.h"
#include "common/message.h"
#include "game/java/persistent_data.h"
#include "game/java/releases.h"
#include "net/download.h"

#include <optional>

namespace zorv::game {
namespace {

/// One vendor's runtime of one major version.
class RuntimeSlot {
public:
    RuntimeSlot(std::string_view vendor, std::uint16_t major_version, const InstallContext& context)
        : vendor_{vendor}, major_version_{major_version}, context_{context} {}

    /// The installed runtime, if the update is too shallow to look for a newer one.
    std::optional<fs::path> good_enough() const {
        const auto java = context_.updates.is_shallow() ? installed() : std::nullopt;
        return java ? std::optional{java->path} : std::nullopt;
    }

    fs::path folder_of(const JavaRelease& release) const {
        return safe_join(context_.paths.java / to_path(vendor_), release.folder);
    }

    bool holds(const JavaRelease& release) const {
        const auto java = installed();
        return java && java->version == release.version && is_same_path(java->path, folder_of(release));
    }

    /// Puts the unpacked runtime in place, unless another launcher has put this release there and recorded
    /// it first: it may be running a game on its copy by now. `settling` is to be held until the release is
    /// recorded, so that no launcher puts its copy over another's between the other's putting and recording.
    void unpack(const JavaRelease& release, StagedFolder& staged, std::optional<FileLock>& settling,
                const Job& job) const {
        job.output.show(TextKind::StartProcess, msg::StartExtractingJava);
        const auto copied_links = extract_archive(staged.scratch_file(), staged.path(), job.stop);
        if (!copied_links.empty())
            job.output.show(TextKind::Warning, links_not_made(copied_links));
        settling.emplace(folder_of(release));
        if (!holds(release))
            staged.commit_subfolder(safe_relative_path(release.folder).value());
    }

    void record(const JavaRelease& release) const {
        record_installed_java(context_.paths, vendor_, major_version_, {folder_of(release), release.version});
    }

private:
    std::optional<InstalledJava> installed() const {
        return find_installed_java(context_.paths, vendor_, major_version_);
    }

    std::string_view vendor_;
    std::uint16_t major_version_;
    const InstallContext& context_;
};

net::FileDownload archive_of(const JavaRelease& release, const StagedFolder& staged) {
    require_https(release.url);
    return {release.url, staged.scratch_file(), {{DigestKind::Sha256, release.sha256}}, release.size};
}

/// A runtime runs with the player's rights, and without a digest any hop on its way could change it.
void require_digest(std::string_view vendor, const JavaRelease& release) {
    const auto digest = from_hex(trim(release.sha256));
    if (!digest || digest->size() != 32)
        fail_for_player(
            "{} gives no SHA-256 digest for the Java runtime {}, so it cannot be checked and is not "
            "installed",
            vendor,
            release.version);
}

void require_verified(bool verified, const JavaRelease& release) {
    if (!verified)
        throw net::mismatched_file("Downloaded Java runtime failed its hash check", release.url);
}

void install_adoptium_release(const JavaRelease& release, const RuntimeSlot& slot,
                              const net::HttpClient& client, const Job& job) {
    auto& output = job.output;
    StagedFolder staged{slot.folder_of(release)};
    output.show(TextKind::StartProcess, msg::StartDownloadingAdoptium, ph::version = release.version);
    with_context("Failed to download JRE binaries", [&] {
        require_verified(
            net::download_verified(archive_of(release, staged), client, job.stop, net::plain_download),
            release);
    });
    std::optional<FileLock> settling;
    with_context("Failed to extract", [&] { slot.unpack(release, staged, settling, job); });
    output.show(TextKind::StartProcess, msg::StartRemovingJavaArchive);
    with_context("Failed to remove archive", [&] { staged.remove_scratch_file(); });
    with_context("Failed to update Java in lockfile", [&] { slot.record(release); });
    settling.reset();
    output.show(TextKind::Success, msg::JavaInstallFinished);
}

/// The failure of the download, which another vendor can make up for. Any other is thrown.
std::optional<Error> install_zulu_release(const JavaRelease& release, const RuntimeSlot& slot,
                                          const net::HttpClient& client, const Job& job) {
    StagedFolder staged{slot.folder_of(release)};
    job.output.show(TextKind::StartProcess, msg::StartDownloadingZulu, ph::version = release.version);
    auto failure = attempt([&] {
        require_verified(
            net::download_file_streamed(archive_of(release, staged), release.version, client, job), release);
    });
    if (failure)
        return failure;
    std::optional<FileLock> settling;
    with_context("Failed to extract Zulu JRE", [&] { slot.unpack(release, staged, settling, job); });
    slot.record(release);
    settling.reset();
    job.output.show(TextKind::Success, msg::JavaInstallFinished);
    return std::nullopt;
}

} // namespace

fs::path update_adoptium_java(std::uint16_t major_version, const InstallContext& context, const Job& job) {
    const RuntimeSlot slot{"adoptium", major_version, context};
    if (const auto folder = slot.good_enough())
        return *folder;

    return with_context("Failed to update Adoptium Java", [&] {
        const auto release = with_context("Failed to obtain Adoptium information", [&] {
            return fetch_adoptium_package(major_version, context, job.stop);
        });
        if (!slot.holds(release)) {
            require_digest("Adoptium", release);
            install_adoptium_release(release, slot, context.client, job);
        }
        return slot.folder_of(release);
    });
}

fs::path install_zulu_java(std::uint16_t major_version, const InstallContext& context, const Job& job) {
    const RuntimeSlot slot{"zulu", major_version, context};
    if (const auto folder = slot.good_enough())
        return *folder;

    const auto fall_back = [&](std::string_view problem, const Error& cause) {
        // With the cause behind it, as a failure's, so that the player reads its own sentence and its chain.
        job.output.display_important(MessageContents::failure(
            TextKind::Warning,
            cause.under(fmt::format("{} ({}); falling back to Adoptium", problem, cause.message()))));
        return update_adoptium_java(major_version, context, job);
    };

    JavaRelease release;
    if (const auto failure = attempt([&] { release = fetch_zulu_package(major_version, context, job.stop); }))
        return fall_back("Azul Zulu unavailable", *failure);
    if (slot.holds(release))
        return slot.folder_of(release);
    if (const auto failure = attempt([&] { require_digest("Azul", release); }))
        return fall_back("Azul Zulu refused", *failure);
    if (const auto failure = install_zulu_release(release, slot, context.client, job)) {
        const bool never_began = failure->message() == "Failed to get response";
        return fall_back(never_began ? "Failed to download Zulu" : "Zulu download failed", *failure);
    }
    return slot.folder_of(release);
}

} // namespace zorv::game
