/*
 * Receives the online data over UDP and passes it on, one datagram at a time. SetActive checks
 * port and address, binds the socket and enlarges its receive buffer; from then on the socket's
 * readyRead signal drives ReadPendingDatagrams, which feeds PacketRead. Whether the link is active
 * is read from the socket's state, so no separate flag can disagree with it.
 */
#include "runtimelink/qt/plc_link.h"

#include "shared/format.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QVariant>

namespace zelk {

TPlcLink::TPlcLink() : FSocket(std::make_unique<QUdpSocket>()) {
    QObject::connect(FSocket.get(), &QUdpSocket::readyRead, FSocket.get(),
                     [this] { ReadPendingDatagrams(); });
}

// Defined here because the header only declares QUdpSocket, and deleting it needs the full type.
TPlcLink::~TPlcLink() = default;

bool TPlcLink::GetActive() const { return FSocket->state() == QAbstractSocket::BoundState; }

void TPlcLink::SetActive(bool value) {
    if (!value) {
        FSocket->close();
        return;
    }
    // A changed port or address takes effect only after the link has been switched off and on
    // again.
    if (GetActive()) return;
    const std::string shown = BindAddress.empty() ? std::string("every address") : BindAddress;
    // Must precede the cast to quint16, which would turn 65536 into 0, and port 0 lets the system
    // pick one.
    if (DefaultPort < 1 || DefaultPort > 65535)
        throw EHWLink(Format("Cannot listen for the online data on %s, port %d: no such port.",
                             shown, DefaultPort),
                      LinkName);
    QHostAddress address(QHostAddress::Any);
    if (!BindAddress.empty() && !address.setAddress(QString::fromLatin1(BindAddress)))
        throw EHWLink(Format("Cannot listen for the online data on %s, port %d: \"%s\" is no "
                             "IP address.",
                             shown, DefaultPort, BindAddress),
                      LinkName);
    if (!FSocket->bind(address, static_cast<quint16>(DefaultPort),
                       QAbstractSocket::DontShareAddress)) {
        // Taken before close, which clears the error text.
        const std::string error = FSocket->errorString().toLatin1().toStdString();
        FSocket->close();
        throw EHWLink(Format("Cannot listen for the online data on %s, port %d: %s", shown,
                             DefaultPort, error),
                      LinkName);
    }
    // Room for the datagrams that arrive while the window draws.
    FSocket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, QVariant(1 << 20));
}

void TPlcLink::ReadPendingDatagrams() {
    // Empties the queue, since readyRead is not emitted again while a datagram is left unread.
    while (FSocket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = FSocket->receiveDatagram();
        if (!datagram.isValid()) break;
        const QByteArray bytes = datagram.data();
        try {
            PacketRead(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                       static_cast<std::size_t>(bytes.size()));
        } catch (...) {
            // The resource reports what its cycle raised; nothing is left
            // for the event loop to take.
        }
    }
}

TLinkFactory PlcLinkFactory() {
    return [] { return std::make_unique<TPlcLink>(); };
}

}  // namespace zelk
