/*
 * Implements the loopback listener and client socket calls with POSIX sockets. Stopping only shuts
 * the listening socket down, and its descriptor stays open until the destructor closes it.
 */
#include "support/net/loopback.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace zorv::test::loopback {

Listener::Listener() : socket_{socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)} {
    const auto listener = static_cast<int>(socket_.load());
    // The port is left at zero, so the system picks a free one; getsockname then writes the chosen
    // port back into `address`.
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    auto* const generic = reinterpret_cast<sockaddr*>(&address);
    socklen_t size = sizeof address;
    const int on = 1;
    setsockopt(listener, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (listener < 0 || bind(listener, generic, size) != 0 || ::listen(listener, SOMAXCONN) != 0 ||
        getsockname(listener, generic, &size) != 0) {
        // Saved before the close below, which may change errno.
        const int failure = errno;
        if (listener >= 0)
            ::close(listener);
        throw std::system_error{failure, std::generic_category(), "Failed to listen on loopback"};
    }
    port_ = ntohs(address.sin_port);
}

Listener::~Listener() {
    ::close(static_cast<int>(socket_.load()));
}

Socket Listener::accept() const {
    // Any failure, including a stopped listener, becomes `no_socket`.
    const int client = accept4(static_cast<int>(socket_.load()), nullptr, nullptr, SOCK_CLOEXEC);
    return client < 0 ? no_socket : client;
}

void Listener::stop() {
    // Closing would not wake an accept that waits; ending the socket does.
    shutdown(static_cast<int>(socket_.load()), SHUT_RDWR);
}

bool peek_is(Socket socket, char byte) {
    char first = 0;
    // Waits for a byte and leaves it for the next read. A client that hangs up without sending
    // gives 0, hence false.
    return recv(static_cast<int>(socket), &first, 1, MSG_PEEK) == 1 && first == byte;
}

void wait_for_hang_up(Socket socket) {
    pollfd watched{.fd = static_cast<int>(socket), .events = POLLRDHUP};
    // Waits without a time limit and starts again when a signal interrupts it.
    while (poll(&watched, 1, -1) < 1) {
    }
}

void hang_up(Socket socket) {
    shutdown(static_cast<int>(socket), SHUT_RDWR);
}

void close(Socket socket) {
    ::close(static_cast<int>(socket));
}

} // namespace zorv::test::loopback
