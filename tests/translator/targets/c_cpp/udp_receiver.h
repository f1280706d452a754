#pragma once
// A UDP socket of the tests on 127.0.0.1, at a port the system chose, that
// takes the datagrams a generated program sends.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace zelk::fixtures {

class TUdpReceiver {
public:
    TUdpReceiver() {
        FSocket = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (FSocket >= 0 &&
            ::bind(FSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::getsockname(FSocket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            Port = ntohs(address.sin_port);
    }
    ~TUdpReceiver() {
        if (FSocket >= 0) ::close(FSocket);
    }
    TUdpReceiver(const TUdpReceiver&) = delete;
    TUdpReceiver& operator=(const TUdpReceiver&) = delete;

    // The next datagram; empty when none arrives within the wait.
    std::vector<std::uint8_t> Receive(int waitMs = 5000) {
        pollfd ready{FSocket, POLLIN, 0};
        if (FSocket < 0 || ::poll(&ready, 1, waitMs) != 1) return {};
        std::vector<std::uint8_t> datagram(65536);
        const ssize_t n = ::recv(FSocket, datagram.data(), datagram.size(), 0);
        datagram.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return datagram;
    }

    // 0 when the socket could not be bound.
    int Port = 0;

private:
    int FSocket = -1;
};

}  // namespace zelk::fixtures
