#pragma once
// The PC resource on real UDP for the tests: a free port of 127.0.0.1, a
// datagram sent there, a resource listening on such a port with its
// messages and refreshes counted, and its instances by name.

#include "runtimelink/cpp_resource.h"
#include "runtimelink/qt/plc_link.h"
#include "shared/exception.h"

#include <QHostAddress>
#include <QSignalSpy>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zelk::fixtures {

using TMessages = std::vector<std::pair<TProjectMsgFlags, std::string>>;

// How long a test waits for a datagram at most.
constexpr int WaitMs = 5000;

// A port on 127.0.0.1 that nobody listens on now.
inline int FreePort() {
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

inline void SendTo(int port, const std::vector<std::uint8_t>& datagram) {
    QUdpSocket sender;
    sender.writeDatagram(reinterpret_cast<const char*>(datagram.data()),
                         static_cast<qint64>(datagram.size()), QHostAddress::LocalHost,
                         static_cast<quint16>(port));
}

// A PC resource listening on a free port of 127.0.0.1, with its messages
// and refreshes counted.
struct TListeningResource {
    explicit TListeningResource(const std::string& file)
        : Resource(CreateResource<TCppResource>(file, PlcLinkFactory())) {
        Resource->OnMessages = [this](TProjectMsgFlags kind, const std::string& text) {
            Messages.emplace_back(kind, text);
        };
        Resource->OnNewVisuDataAvail = [this](TResource*) { ++Refreshes; };
        Port = FreePort();
        EXPECT_TRUE(Resource->Connect(std::to_string(Port), "127.0.0.1"))
            << testing::PrintToString(Messages);
    }

    QUdpSocket* Socket() const { return static_cast<TPlcLink&>(*Resource->PlcLink).Socket(); }

    // Sends the datagram and waits until the link has read it.
    bool Send(const std::vector<std::uint8_t>& datagram) {
        QSignalSpy read(Socket(), &QUdpSocket::readyRead);
        SendTo(Port, datagram);
        return read.wait(WaitMs);
    }

    std::unique_ptr<TCppResource> Resource;
    TMessages Messages;
    int Refreshes = 0;
    int Port = 0;
};

inline TInstance& InstanceNamed(TResource& r, const std::string& name) {
    for (std::int32_t i = 0; i < r.Instances.Count(); ++i)
        if (r.Instances.GetInstances(i)->MemberName == name) return *r.Instances.GetInstances(i);
    throw Exception("no instance " + name);
}

}  // namespace zelk::fixtures
