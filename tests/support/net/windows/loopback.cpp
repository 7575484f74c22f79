#include "support/net/loopback.h"

#include <winsock2.h>

#include <system_error>

namespace zorv::test::loopback {
namespace {

SOCKET native(Socket socket) {
    return static_cast<SOCKET>(socket);
}

} // namespace

Listener::Listener() {
    static const bool started = [] {
        WSADATA data{};
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    const SOCKET listener =
        started ? WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT)
                : INVALID_SOCKET;
    socket_ = static_cast<Socket>(listener);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    auto* const generic = reinterpret_cast<sockaddr*>(&address);
    int size = sizeof address;
    const BOOL on = TRUE;
    setsockopt(listener, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
    if (listener == INVALID_SOCKET || bind(listener, generic, size) != 0 ||
        ::listen(listener, SOMAXCONN) != 0 || getsockname(listener, generic, &size) != 0) {
        const int failure = WSAGetLastError();
        if (listener != INVALID_SOCKET)
            closesocket(listener);
        throw std::system_error{failure, std::system_category(), "Failed to listen on loopback"};
    }
    port_ = ntohs(address.sin_port);
}

Listener::~Listener() {
    stop();
}

Socket Listener::accept() const {
    // Accepted sockets take the listener's properties, so no child inherits them either.
    const SOCKET client = ::accept(native(socket_.load()), nullptr, nullptr);
    return client == INVALID_SOCKET ? no_socket : static_cast<Socket>(client);
}

void Listener::stop() {
    // Only closing wakes an accept that waits on Windows.
    if (const auto listener = socket_.exchange(static_cast<Socket>(INVALID_SOCKET));
        listener != static_cast<Socket>(INVALID_SOCKET))
        closesocket(native(listener));
}

bool peek_is(Socket socket, char byte) {
    char first = 0;
    return recv(native(socket), &first, 1, MSG_PEEK) == 1 && first == byte;
}

void wait_for_hang_up(Socket socket) {
    // Windows has no readiness for a hang-up alone: the client sends nothing more, so readable means gone.
    WSAPOLLFD watched{.fd = native(socket), .events = POLLRDNORM, .revents = 0};
    while (WSAPoll(&watched, 1, -1) < 1) {
    }
}

void hang_up(Socket socket) {
    shutdown(native(socket), SD_BOTH);
    // Under Wine the shutdown does not wake a receive that waits in another thread: it waits on until the
    // client hangs up too, which a client that keeps its connection for reuse does only when it ends.
    // Cancelling every wait on the socket, whichever thread began it, ends them.
    CancelIoEx(reinterpret_cast<HANDLE>(native(socket)), nullptr);
}

void close(Socket socket) {
    closesocket(native(socket));
}

} // namespace zorv::test::loopback
