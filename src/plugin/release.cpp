#include "plugin/release.h"

#include "base/digest.h"
#include "base/error.h"
#include "base/lists.h"
#include "base/text.h"
#include "net/download.h"
#include "plugin/install.h"

#include <algorithm>

namespace zorv::plugin {
namespace {

/// "1.2.0" of "plugin-foo-1.2.0-beta". Nothing for a release that is not a plugin's.
std::optional<std::string> version_in_tag(std::string_view tag) {
    const auto pieces = split(tag, "-");
    if (!contains(tag, "plugin") || pieces.size() < 3)
        return std::nullopt;
    return std::string{pieces[2]};
}

/// A plugin is code that we will run, so it must not be open to change on its way here, whatever the answer
/// that names it says.
void require_secure(const net::Url& url) {
    if (url.scheme != "https")
        fail("Plugins are only downloaded over HTTPS, not from {}", url.text);
}

void verify_digest(std::string_view url, std::string_view bytes, std::string_view published) {
    constexpr std::pair<std::string_view, DigestKind> kinds[]{
        {"sha256:", DigestKind::Sha256}, {"sha512:", DigestKind::Sha512}, {"sha1:", DigestKind::Sha1}};
    for (const auto& [prefix, kind] : kinds)
        if (published.starts_with(prefix) &&
            !equals_ignoring_ascii_case(published.substr(prefix.size()), hex_digest(kind, bytes)))
            throw net::mismatched_file("The download does not match the digest of its release", url, bytes);
}

std::string download(const net::GithubAsset& asset, const net::HttpClient& client,
                     const std::stop_token& stop) {
    auto bytes = net::download_bytes(asset.browser_download_url, client, stop, require_secure, asset.size);
    if (asset.digest)
        verify_digest(asset.browser_download_url, bytes, *asset.digest);
    return bytes;
}

bool is_zip_name(std::string_view name) {
    return to_ascii_lower(name).ends_with(".zip");
}

/// A ZIP archive begins with a local file header, or with the end of its directory when it is empty.
bool is_zip_archive(std::string_view bytes) {
    return bytes.starts_with("PK\x03\x04") || bytes.starts_with("PK\x05\x06");
}

} // namespace

bool asset_fits(std::string_view name, std::string_view plugin_id, const platform::System& system) {
    if (!name.starts_with(plugin_id))
        return false;
    // The id itself may hold any of the words, as "farm" does.
    const auto words = name.substr(plugin_id.size());
    if (words.find_first_of("-_.") != 0)
        return false;

    const auto says = [&](std::string_view word) { return contains(words, word); };
    const bool names_architecture = says("x86") || says("arm") || says("aarch64");
    const bool names_width = says("32bit") || says("64bit");
    return (says("universal") || says(system.name)) &&
           (!names_architecture || says(platform::architecture)) && (!names_width || says("64"));
}

std::vector<CandidateAsset> find_plugin_release_asset(const VerifiedPlugin& plugin,
                                                      const std::optional<std::string>& version,
                                                      const net::HttpClient& client,
                                                      const std::stop_token& stop, std::string* left_unread) {
    // A version asked for is taken whether or not it is a prerelease; else a prerelease only where no release
    // fits, as a player who installs "the newest release" means.
    const auto candidates_in = [&](std::span<const net::GithubRelease> releases, bool prereleases) {
        std::vector<CandidateAsset> candidates;
        for (const auto& release : releases) {
            const auto released = version_in_tag(release.tag_name);
            if (!released || (version && version != released) ||
                (!version && release.prerelease != prereleases))
                continue;
            for (const auto& asset : release.assets)
                // One still being uploaded cannot be had whole yet.
                if (asset.state == "uploaded" && asset_fits(asset.name, plugin.id))
                    candidates.push_back({asset, *released});
        }
        return candidates;
    };
    // Shared repositories carry other releases besides the plugin's, so its own may lie pages further.
    auto releases = with_context("Failed to get GitHub releases", [&] {
        return net::get_github_releases(
            plugin.github_owner,
            plugin.github_repo,
            client,
            stop,
            [&](std::span<const net::GithubRelease> read) { return !candidates_in(read, false).empty(); },
            5,
            left_unread);
    });
    std::ranges::stable_sort(releases, std::greater{}, &net::GithubRelease::published_at);

    auto candidates = candidates_in(releases, false);
    if (!version)
        append(candidates, candidates_in(releases, true));
    return candidates;
}

void install_plugin_from_release(const VerifiedPlugin& plugin, const std::optional<std::string>& version,
                                 PluginManager& plugins, const net::HttpClient& client, const Job& job) {
    std::string left_unread;
    const auto candidates = find_plugin_release_asset(plugin, version, client, job.stop, &left_unread);
    if (candidates.empty() && !left_unread.empty())
        throw Error{left_unread}.under("Could not find a release that matches your system");
    if (candidates.empty())
        fail("Could not find a release that matches your system");
    // Uploaders give a ZIP archive any content type, so its name and its bytes tell.
    const auto archive = std::ranges::find_if(
        candidates, [](const CandidateAsset& candidate) { return is_zip_name(candidate.asset.name); });
    if (archive == candidates.end())
        fail("Plugin asset is not a ZIP file");

    auto zip = with_context("Failed to download zipped plugin",
                            [&] { return download(archive->asset, client, job.stop); });
    if (!is_zip_archive(zip))
        fail("Plugin asset {} is not a ZIP file", archive->asset.browser_download_url);
    with_context("Failed to install downloaded plugin",
                 [&] { install_plugin_from_zip(plugin.id, std::move(zip), plugins, job); });
}

} // namespace zorv::plugin
