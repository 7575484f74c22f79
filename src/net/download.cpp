#include "net/download.h"

#include "base/files.h"
#include "base/gathered_bytes.h"
#include "base/text.h"
#include "common/launcher_version.h"

#include <algorithm>
#include <tuple>

namespace zorv::net {
namespace {

/// Checks a body against all of its expected digests in one pass.
class Verifier {
public:
    explicit Verifier(const std::vector<ExpectedDigest>& digests) {
        for (const auto& [kind, hex] : digests)
            if (!trim(hex).empty())
                checks_.push_back({Digest{kind}, to_ascii_lower(trim(hex))});
    }

    void update(std::string_view bytes) {
        for (auto& check : checks_)
            check.digest.update(bytes);
    }

    bool is_satisfied() const {
        return std::ranges::all_of(checks_,
                                   [](const Check& check) { return check.digest.hex() == check.expected; });
    }

private:
    struct Check {
        Digest digest;
        std::string expected;
    };
    std::vector<Check> checks_;
};

/// Hands the body to a sink piece by piece.
using BodySource = std::function<void(const ByteSink&)>;

/// What a failure to create, fill or commit the file is called.
struct FileFailures {
    std::string_view open;
    std::string_view write;
    std::string_view commit;
};

bool save_verified(const FileDownload& file, const FileFailures& failures, const BodySource& body) {
    auto staged = with_context(failures.open, [&] { return StagedFile{file.path}; });
    Verifier verifier{file.digests};
    body([&](std::string_view chunk) {
        verifier.update(chunk);
        with_context(failures.write, [&] { staged.write(chunk); });
    });
    if (!verifier.is_satisfied())
        return false;
    with_context(failures.commit, [&] { staged.commit(); });
    return true;
}

/// The one progress loop. It reports in steps, since a chunk may be as small as a packet. A body that is held
/// in memory is refused as soon as it is known to be too large.
void stream_with_progress(std::string_view url, std::string_view label, const HttpClient& client,
                          const Job& job, const ByteSink& sink, bool is_held = false) {
    auto response =
        with_context("Failed to get response", [&] { return download_request(url, client, job.stop); });
    const auto announced = response.content_length();
    const auto require_holdable = [&](std::uint64_t size) {
        if (is_held)
            with_context("Failed to download chunk", [&] { response.require_holdable(size); });
    };
    require_holdable(announced.value_or(0));
    const std::uint64_t step = announced ? *announced / 100 : 256 * 1024;
    std::uint64_t received = 0;
    std::uint64_t reported = 0;
    const auto report = [&] {
        // Halved, so that the counts of a file of up to 8 GiB fit a message.
        job.output.show_progress(received / 2, announced.value_or(0) / 2, std::string{label});
        reported = received;
    };

    const auto next_chunk = [&] {
        return with_context("Failed to download chunk", [&] { return response.next_chunk(); });
    };
    for (auto chunk = next_chunk(); !chunk.empty(); chunk = next_chunk()) {
        require_holdable(received + chunk.size());
        sink(chunk);
        received += chunk.size();
        if (received - reported >= step)
            report();
    }
    if (announced && received != *announced)
        throw Error{"Bytes downloaded did not equal the amount expected"};
    report();
}

} // namespace

std::string user_agent() {
    return fmt::format("zorv_core_{}", launcher_version);
}

Response download_request(std::string_view url, const HttpClient& client, const std::stop_token& stop,
                          const AddressCheck& check) {
    const Request request{
        .url = std::string{url}, .headers = {{"User-Agent", user_agent()}}, .check_address = check};
    auto response = with_context("Failed to send request", [&] { return client.send(request, stop); });
    with_context("Server reported an error", [&] { response.require_success(); });
    return response;
}

std::string download_bytes(std::string_view url, const HttpClient& client, const std::stop_token& stop,
                           const AddressCheck& check) {
    auto response =
        with_context("Failed to download", [&] { return download_request(url, client, stop, check); });
    return with_context("Failed to convert download to raw bytes", [&] { return response.read_body(); });
}

std::string download_text(std::string_view url, const HttpClient& client, const std::stop_token& stop) {
    auto response = with_context("Failed to download", [&] { return download_request(url, client, stop); });
    return to_valid_utf8(
        with_context("Failed to convert download to text", [&] { return response.read_body(); }));
}

void download_file(std::string_view url, const fs::path& path, const HttpClient& client,
                   const std::stop_token& stop) {
    // Without a digest there is none to differ.
    std::ignore = download_verified({std::string{url}, path}, client, stop, plain_download);
}

bool download_verified(const FileDownload& file, const HttpClient& client, const std::stop_token& stop,
                       const FailureTexts& texts, const ReceivedBytes& received) {
    const auto fetching = [&](std::string_view failure, const auto& step) {
        const auto named_step = [&] { return with_context(failure, step); };
        return texts.fetch.empty() ? named_step() : with_context(texts.fetch, named_step);
    };
    auto response = fetching("Failed to download", [&] { return download_request(file.url, client, stop); });
    const auto next_chunk = [&] {
        return fetching("Failed to convert download to raw bytes", [&] { return response.next_chunk(); });
    };

    const auto write = texts.write.empty()
                           ? "Failed to write downloaded contents to path " + to_utf8(file.path)
                           : std::string{texts.write};
    return save_verified(file, {write, write, write}, [&](const ByteSink& sink) {
        for (auto chunk = next_chunk(); !chunk.empty(); chunk = next_chunk()) {
            sink(chunk);
            if (received)
                received(chunk.size());
        }
    });
}

bool download_file_streamed(const FileDownload& file, std::string_view label, const HttpClient& client,
                            const Job& job) {
    constexpr FileFailures failures{.open = "Failed to open file",
                                    .write = "Failed to write downloaded bytes",
                                    .commit = "Failed to flush downloaded file"};
    return save_verified(file, failures, [&](const ByteSink& sink) {
        stream_with_progress(file.url, label, client, job, sink);
    });
}

std::string download_bytes_streamed(std::string_view url, std::string_view label, const HttpClient& client,
                                    const Job& job) {
    GatheredBytes bytes;
    stream_with_progress(
        url, label, client, job, [&](std::string_view chunk) { bytes.append(chunk); }, true);
    return std::move(bytes).take();
}

} // namespace zorv::net
