#include "launcher/addons/addon_store.h"

#include "base/damaged_file.h"
#include "base/digest.h"
#include "base/error.h"
#include "base/files.h"
#include "base/retry.h"
#include "base/text.h"
#include "common/io_settings.h"
#include "net/download.h"
#include "platform/file.h"
#include "platform/file_system.h"

#include <algorithm>

namespace zorv::launcher {
namespace {

constexpr int download_attempts = 3;

constexpr std::string_view mismatch = "Checksum for addon file does not match";

struct KnownDigest {
    DigestKind kind;
    std::string_view folder;
    std::optional<std::string> pkg::AddonHashes::*hash;
};

/// The first that an addon has names its file.
constexpr KnownDigest known_digests[] = {
    {DigestKind::Sha256, "sha256", &pkg::AddonHashes::sha256},
    {DigestKind::Sha1, "sha1", &pkg::AddonHashes::sha1},
    {DigestKind::Sha512, "sha512", &pkg::AddonHashes::sha512},
};

constexpr std::string_view checksum_failure = "Failed to checksum addon file";

/// A digest that an addon gives, read from its hexadecimal text.
struct GivenDigest {
    DigestKind kind;
    std::string bytes;
};

/// Read before any file is fetched or copied for them, so that a package's broken hash costs no transfer.
std::vector<GivenDigest> given_digests(const pkg::PackageAddon& addon) {
    std::vector<GivenDigest> digests;
    for (const KnownDigest& known : known_digests)
        if (const auto& hex = addon.hashes.*known.hash)
            digests.push_back({known.kind, with_context(checksum_failure, [&] {
                                   return with_context("Failed to parse provided hash",
                                                       [&] { return decode_hex(*hex); });
                               })});
    return digests;
}

/// Whether the file holds what every digest says. It is read once for all of them.
bool matches(const fs::path& file, const std::vector<GivenDigest>& given) {
    return with_context(checksum_failure, [&] {
        auto opened = with_context("Failed to open file for checksum", [&] {
            return platform::File{file, platform::OpenMode::Read};
        });
        std::vector<Digest> digests;
        digests.reserve(given.size());
        for (const auto& digest : given)
            digests.emplace_back(digest.kind);
        with_context("Failed to compute file hash", [&] {
            std::vector<char> buffer(64 * 1024);
            while (const auto count = opened.read(buffer))
                for (auto& digest : digests)
                    digest.update({buffer.data(), count});
        });
        return std::ranges::equal(
            digests, given, {}, &Digest::hex, [](const GivenDigest& digest) { return to_hex(digest.bytes); });
    });
}

// The package is named as the failure's subject, and the addon by the update that fetches it. The player's
// own file is named, since it is theirs to replace.
[[noreturn]] void refuse_copy(const fs::path& file) {
    throw Error{std::string{mismatch}}.under(fmt::format("Failed to verify {}", shown_path(file)));
}

/// A copy and never a link, so that what was verified cannot change with the original.
void copy_verified(const fs::path& file, const pkg::PackageAddon& addon, const fs::path& stored,
                   std::string_view failure) {
    const auto given = given_digests(addon);
    auto staged = with_context(failure, [&] {
        StagedFile copy{stored};
        read_file_in_pieces(file, [&](std::string_view piece) { copy.write(piece); });
        return copy;
    });
    const auto refusal = attempt([&] {
        if (!matches(staged.path(), given))
            refuse_copy(file);
    });
    if (!refusal)
        return with_context(failure, [&] { staged.commit(); });
    // A copy that failed is not left in the store's folder, and one that cannot be removed is the news.
    if (const auto removal = attempt([&] { staged.remove(); })) {
        log_dropped_failure("the copy that failed its check could not be removed, which is told instead",
                            *refusal);
        throw removal->under("Failed to remove stored addon file");
    }
    throw *refusal;
}

void place_local(const fs::path& file, const pkg::PackageAddon& addon, const fs::path& stored) {
    constexpr std::string_view failure = "Failed to hardlink local addon";
    const auto has_digest = [&](const KnownDigest& known) { return (addon.hashes.*known.hash).has_value(); };
    if (std::ranges::any_of(known_digests, has_digest))
        return copy_verified(file, addon, stored, failure);
    if (addon.version && path_exists(stored))
        return;
    with_context(failure, [&] {
        // Resolved first: a soft link would take a missing file, and read a relative path from the store.
        link_file(platform::real_path(file), stored, get_link_method());
    });
}

void download(net::FileDownload file, const std::vector<GivenDigest>& given, const net::HttpClient& client,
              const std::stop_token& stop) {
    for (const auto& [kind, bytes] : given) {
        // The download would take an empty digest for none, and no file has one.
        if (bytes.empty())
            throw Error{std::string{mismatch}};
        file.digests.push_back({kind, to_hex(bytes)});
    }
    // The tries share the file's bound, so that a server that cuts each short has it only once.
    net::FileTries tries{file, client};
    const bool verified = with_context("Failed to download addon", [&] {
        return with_retries(download_attempts, [&] { return tries.download(stop); });
    });
    if (!verified)
        throw Error{std::string{mismatch}};
}

} // namespace

AddonStore::AddonStore(const Paths& paths, std::string instance_id, const net::HttpClient& client,
                       LauncherOutput& output)
    : folder_{paths.addons},
      instance_id_{std::move(instance_id)},
      client_{net::bounding_unchecked_bytes(client.reporting_waits_unless_told(net::showing_waits(output)))} {
}

fs::path AddonStore::store_path(const pkg::PackageAddon& addon) const {
    const auto name = [](std::string_view text) { return to_path(escape_file_name(text)); };
    for (const KnownDigest& known : known_digests)
        if (const auto& hex = addon.hashes.*known.hash)
            return folder_ / name(known.folder) / name(*hex);

    const fs::path package = folder_ / name(std::string{to_string(addon.kind)} + 's') /
                             name(replace_all(addon.package.to_string(), ":", "_"));
    return addon.version ? package / name(addon.id) / name(*addon.version)
                         : package / name(addon.id + '_' + instance_id_);
}

void AddonStore::acquire(const pkg::PackageAddon& addon, const std::stop_token& stop) const {
    with_subject(addon.package.text(), [&] {
        if (const auto* local = std::get_if<pkg::LocalAddon>(&addon.location))
            return place_local(local->path, addon, store_path(addon));

        const std::string& url = std::get<pkg::RemoteAddon>(addon.location).url;
        if (url.empty())
            fail("Empty URL for addon {} from package {}", addon.id, addon.package.text());
        download(
            {.url = url, .path = store_path(addon), .size = addon.size}, given_digests(addon), client_, stop);
    });
}

void AddonStore::take_manual_file(const pkg::PackageAddon& addon, const fs::path& file) const {
    with_subject(addon.package.text(),
                 [&] { copy_verified(file, addon, store_path(addon), "Failed to move manual file"); });
    // The addon is safely stored, so a download that cannot be tidied away is no reason to stop.
    ignore_failure("a stored file that cannot be removed is replaced at the next download",
                   [&] { remove_path(file); });
}

} // namespace zorv::launcher
