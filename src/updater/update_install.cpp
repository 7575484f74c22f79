#include "updater/update_install.h"

#include "base/digest.h"
#include "base/error.h"
#include "base/files.h"
#include "base/text.h"
#include "net/download.h"
#include "updater/hand_over.h"
#include "updater/update_server.h"

#include <algorithm>

namespace zorv::updater {
namespace {

constexpr std::chrono::seconds download_time_limit{600};
constexpr std::string_view write_failure = "Failed to write staged update; check folder permissions";

/// Flushed, since it is about to become the only copy of the launcher.
constexpr WriteOptions program_file{.precious = true, .permissions = platform::Permissions::Executable};

/// Returns the SHA-256 digest of what it has written. The update states no size of its own, so it is held to
/// what any file may be, before it is written.
std::string receive(net::Response& response, StagedFile& file, const ProgressSink& progress) {
    const auto length = response.content_length().value_or(0);
    Digest digest{DigestKind::Sha256};
    std::uint64_t received = 0;
    std::uint64_t reported_percent = 0;
    bool writing = false;
    try {
        response.stream_body(net::most_file_size, [&](std::string_view chunk) {
            writing = true;
            file.write(chunk);
            writing = false;
            digest.update(chunk);
            received = std::min(received + chunk.size(), length);
            if (length > 0 && received * 100 / length > reported_percent) {
                reported_percent = received * 100 / length;
                progress(static_cast<double>(received) / static_cast<double>(length));
            }
        });
    } catch (const std::exception&) {
        throw Error::current().under(std::string{writing ? write_failure : "Failed to read update bytes"});
    }
    return digest.hex();
}

void stage(net::Response response, std::string_view sha256, const fs::path& path,
           const ProgressSink& progress) {
    auto file = with_context(write_failure, [&] {
        remove_path(path);
        return StagedFile{path, program_file};
    });
    if (!equals_ignoring_ascii_case(receive(response, file, progress), trim(sha256)))
        fail("Update checksum mismatch; the downloaded file was not installed");
    with_context(write_failure, [&] { file.commit(); });
}

} // namespace

void install_update(const UpdateManifest& manifest, const Installation& installation,
                    const ProgressSink& progress, const net::HttpClient& client,
                    const std::stop_token& stop) {
    const auto hand_over = plan_hand_over(manifest, installation);
    progress(0);
    auto response = with_context("Failed to download the Zorv Launcher update", [&] {
        return client.send(
            update_request(manifest.download_url, "download", installation.version, download_time_limit),
            stop);
    });
    with_context("Update download returned an error", [&] { response.require_success(); });
    stage(std::move(response), manifest.sha256, hand_over.staged_file, progress);
    progress(1);
    run_update_helper(hand_over);
}

} // namespace zorv::updater
