#pragma once

#include "base/digest.h"
#include "base/error.h"
#include "base/json/form.h"
#include "base/safe_paths.h"
#include "common/job.h"
#include "net/http.h"
#include "platform/mutex.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

// GET requests under the launcher's user agent. An error status is a failure, and nothing is retried but by a
// client that is told to retry hiccups.
// A file appears at its path whole or not at all, replacing what was there; missing folders are created.
//
// Every body is bounded: one whose size its source states is held to that size, before any of it is read and
// as it arrives; any other to the most that its kind may be. Every transfer is bounded in time as well. A
// body refused for its size is a lasting failure: asked again, the server would send the same.

namespace zorv::platform {
class OpenFolder;
} // namespace zorv::platform

namespace zorv::net {

/// The most of a file whose size its source does not state: far above any game file, runtime, mod or modpack.
inline constexpr std::uint64_t most_file_size = std::uint64_t{4} << 30;

/// How long a transfer may take in all: a document the client's fixed bound, and a file of `size` bytes that
/// and the time that the client's slowest pace takes for it, so that a server that keeps the pace is never
/// cut off. A file whose size is not stated is bounded by its kind instead.
std::chrono::milliseconds time_bound(const HttpClient& client, std::optional<std::uint64_t> size = {});

std::string user_agent();

/// See `Request::check_address`.
using AddressCheck = std::function<void(const Url&)>;

/// The answer with its body unread, within `time_limit`, or the bound of a document when none is given.
Response download_request(std::string_view url, const HttpClient& client, const std::stop_token& stop,
                          const AddressCheck& check = {},
                          std::optional<std::chrono::milliseconds> time_limit = {});

/// A body whose `size` is not given is held to what the client holds in memory.
std::string download_bytes(std::string_view url, const HttpClient& client, const std::stop_token& stop,
                           const AddressCheck& check = {}, std::optional<std::uint64_t> size = {});

/// As `download_bytes`, for a document whose source does not state its size, held to `most` bytes within what
/// the client holds in memory.
std::string download_document(std::string_view url, const HttpClient& client, const std::stop_token& stop,
                              std::uint64_t most);

/// With U+FFFD for whatever is not UTF-8.
std::string download_text(std::string_view url, const HttpClient& client, const std::stop_token& stop);

/// The body of `response`, held to `most` bytes, read as a `T`. One that is not fails as `unreadable_answer`
/// says, in `service_words` where they are given.
template <class T>
T read_json_answer(Response& response, std::optional<std::uint64_t> most = {},
                   std::string_view service_words = {}) {
    const auto body = response.read_body(most);
    return reading_answer(
        response.url().host,
        body,
        [&] { return json::read_text<T>(body); },
        response.header("Content-Type"),
        service_words);
}

template <class T>
T download_json(std::string_view url, const HttpClient& client, const std::stop_token& stop) {
    auto response =
        with_context("Failed to download JSON data", [&] { return download_request(url, client, stop); });
    return with_context("Failed to parse JSON",
                        [&] { return read_json_answer<T>(response, most_document_size); });
}

/// What a file whose size its source does not state may be, which bounds it in size and in time.
enum class FileKind {
    /// An addon, a runtime, a plugin's download: up to `most_file_size`, within the client's bound for a
    /// large
    /// file of unknown size.
    Large,
    /// A picture, such as an icon: no more than a document, and as quickly.
    Small,
};

void download_file(std::string_view url, const fs::path& path, const HttpClient& client,
                   const std::stop_token& stop, FileKind kind = FileKind::Large);

/// What the downloads of one operation may write before their files pass their checks: room for the largest
/// file there may be and as much again for all the others on their way, so that no real one is kept out, yet
/// transfers that all run to their bounds at once, file after file refused, or files that no digest checks,
/// cannot fill a disk.
inline constexpr std::uint64_t most_unchecked_bytes = 2 * most_file_size;

/// The bytes that the downloads of one operation have written and that no check has passed yet, shared by
/// its transfers. A file that passes its digests gives its bytes back; one that fails them, or has none to
/// pass, keeps them counted.
class ByteBudget {
public:
    explicit ByteBudget(std::uint64_t total = most_unchecked_bytes) : total_{total} {}

    /// Fails, and lastingly, once the budget would be spent.
    void take(std::uint64_t bytes);
    void give_back(std::uint64_t bytes);

private:
    std::uint64_t total_;
    Mutex mutex_;
    std::uint64_t taken_ ZORV_GUARDED_BY(mutex_) = 0;
};

/// The client itself where it bounds its unchecked bytes already, as the operation's does; else a copy with
/// a bound of its own, for work done outside an operation.
HttpClient bounding_unchecked_bytes(HttpClient client);

struct ExpectedDigest {
    DigestKind kind;
    /// In either case. White space around it is ignored, and a blank one checks nothing: a file with no other
    /// passes no check.
    std::string hex;
};

struct FileDownload {
    std::string url{};
    fs::path path{};
    std::vector<ExpectedDigest> digests{};
    /// As its source states it; without it, the file is bounded by its `kind`.
    std::optional<std::uint64_t> size{};
    FileKind kind = FileKind::Large;
    /// The folder of `path`, opened once for many files, which must outlive the download; else it is opened
    /// for this file.
    const platform::OpenFolder* folder = nullptr;
};

/// A caller's own words for the two ways in which a download into a file fails.
struct FailureTexts {
    /// If given, stands above the words of `download_bytes`.
    std::string_view fetch{};
    /// If given, replaces the text that names the path.
    std::string_view write{};
};

/// The words of `download_file`.
inline constexpr FailureTexts plain_download{.fetch = "Failed to download data"};

/// Told of each piece of a body as it arrives.
using ReceivedBytes = std::function<void(std::uint64_t bytes)>;

/// Hashes the bytes as they arrive, in constant memory. False when a digest differs, which leaves the path as
/// it was.
[[nodiscard]] bool download_verified(const FileDownload& file, const HttpClient& client,
                                     const std::stop_token& stop, const FailureTexts& texts = {},
                                     const ReceivedBytes& received = {});

/// The time bound that the tries at one transfer share instead of having one each: the first try has it
/// whole, and each after it what is left.
class SharedTimeBound {
public:
    /// What is left of `bound`, which the first call starts. Once it is spent, fails, lastingly, naming
    /// `what` ("the file at …").
    std::chrono::milliseconds left(std::chrono::milliseconds bound, std::string_view what);

private:
    std::optional<std::chrono::steady_clock::time_point> deadline_;
};

/// The tries at one document, which share its time bound instead of having one each, as those at a file do.
class DocumentTries {
public:
    explicit DocumentTries(std::string url) : url_{std::move(url)} {}

    /// One try, as `download_bytes`.
    std::string bytes(const HttpClient& client, const std::stop_token& stop,
                      std::optional<std::uint64_t> size = {});
    /// One try, as `download_text`.
    std::string text(const HttpClient& client, const std::stop_token& stop);
    /// One try, as `download_bytes_streamed`.
    std::string streamed(std::string_view label, const HttpClient& client, const Job& job);

private:
    std::string url_;
    SharedTimeBound time_;
};

/// The tries at one file, which share its bound instead of having one each: its time once, and its size, or
/// the most of its kind, written once. A try cut short keeps what it wrote beside the file's place, and the
/// next asks for the rest; what a server sends again is read past, not written. Bytes that are thrown away (a
/// body that fails its digest, a kept part that the server will not continue) and bytes read past count
/// against the size once more in all. Once that is spent, a try fails at once as the last one did; one
/// refused for its size is lasting. A stop, and the end of the tries, remove the kept part.
class FileTries {
public:
    /// Both must outlive it.
    FileTries(const FileDownload& file, const HttpClient& client);
    FileTries(const FileTries&) = delete;
    FileTries& operator=(const FileTries&) = delete;
    ~FileTries();

    /// One try, as `download_verified`.
    [[nodiscard]] bool download(const std::stop_token& stop, const FailureTexts& texts = {},
                                const ReceivedBytes& received = {});

private:
    struct Kept;

    const FileDownload& file_;
    const HttpClient& client_;
    SharedTimeBound time_;
    /// What was fetched for nothing, and how the last try failed.
    std::uint64_t wasted_ = 0;
    std::optional<Error> last_failure_;
    std::unique_ptr<Kept> kept_;
};

/// As `download_verified`, for one large file: shows its progress beside `label`.
[[nodiscard]] bool download_file_streamed(const FileDownload& file, std::string_view label,
                                          const HttpClient& client, const Job& job);

/// As `download_bytes`, for one large document: shows its progress beside `label`.
std::string download_bytes_streamed(std::string_view url, std::string_view label, const HttpClient& client,
                                    const Job& job);

/// Reads what `download_bytes_streamed` returned.
template <class T>
T parse_downloaded_json(std::string_view bytes) {
    return with_context("Failed to deserialize downloaded output", [&] { return json::read_text<T>(bytes); });
}

} // namespace zorv::net
