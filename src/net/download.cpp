#include "net/download.h"

#include "base/files.h"
#include "base/gathered_bytes.h"
#include "base/text.h"
#include "common/launcher_version.h"

#include <algorithm>
#include <iterator>
#include <tuple>

namespace zorv::net {
namespace {

/// What is kept of an answer's start to tell a web page by.
constexpr std::size_t most_head = 512;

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

/// Holds a body to what is known of it: its size when its source states it, else the most that its kind may
/// be, in bytes and in time.
class BodyBound {
public:
    /// A document of any size is held to the bound of a document.
    BodyBound(std::string_view url, std::optional<std::uint64_t> size, std::uint64_t most,
              const HttpClient& client)
        : BodyBound{url, size, most, client.timeouts().document, client} {}

    /// A file of unknown size is held to what its kind may be.
    BodyBound(const FileDownload& file, const HttpClient& client)
        : BodyBound{file.url,
                    file.size,
                    file.kind == FileKind::Small ? most_document_size : most_file_size,
                    file.kind == FileKind::Small ? client.timeouts().document
                                                 : client.timeouts().unsized_file,
                    client} {}

    std::chrono::milliseconds time_limit() const {
        return size_ ? time_bound(client_, size_) : unsized_time_;
    }

    /// The most that the body may be.
    std::uint64_t most() const { return size_.value_or(most_); }

    /// What the whole body will be, once the head has been checked.
    std::optional<std::uint64_t> expected() const { return size_ ? size_ : announced_; }

    /// Before anything is asked: a size that its source states may be past what may be taken.
    void check_stated() const {
        if (size_ > most_)
            throw Error::lasting_for_player(
                fmt::format("The file at {} is {} bytes, as its source says, more than the {} that the "
                            "launcher takes; it was refused and is not tried again",
                            url_,
                            *size_,
                            size_text(most_)));
    }

    /// For an answer that brings the body from `offset` on, what came before being at hand already.
    void resume_at(std::uint64_t offset) {
        offset_ = offset;
        received_ = offset;
    }

    /// Before any of the body is read, or room is made for it.
    void check_head(const Response& response) {
        const auto length = response.content_length();
        // Saturated: a length past what the counts hold is past every bound as well.
        announced_ =
            length ? std::optional{offset_ + std::min(*length, ~std::uint64_t{0} - offset_)} : std::nullopt;
        if (size_ && announced_ && *announced_ != *size_)
            refuse(fmt::format("the server announced {} bytes, and nothing was downloaded", *announced_));
        if (!size_ && announced_ > most_)
            refuse_as_too_large(url_, most_);
    }

    /// Before a piece of `size` bytes is kept.
    void check_piece(std::size_t size) {
        received_ += size;
        if (size_ && received_ > *size_)
            refuse("the server sent more, and the download was cut off there");
        if (received_ > most_)
            refuse_as_too_large(url_, most_);
    }

    /// A body that ended short may have been cut off on its way, so it may be tried again.
    void check_end() const {
        if (size_ && received_ != *size_)
            throw mismatch(fmt::format("only {} bytes came", received_));
    }

private:
    Error mismatch(std::string_view what_came) const {
        return Error{"Bytes downloaded did not equal the amount expected"}.under_for_player(fmt::format(
            "The file at {} should be {} bytes, as its source says, but {}", url_, *size_, what_came));
    }

    /// Asked again, the server would send the same.
    [[noreturn]] void refuse(std::string_view what_came) const {
        throw Error::lasting("Bytes downloaded did not equal the amount expected")
            .under_for_player(fmt::format("The file at {} should be {} bytes, as its source says, but {}; it "
                                          "is not tried again",
                                          url_,
                                          *size_,
                                          what_came));
    }

    BodyBound(std::string_view url, std::optional<std::uint64_t> size, std::uint64_t most,
              std::chrono::milliseconds unsized_time, const HttpClient& client)
        : url_{url}, size_{size}, most_{most}, unsized_time_{unsized_time}, client_{client} {}

    std::string url_;
    std::optional<std::uint64_t> size_;
    std::uint64_t most_;
    std::chrono::milliseconds unsized_time_;
    const HttpClient& client_;
    std::optional<std::uint64_t> announced_{};
    std::uint64_t offset_ = 0;
    std::uint64_t received_ = 0;
};

/// The whole body in memory, within its bound.
std::string read_bounded(Response& response, BodyBound& bound) {
    bound.check_head(response);
    auto body = response.gather_body(bound.expected(), [&](std::size_t size) { bound.check_piece(size); });
    bound.check_end();
    return body;
}

/// The answer whatever its status.
Response send_get(std::string_view url, const HttpClient& client, const std::stop_token& stop,
                  const AddressCheck& check, std::chrono::milliseconds time_limit,
                  std::vector<Header> more_headers = {}) {
    Request request{.url = std::string{url},
                    .headers = {{"User-Agent", user_agent()}},
                    .time_limit = time_limit,
                    .check_address = check};
    std::ranges::move(more_headers, std::back_inserter(request.headers));
    return with_context("Failed to send request", [&] { return client.send(request, stop); });
}

bool has_digest(const FileDownload& file) {
    return std::ranges::any_of(file.digests,
                               [](const ExpectedDigest& digest) { return !trim(digest.hex).empty(); });
}

/// What passed a digest is what was asked for, and no longer the operation's risk. A file without one passed
/// nothing, however it came: its bytes stay counted.
void give_back_checked(const FileDownload& file, const HttpClient& client, std::uint64_t bytes) {
    if (const auto& budget = client.unchecked_bytes(); budget && has_digest(file))
        budget->give_back(bytes);
}

/// Whether a partial answer brings the rest of the file from `offset`, as its `Content-Range` says
/// ("bytes N-E/T", T being "*" where the server does not say), to its end, of the size that its source
/// states, and in as many bytes as it announces.
bool continues_at(const Response& response, std::uint64_t offset, std::optional<std::uint64_t> size) {
    const auto header = response.header("Content-Range");
    if (!header)
        return false;
    std::string_view range = trim(*header);
    if (!range.starts_with("bytes "))
        return false;
    range.remove_prefix(6);
    const auto dash = range.find('-');
    const auto slash = range.find('/');
    if (dash == std::string_view::npos || slash == std::string_view::npos || slash < dash)
        return false;
    const auto first = parse_integer<std::uint64_t>(range.substr(0, dash));
    const auto last = parse_integer<std::uint64_t>(range.substr(dash + 1, slash - dash - 1));
    if (!first || !last || *first != offset || *last < *first)
        return false;
    if (const auto length = response.content_length(); length && *length != *last - *first + 1)
        return false;
    const auto total_text = range.substr(slash + 1);
    if (total_text == "*")
        return !size || *last + 1 == *size;
    const auto total = parse_integer<std::uint64_t>(total_text);
    return total && *last + 1 == *total && (!size || *total == *size);
}

/// Hands the body to a sink piece by piece.
using BodySource = std::function<void(const ByteSink&)>;

/// What a failure to create, fill or commit the file is called.
struct FileFailures {
    std::string_view open;
    std::string_view write;
    std::string_view commit;
};

StagedFile staged_for(const FileDownload& file) {
    return file.folder ? StagedFile::borrowing(*file.folder, file.path.filename()) : StagedFile{file.path};
}

bool save_verified(const FileDownload& file, const FileFailures& failures, const BodySource& body) {
    auto staged = with_context(failures.open, [&] { return staged_for(file); });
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

/// The one progress loop. It reports in steps, since a chunk may be as small as a packet.
void stream_with_progress(std::string_view url, BodyBound& bound, std::string_view label,
                          const HttpClient& client, const Job& job, const ByteSink& sink,
                          SharedTimeBound* shared = nullptr) {
    with_context("Failed to get response", [&] { bound.check_stated(); });
    const auto time_limit = shared ? shared->left(bound.time_limit(), fmt::format("the document at {}", url))
                                   : bound.time_limit();
    auto response = with_context("Failed to get response",
                                 [&] { return download_request(url, client, job.stop, {}, time_limit); });
    const auto announced = response.content_length();
    with_context("Failed to download chunk", [&] { bound.check_head(response); });
    const auto expected = bound.expected();
    const std::uint64_t step = expected ? *expected / 100 : 256 * 1024;
    std::uint64_t received = 0;
    std::uint64_t reported = 0;
    const auto report = [&] {
        // Halved, so that the counts of a file of up to 8 GiB fit a message.
        job.output.show_progress(received / 2, expected.value_or(0) / 2, std::string{label});
        reported = received;
    };

    const auto next_chunk = [&] {
        return with_context("Failed to download chunk", [&] {
            const auto chunk = response.next_chunk();
            bound.check_piece(chunk.size());
            return chunk;
        });
    };
    for (auto chunk = next_chunk(); !chunk.empty(); chunk = next_chunk()) {
        sink(chunk);
        received += chunk.size();
        if (received - reported >= step)
            report();
    }
    bound.check_end();
    if (announced && received != *announced)
        throw Error{"Bytes downloaded did not equal the amount expected"};
    report();
}

} // namespace

std::string user_agent() {
    return fmt::format("zorv_core_{}", launcher_version);
}

std::chrono::milliseconds time_bound(const HttpClient& client, std::optional<std::uint64_t> size) {
    const auto& timeouts = client.timeouts();
    if (!size)
        return timeouts.document;
    const auto pace = std::max<std::uint64_t>(timeouts.slowest, 1);
    // Past any real file, and short of what the clocks hold.
    const auto seconds = std::min<std::uint64_t>(*size / pace, std::uint64_t{1} << 40);
    return timeouts.document + std::chrono::seconds{static_cast<std::int64_t>(seconds)};
}

Response download_request(std::string_view url, const HttpClient& client, const std::stop_token& stop,
                          const AddressCheck& check, std::optional<std::chrono::milliseconds> time_limit) {
    auto response = send_get(url, client, stop, check, time_limit.value_or(time_bound(client)));
    with_context("Server reported an error", [&] { response.require_success(); });
    return response;
}

namespace {

/// Within what is left of `shared`, for one of several tries; else within a bound of its own. A body whose
/// size is not given is held to `most`, within what the client holds.
std::string bytes_within(std::string_view url, const HttpClient& client, const std::stop_token& stop,
                         const AddressCheck& check, std::optional<std::uint64_t> size,
                         SharedTimeBound* shared, std::uint64_t most) {
    BodyBound bound{url, size, std::min(client.most_held(), most), client};
    with_context("Failed to convert download to raw bytes", [&] { bound.check_stated(); });
    const auto time_limit = shared ? shared->left(bound.time_limit(), fmt::format("the document at {}", url))
                                   : bound.time_limit();
    auto response = with_context("Failed to download",
                                 [&] { return download_request(url, client, stop, check, time_limit); });
    return with_context("Failed to convert download to raw bytes",
                        [&] { return read_bounded(response, bound); });
}

std::string text_within(std::string_view url, const HttpClient& client, const std::stop_token& stop,
                        SharedTimeBound* shared) {
    const auto time_limit = shared ? shared->left(time_bound(client), fmt::format("the document at {}", url))
                                   : time_bound(client);
    auto response = with_context("Failed to download",
                                 [&] { return download_request(url, client, stop, {}, time_limit); });
    return to_valid_utf8(with_context("Failed to convert download to text",
                                      [&] { return response.read_body(most_document_size); }));
}

std::string streamed_within(std::string_view url, std::string_view label, const HttpClient& client,
                            const Job& job, SharedTimeBound* shared) {
    BodyBound bound{url, {}, std::min(client.most_held(), most_document_size), client};
    GatheredBytes bytes;
    stream_with_progress(
        url, bound, label, client, job, [&](std::string_view chunk) { bytes.append(chunk); }, shared);
    return std::move(bytes).take();
}

} // namespace

std::string download_bytes(std::string_view url, const HttpClient& client, const std::stop_token& stop,
                           const AddressCheck& check, std::optional<std::uint64_t> size) {
    return bytes_within(url, client, stop, check, size, nullptr, client.most_held());
}

std::string download_document(std::string_view url, const HttpClient& client, const std::stop_token& stop,
                              std::uint64_t most) {
    return bytes_within(url, client, stop, {}, std::nullopt, nullptr, most);
}

std::string download_text(std::string_view url, const HttpClient& client, const std::stop_token& stop) {
    return text_within(url, client, stop, nullptr);
}

std::string DocumentTries::bytes(const HttpClient& client, const std::stop_token& stop,
                                 std::optional<std::uint64_t> size) {
    return bytes_within(url_, client, stop, {}, size, &time_, client.most_held());
}

std::string DocumentTries::text(const HttpClient& client, const std::stop_token& stop) {
    return text_within(url_, client, stop, &time_);
}

std::string DocumentTries::streamed(std::string_view label, const HttpClient& client, const Job& job) {
    return streamed_within(url_, label, client, job, &time_);
}

void download_file(std::string_view url, const fs::path& path, const HttpClient& client,
                   const std::stop_token& stop, FileKind kind) {
    // Without a digest there is none to differ.
    std::ignore = download_verified(
        {.url = std::string{url}, .path = path, .kind = kind}, client, stop, plain_download);
}

bool download_verified(const FileDownload& file, const HttpClient& client, const std::stop_token& stop,
                       const FailureTexts& texts, const ReceivedBytes& received) {
    return FileTries{file, client}.download(stop, texts, received);
}

void ByteBudget::take(std::uint64_t bytes) {
    const MutexLock lock{mutex_};
    if (bytes > total_ - taken_)
        throw Error::lasting_for_player(
            fmt::format("The files of this download came to more than {} before they could be checked, far "
                        "more than any real ones; the rest were refused and are not tried again",
                        size_text(total_)));
    taken_ += bytes;
}

void ByteBudget::give_back(std::uint64_t bytes) {
    const MutexLock lock{mutex_};
    taken_ -= std::min(bytes, taken_);
}

HttpClient HttpClient::bounding_unchecked_bytes(std::uint64_t total) const {
    HttpClient copy = *this;
    copy.unchecked_bytes_ = std::make_shared<ByteBudget>(total);
    return copy;
}

HttpClient bounding_unchecked_bytes(HttpClient client) {
    return client.unchecked_bytes() ? std::move(client)
                                    : client.bounding_unchecked_bytes(most_unchecked_bytes);
}

std::chrono::milliseconds SharedTimeBound::left(std::chrono::milliseconds bound, std::string_view what) {
    using namespace std::chrono;
    const auto now = steady_clock::now();
    if (!deadline_)
        deadline_ = now + bound;
    const auto time_left = floor<milliseconds>(*deadline_ - now);
    if (time_left <= milliseconds{0})
        throw Error::lasting_for_player(fmt::format("The tries at {} took all of the {} seconds that the "
                                                    "launcher gives it, and it is not tried again",
                                                    what,
                                                    seconds_text(bound)));
    return time_left;
}

/// The part of the file that the tries so far wrote, beside its place, with the digests of its bytes.
struct FileTries::Kept {
    Kept(StagedFile file, Verifier digests) : staged{std::move(file)}, verifier{std::move(digests)} {}

    StagedFile staged;
    Verifier verifier;
    std::uint64_t size = 0;
};

FileTries::FileTries(const FileDownload& file, const HttpClient& client) : file_{file}, client_{client} {}

FileTries::~FileTries() = default;

bool FileTries::download(const std::stop_token& stop, const FailureTexts& texts,
                         const ReceivedBytes& received) {
    const auto in_words = [&](const auto& step) {
        return texts.fetch.empty() ? step() : with_context(texts.fetch, step);
    };
    const auto fetching = [&](std::string_view failure, const auto& step) {
        return in_words([&] { return with_context(failure, step); });
    };
    const auto write = texts.write.empty()
                           ? "Failed to write downloaded contents to path " + to_utf8(file_.path)
                           : std::string{texts.write};
    // Its bytes stay counted in the operation's budget: they were written.
    const auto drop_kept = [&] {
        if (kept_)
            wasted_ += kept_->size;
        kept_.reset();
    };
    // Nothing is kept for a try that will not come.
    if (stop.stop_requested())
        drop_kept();
    BodyBound bound{file_, client_};
    in_words([&] { bound.check_stated(); });
    // What would only be met again is not asked again, whoever calls.
    if (last_failure_ && last_failure_->is_lasting()) {
        drop_kept();
        throw *last_failure_;
    }
    // Another try could bring the file whole only past twice its bound, what is kept counted among what
    // came before it; and what is kept is of no more use.
    if (wasted_ + (kept_ ? kept_->size : 0) > bound.most() && last_failure_) {
        drop_kept();
        last_failure_ =
            Error::lasting(last_failure_->one_line())
                .under_for_player(fmt::format("The tries at the file at {} brought twice its size "
                                              "without bringing it whole, and it is not tried again",
                                              file_.url));
        in_words([&] { throw *last_failure_; });
    }
    const auto time_left = [&] {
        try {
            return in_words([&] { return time_.left(bound.time_limit(), "the file at " + file_.url); });
        } catch (const std::exception&) {
            drop_kept();
            throw;
        }
    };

    // Whether what is kept still holds exactly the bytes that its digests have seen.
    bool intact = true;
    try {
        std::optional<Response> response;
        // What the server sends again of what is kept already.
        std::uint64_t skip = 0;
        if (kept_) {
            const auto offset = kept_->size;
            auto answer = fetching("Failed to download", [&] {
                auto sent = send_get(
                    file_.url, client_, stop, {}, time_left(), {{"Range", fmt::format("bytes={}-", offset)}});
                if (sent.status() != 416)
                    with_context("Server reported an error", [&] { sent.require_success(); });
                return sent;
            });
            if (answer.status() == 206 && continues_at(answer, offset, file_.size)) {
                bound.resume_at(offset);
                response = std::move(answer);
            } else if (answer.status() != 206 && answer.status() != 416) {
                // The server ignored the range and sends the whole file.
                skip = offset;
                response = std::move(answer);
            } else {
                // It cannot go on from there, so the file starts over.
                drop_kept();
            }
        }
        if (!response)
            response = fetching("Failed to download",
                                [&] { return download_request(file_.url, client_, stop, {}, time_left()); });
        in_words([&] { bound.check_head(*response); });
        if (!kept_)
            kept_ = std::make_unique<Kept>(with_context(write, [&] { return staged_for(file_); }),
                                           Verifier{file_.digests});

        const auto& budget = client_.unchecked_bytes();
        const auto next_chunk = [&] {
            const auto chunk =
                fetching("Failed to convert download to raw bytes", [&] { return response->next_chunk(); });
            in_words([&] { bound.check_piece(chunk.size()); });
            return chunk;
        };
        // The start of this answer, which tells a web page in the file's place.
        std::string head;
        for (auto chunk = next_chunk(); !chunk.empty(); chunk = next_chunk()) {
            head.append(chunk.substr(0, most_head - std::min(most_head, head.size())));
            const auto passed = std::min<std::uint64_t>(skip, chunk.size());
            skip -= passed;
            wasted_ += passed;
            chunk.remove_prefix(passed);
            if (chunk.empty())
                continue;
            if (budget)
                in_words([&] { budget->take(chunk.size()); });
            // Counted before it is written, so that a piece whose write fails is counted with what is
            // dropped.
            intact = false;
            kept_->size += chunk.size();
            with_context(write, [&] { kept_->staged.write(chunk); });
            kept_->verifier.update(chunk);
            intact = true;
            if (received)
                received(chunk.size());
        }
        in_words([&] { bound.check_end(); });
        // Of a file that its source does not size, the whole is shorter than what was kept of it.
        if (skip > 0)
            in_words([&] {
                intact = false;
                throw Error{fmt::format("The file at {} ended before the part that was downloaded already",
                                        file_.url)};
            });
        if (!kept_->verifier.is_satisfied()) {
            drop_kept();
            // So that a file whose every body fails its digest is not fetched whole more than twice either.
            last_failure_ =
                mismatched_file(fmt::format("The file at {} does not match its digest", file_.url),
                                file_.url,
                                head,
                                response->header("Content-Type"));
            return false;
        }
        intact = false;
        with_context(write, [&] { kept_->staged.commit(); });
    } catch (const std::exception&) {
        last_failure_ = Error::current();
        // What a connection cut short left is gone on with; what a refusal or a stop left is not wanted. Only
        // a digest shows that the rest that a server sends later is of the same file, so without one the
        // file starts over.
        if (!intact || !has_digest(file_) || last_failure_->is_lasting() ||
            last_failure_->is_cancellation() || stop.stop_requested())
            drop_kept();
        throw;
    }
    give_back_checked(file_, client_, kept_->size);
    kept_.reset();
    return true;
}

bool download_file_streamed(const FileDownload& file, std::string_view label, const HttpClient& client,
                            const Job& job) {
    constexpr FileFailures failures{.open = "Failed to open file",
                                    .write = "Failed to write downloaded bytes",
                                    .commit = "Failed to flush downloaded file"};
    BodyBound bound{file, client};
    const auto& budget = client.unchecked_bytes();
    std::uint64_t brought = 0;
    const bool verified = save_verified(file, failures, [&](const ByteSink& sink) {
        stream_with_progress(file.url, bound, label, client, job, [&](std::string_view chunk) {
            if (budget)
                budget->take(chunk.size());
            brought += chunk.size();
            sink(chunk);
        });
    });
    if (verified)
        give_back_checked(file, client, brought);
    return verified;
}

std::string download_bytes_streamed(std::string_view url, std::string_view label, const HttpClient& client,
                                    const Job& job) {
    return streamed_within(url, label, client, job, nullptr);
}

} // namespace zorv::net
