#pragma once

#include "support/net/certificate_authority.h"
#include "support/net/loopback.h"
#include "support/net/stand_in_web.h"

#include <atomic>
#include <optional>
#include <thread>

namespace zorv::test {

/// The wire of the stand-in web. One loopback port takes plain requests, proxied ones, and CONNECT
/// tunnels, which it ends itself with a certificate for the host that was asked for.
class WebServer {
public:
    /// Without an answer, the connection is dropped.
    using Responder = std::function<std::optional<WebAnswer>(const WebRequest&)>;

    explicit WebServer(Responder responder);

    int port() const { return listener_.port(); }
    const CertificateAuthority& authority() const { return authority_; }
    CertificateAuthority& authority() { return authority_; }
    std::size_t connection_count() const { return connection_count_; }

private:
    void accept_connections(const std::stop_token& stop);

    Responder responder_;
    CertificateAuthority authority_;
    loopback::Listener listener_;
    std::atomic<std::size_t> connection_count_ = 0;
    std::jthread acceptor_;
};

/// Undoes percent-encoding, as the server does for the address of a request.
std::string decode_url(std::string_view url);

} // namespace zorv::test
