#pragma once

#include "net/transfer_pool.h"

#include <array>

namespace zorv::net {

/// One request to one address. It advances only while its owner waits for some part of the answer.
class Transfer {
public:
    /// Redirects, and with them `request.url` and `request.check_address`, are left to the caller.
    Transfer(std::shared_ptr<TransferPool> pool, Url url, const Request& request, std::stop_token stop);
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer();

    void await_head();
    std::string_view next_chunk();

    const Url& url() const { return url_; }
    std::uint64_t most_held() const { return pool_->most_held(); }
    int status() const;
    std::optional<std::string> header(std::string_view name) const;
    /// Each value of a header that came more than once, in order.
    std::vector<std::string> header_values(std::string_view name) const;
    std::optional<std::uint64_t> content_length() const;
    /// Whether the connection closed before any answer: a hiccup, which a second try may not meet.
    bool was_closed_unanswered() const;

private:
    static std::size_t on_head_line(char* line, std::size_t size, std::size_t count, void* self);
    static std::size_t on_body(char* bytes, std::size_t size, std::size_t count, void* self);
    /// The room that the piece being kept asks for, `needed` bytes with what is held: the rest of an
    /// announced body, if that is less than the bound.
    std::size_t room_wanted(std::size_t needed) const;

    CURL* handle() const { return channel_.easy.get(); }
    void set_headers(const std::vector<Header>& headers);
    /// Runs the transfer until it has what `has_enough` asks for, or is complete. Throws when it fails first.
    void advance_until(const std::function<bool()>& has_enough);
    void perform();
    /// Fails when the server sent less than the slowest pace allows in a stall's time of waiting.
    void check_pace(std::chrono::steady_clock::duration waited);

    std::shared_ptr<TransferPool> pool_;
    Channel channel_;
    Url url_;
    std::stop_token stop_;
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers_{nullptr, curl_slist_free_all};
    std::array<char, CURL_ERROR_SIZE> error_text_{};

    bool has_head_ = false;
    bool is_paused_ = false;
    std::string chunk_;
    bool chunk_was_taken_ = false;
    std::optional<CURLcode> outcome_;
    std::optional<std::chrono::milliseconds> time_limit_;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    /// All of the body that arrived.
    std::uint64_t received_ = 0;
    /// The time spent waiting for the server, and what arrived meanwhile, since the pace was last checked.
    std::chrono::steady_clock::duration waited_{};
    std::uint64_t arrived_ = 0;
};

} // namespace zorv::net
