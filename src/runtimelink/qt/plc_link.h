#pragma once
// TPlcLink: the UDP end of the online presentation stream. A QUdpSocket on
// the thread that creates the link (the main thread) listens on the link's
// port, on its bind address when one is set; every datagram that arrives
// is handed to PacketRead, one after the other, each running one read
// cycle. Senders are not filtered: the stream names no peer.

#include "runtimelink/cpp_resource.h"
#include "runtimelink/datagram_link.h"

#include <memory>

class QUdpSocket;

namespace zelk {

class TPlcLink : public TDatagramLink {
public:
    TPlcLink();
    ~TPlcLink() override;

    bool GetActive() const override;
    // Binds the socket to the port (and the address) or closes it. A port
    // outside 1 to 65535, an address that is none or a failed bind raise
    // EHWLink naming address and port.
    void SetActive(bool value) override;

    // The socket, for those who wait on its signals.
    QUdpSocket* Socket() const { return FSocket.get(); }

private:
    // Reads every datagram waiting on the socket.
    void ReadPendingDatagrams();

    std::unique_ptr<QUdpSocket> FSocket;
};

// The factory of a PC resource that listens with a TPlcLink.
TLinkFactory PlcLinkFactory();

}  // namespace zelk
