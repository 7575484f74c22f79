#pragma once

#include <atomic>
#include <cstdint>

/// The few socket calls of the stand-in web, which Linux and Windows spell differently.
namespace zorv::test::loopback {

/// A descriptor on Linux and a SOCKET on Windows, either of which fits.
using Socket = std::intptr_t;
inline constexpr Socket no_socket = -1;

/// A listening socket on a free port of 127.0.0.1, which no child process inherits.
class Listener {
public:
    /// Throws where it cannot listen.
    Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    ~Listener();

    int port() const { return port_; }
    /// The next client, or `no_socket` where none came or the listener has stopped.
    Socket accept() const;
    /// Wakes an `accept` that waits, from any thread; every later one fails.
    void stop();

private:
    std::atomic<Socket> socket_;
    int port_ = 0;
};

/// Whether the first byte that the client sent, still unread, is `byte`.
bool peek_is(Socket socket, char byte);
/// Returns when the client has hung up.
void wait_for_hang_up(Socket socket);
/// Ends both directions, which wakes whoever waits on the socket.
void hang_up(Socket socket);
void close(Socket socket);

/// Closes a client's socket when it goes.
class Closer {
public:
    explicit Closer(Socket socket) : socket_{socket} {}
    Closer(const Closer&) = delete;
    Closer& operator=(const Closer&) = delete;
    ~Closer() { close(socket_); }

private:
    Socket socket_;
};

} // namespace zorv::test::loopback
