#pragma once
// TDatagramLink: the receiving end of the online presentation stream as the
// PC resource reads it, without the socket: the last datagram (Data), the
// byte offsets of its areas and the copy of an area's bytes. The link with
// its UDP socket (TPlcLink, qt/plc_link.h) is a TDatagramLink that hands
// every datagram it receives to PacketRead.
//
// A datagram is outside input: every range is checked against the length
// its area has in the datagram, every area against Data, and a datagram
// that does not hold what is asked of it raises EHWLink. The form the
// datagrams are read in is the link's own (the resource's, set when the
// link is made), never a process-wide setting.

#include "runtimelink/online_variables.h"
#include "runtimelink/stream_form.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zelk {

class TDatagramLink {
public:
    // The port the controller code sends to unless the options name another.
    static constexpr std::int32_t DefaultUDPPort = 4951;
    static constexpr char LinkName[] = "UDP";

    TDatagramLink() = default;
    virtual ~TDatagramLink();
    TDatagramLink(const TDatagramLink&) = delete;
    TDatagramLink& operator=(const TDatagramLink&) = delete;

    // Whether the link listens. A link without a socket never does:
    // switching it on raises EHWLink.
    virtual bool GetActive() const { return false; }
    virtual void SetActive(bool value);

    // Takes one datagram: an empty one is ignored; otherwise Data becomes its
    // bytes without the prefix of the form, OnData runs (the read cycle) and
    // SkippedAreas is reset, also when the cycle raised. A datagram that
    // arrives while the previous one is still being read is dropped and
    // counted.
    void PacketRead(const std::uint8_t* bytes, std::size_t size);
    // Whether a datagram is being read.
    bool Busy() const { return FBusy; }

    // Where area n (0 input, 1 output, 2 memory, 3 local) lies in Data and
    // how many bytes it holds: by the length words of the header, or for
    // the STEP 7 and Structured Text forms the programs' data up to the
    // start of the blocks' data (the areas 0 to 2) and the blocks' data
    // from there to the end (area 3). A header that Data cannot hold, or
    // lengths that run past its end, raise EHWLink.
    struct TArea {
        std::int64_t Start = 0;
        std::int64_t Length = 0;
    };
    TArea Area(std::int32_t n) const;
    // Byte offset of area n in Data.
    std::int32_t AreaOffset(std::int32_t n) const;
    // Copies count bytes of area n from offset on to destination; a range
    // beyond the area's own length raises EHWLink.
    void ReadArea(std::int32_t n, std::int32_t offset, std::int32_t count,
                  std::uint8_t* destination) const;
    // The lengths of the four areas as the datagram's header gives them.
    std::array<std::int64_t, 4> AreaLengths() const;
    // The form the datagrams are read in.
    const TStreamForm& Form() const { return *FForm; }
    void SetForm(const TStreamForm& form) { FForm = &form; }

    // The listening port and, when not empty, the local address to listen on.
    std::int32_t DefaultPort = DefaultUDPPort;
    std::string BindAddress;
    // The last datagram, without its prefix.
    std::vector<std::uint8_t> Data;
    // Areas the current instance left out in this cycle.
    std::int32_t SkippedAreas = 0;
    // Datagrams dropped because a cycle was still running.
    std::int64_t DroppedDatagrams = 0;
    // Datagrams read (every one that was not empty or dropped).
    std::int64_t ReadDatagrams = 0;
    std::function<void(TDatagramLink& Sender)> OnData;

private:
    // Header word k of Data; raises when Data is shorter than the header.
    std::int32_t HeaderWord(std::int32_t k) const;
    // Area n when the current instance left skipped areas out.
    TArea AreaOf(std::int32_t n, std::int32_t skipped) const;
    [[noreturn]] void Refuse(const std::string& what) const;

    const TStreamForm* FForm = &StreamFormOf(spr_none_Language, 0);
    bool FBusy = false;
};

}  // namespace zelk
