/*
 * Runs a small HTTP and HTTPS server on loopback whose answers can be spoiled on purpose. An
 * acceptor thread gives each connection a thread of its own, where a `Conversation` lets httplib
 * parse requests from a `Wire` and asks the shared responder for the answer. `send_answer` then
 * turns that answer and its fault into bytes, pauses or a hang-up. Conversations run concurrently
 * and share the responder and the authority. A stop closes the listener and hangs up every open
 * conversation, so that no thread is left waiting for a client.
 */
#include "support/net/web_server.h"

#include "base/error.h"
#include "base/text.h"

#include <httplib.h>

#include <future>
#include <list>

namespace zorv::test {
namespace {

/// A client's socket as httplib wants it, with TLS on top once a tunnel has been asked for.
class Wire final : public httplib::Stream {
public:
    // `BIO_NOCLOSE` keeps the socket open when the chain is freed: closing it is left to whoever
    // made this.
    explicit Wire(loopback::Socket socket)
        : socket_{socket}, chain_{BIO_new_socket(static_cast<int>(socket), BIO_NOCLOSE), BIO_free_all} {}

    bool is_readable() const override { return true; }
    bool is_writable() const override { return true; }
    ssize_t read(char* bytes, size_t size) override {
        return BIO_read(chain_.get(), bytes, static_cast<int>(size));
    }
    ssize_t write(const char* bytes, size_t size) override {
        const int written = BIO_write(chain_.get(), bytes, static_cast<int>(size));
        // `BIO_write` reports failure as zero or less; httplib is given -1 for both, unless there
        // was nothing to write.
        return written > 0 || size == 0 ? written : -1;
    }
    void get_remote_ip_and_port(std::string& /*ip*/, int& /*port*/) const override {}
    void get_local_ip_and_port(std::string& /*ip*/, int& /*port*/) const override {}
    socket_t socket() const override { return static_cast<socket_t>(socket_); }

    /// Accepts a CONNECT request, if that is what the client starts with.
    bool accept_tunnel(const CertificateAuthority& authority) {
        // Only peeks, so a plain request is still whole for httplib to read. GET, HEAD and POST do
        // not start with a C.
        if (!loopback::peek_is(socket_, 'C'))
            return false;
        std::string head;
        // One byte at a time, so that nothing after the blank line is consumed: the TLS handshake
        // follows, and the TLS layer must read it itself. A failed read also ends the loop.
        for (char byte = 0; !head.ends_with("\r\n\r\n") && read(&byte, 1) == 1;)
            head += byte;
        Stream::write("HTTP/1.1 200 Connection established\r\n\r\n");

        // "CONNECT host:443 HTTP/1.1" is cut at the first colon and leaves "host", the name the
        // certificate is made for.
        const auto host = without_prefix(std::string_view{head}.substr(0, head.find(':')), "CONNECT ");
        BIO* const tls = BIO_new_ssl(authority.server_context(std::string{host}).get(), 0);
        // The chain is released before the reset, which would otherwise free the socket's BIO that
        // now lies beneath the TLS one. The handshake runs with the first read.
        chain_.reset(BIO_push(tls, chain_.release()));
        return true;
    }

    void wait_for_hang_up() const { loopback::wait_for_hang_up(socket_); }
    void hang_up() const { loopback::hang_up(socket_); }

private:
    loopback::Socket socket_;
    std::unique_ptr<BIO, decltype(&BIO_free_all)> chain_;
};

WebRequest to_web_request(const httplib::Request& request, std::string_view scheme) {
    // A proxied plain request carries its full address in the request line. Tunnelled and direct
    // ones carry only a path, so their address is put together from the scheme and the Host
    // header.
    const bool is_proxied = request.path.starts_with("http://");
    WebRequest seen{
        .method = request.method,
        .url = is_proxied ? request.path
                          : fmt::format("{}://{}{}", scheme, request.get_header_value("Host"), request.path),
        .target = request.target,
        .fields = {request.params.begin(), request.params.end()},
        .body = request.body};
    // `emplace` keeps the first value it meets, so a header sent twice shows up once.
    for (const auto& [name, value] : request.headers)
        seen.headers.emplace(to_ascii_lower(name), value);
    return seen;
}

void send_answer(WebAnswer answer, httplib::Response& response, const Wire& wire) {
    response.status = answer.status;
    for (const auto& [name, value] : answer.headers)
        response.set_header(name, value);
    for (const auto& [name, value] : answer.more_headers)
        response.set_header(name, value);
    // Flips the lowest bit of the middle byte: "{}" becomes "{|". The length stays right, so only
    // a digest or a parser can notice. An empty body goes out unchanged.
    if (answer.fault == Fault::Corrupt && !answer.body.empty())
        answer.body[answer.body.size() / 2] ^= 1;

    const bool breaks_off = answer.fault == Fault::Stall || answer.fault == Fault::CutShort;
    const bool streams = breaks_off || answer.fault == Fault::Trickle ||
                         answer.fault == Fault::TrickleCutShort || answer.repeats != 1 ||
                         answer.claimed_length;
    if (answer.announces_length && !streams)
        return response.set_content(answer.body, answer.content_type);

    // httplib calls this after `send_answer` has returned, so the answer is copied in; the wire
    // belongs to the conversation and outlives the call. The cases below are tried in order and
    // the first that fits wins: a claimed length, for one, sends the whole body even with `Stall`.
    const auto send_body = [&wire, answer, breaks_off](httplib::DataSink& sink) {
        if (answer.fault == Fault::TrickleCutShort) {
            for (const char byte : std::string_view{answer.body}.substr(0, answer.body.size() / 2)) {
                if (!sink.write(&byte, 1))
                    return false;
                std::this_thread::sleep_for(std::chrono::milliseconds{20});
            }
            wire.hang_up();
            return false;
        }
        if (answer.fault == Fault::Trickle) {
            for (std::uint64_t time = 0; time < answer.repeats; ++time)
                for (const char byte : answer.body) {
                    if (!sink.write(&byte, 1))
                        return false;
                    std::this_thread::sleep_for(std::chrono::milliseconds{20});
                }
            sink.done();
            return true;
        }
        if (answer.claimed_length) {
            sink.write(answer.body.data(), answer.body.size());
            wire.wait_for_hang_up();
            return false;
        }
        // The same buffer is written again each time, so memory stays at one body. A failed write
        // ends even a huge count once the client has gone.
        if (answer.repeats != 1) {
            for (std::uint64_t time = 0; time < answer.repeats; ++time)
                if (!sink.write(answer.body.data(), answer.body.size()))
                    return false;
            sink.done();
            return true;
        }
        // Half of a 5-byte body is 2 bytes, while the announced length is still 5, which is how
        // the client can tell that the rest is missing.
        sink.write(answer.body.data(), breaks_off ? answer.body.size() / 2 : answer.body.size());
        if (answer.fault == Fault::Stall)
            wire.wait_for_hang_up();
        if (breaks_off)
            wire.hang_up();
        else
            sink.done();
        return !breaks_off;
    };
    // A 10-byte body repeated 3 times announces 30. Without an announced length the answer is
    // chunked, and a claimed length never reaches the client.
    if (answer.announces_length)
        response.set_content_provider(
            answer.claimed_length.value_or(answer.body.size() * answer.repeats),
            answer.content_type,
            [=](size_t, size_t, httplib::DataSink& sink) { return send_body(sink); });
    else
        response.set_chunked_content_provider(
            answer.content_type, [=](size_t, httplib::DataSink& sink) { return send_body(sink); });
}

/// One connection, from its first request until either side hangs up.
class Conversation : httplib::Server {
public:
    Conversation(loopback::Socket socket, const WebServer::Responder& responder)
        : wire_{socket}, responder_{responder} {
        // Without a socket of its own, httplib takes itself to be shutting down.
        svr_sock_ = static_cast<socket_t>(socket);
        // httplib sends HEAD requests to the GET handlers too. Other methods do not reach the
        // responder.
        Get(".*", std::bind_front(&Conversation::respond, this));
        Post(".*", Handler{std::bind_front(&Conversation::respond, this)});
    }

    void run(const CertificateAuthority& authority, const std::stop_token& stop) {
        // Registered before the first read, since the client may connect and send nothing: the
        // hang-up wakes a read that waits.
        const std::stop_callback end{stop, [this] { wire_.hang_up(); }};
        scheme_ = wire_.accept_tunnel(authority) ? "https" : "http";
        for (bool closed = false; !closed && process_request(wire_, false, closed, nullptr);) {
        }
    }

private:
    void respond(const httplib::Request& request, httplib::Response& response) {
        // The answer goes as a test wrote it, whole: one that honours a range reads the header itself.
        // httplib would cut the body to the range and still call it a 200. Its request is its own, not a
        // constant.
        const_cast<httplib::Request&>(request).ranges.clear();
        auto answer = responder_(to_web_request(request, scheme_));
        // No answer at all is treated like `Drop`. Once the connection is hung up, whatever
        // httplib still writes for this request does not reach the client.
        if (answer && answer->fault != Fault::Silence && answer->fault != Fault::Drop)
            return send_answer(*std::move(answer), response, wire_);
        if (answer && answer->fault == Fault::Silence)
            wire_.wait_for_hang_up();
        wire_.hang_up();
    }

    Wire wire_;
    const WebServer::Responder& responder_;
    std::string_view scheme_;
};

} // namespace

// The acceptor is declared last in the class: it starts when all that it uses exists, and is
// stopped and joined before any of that is destroyed.
WebServer::WebServer(Responder responder)
    : responder_{std::move(responder)}, acceptor_{std::bind_front(&WebServer::accept_connections, this)} {}

void WebServer::accept_connections(const std::stop_token& stop) {
    const std::stop_callback end{stop, [this] { listener_.stop(); }};
    std::list<std::future<void>> conversations;
    while (!stop.stop_requested()) {
        const auto client = listener_.accept();
        if (client == loopback::no_socket)
            continue;
        ++connection_count_;
        // Forgets the conversations that have ended; the wait of zero seconds only asks and does
        // not block.
        conversations.remove_if([](const auto& running) {
            return running.wait_for(std::chrono::seconds{0}) == std::future_status::ready;
        });
        // The future of `std::async` waits for its thread when destroyed, so leaving this function
        // waits for every conversation. Each has its own copy of the stop token, which ends it.
        conversations.push_back(std::async(std::launch::async, [this, client, stop] {
            const loopback::Closer owner{client};
            Conversation{client, responder_}.run(authority_, stop);
        }));
    }
}

// The `false` leaves a plus sign alone: "a%20b+c" becomes "a b+c".
std::string decode_url(std::string_view url) {
    return httplib::detail::decode_url(std::string{url}, false);
}

} // namespace zorv::test
