#pragma once
// TStep7StreamSender: how a STEP 7 resource sends the online presentation
// stream. It adds the connection data to the resource's global data block,
// writes the function "Send_OnlPres" that sends the stream, through
// "AG_LSEND" of a communication processor (configurations 21 and 23) or
// "TCON"/"TUSEND" of a PN interface (22 and 24, with their instance blocks
// and "UDT_INIT"), and triggers it from OB 1: either a cyclic interrupt OB of
// its own ("ONL_PRES") or an edge of a clock-memory bit. It asks what the
// build does not know yet (the receiver, the connection ID, the LADDR, the
// interval and the clock memory) and keeps the answers in the resource's
// language definitions.
//
// Part of the resource's program entry (step7_program_entry.h), which owns
// one and whose lines and block numbers it writes.

#include <cstdint>
#include <string>

namespace zelk {

class TProgramEntry_Step7;

class TStep7StreamSender {
public:
    explicit TStep7StreamSender(TProgramEntry_Step7& entry) : FEntry(entry) {}
    TStep7StreamSender(const TStep7StreamSender&) = delete;
    TStep7StreamSender& operator=(const TStep7StreamSender&) = delete;

    // The line of OB 1 (or the stream's own OB) that sends the stream.
    static constexpr char SendCall[] = "CALL \"Send_OnlPres\";";

    // The components of the global data block that the link needs; asks for
    // the receiver and decides the link (Globals().S7.SoftwareConfig).
    void WriteConnectionData();
    // After the global data block: "Send_OnlPres" (for a PN interface with
    // its blocks ahead of it) when the link is one of the two that send.
    void WriteSendBlocks();
    // The trigger of the stream, written with the symbol row of OB 1: an
    // interrupt OB of its own or the gates of a clock-memory bit. A
    // processor with neither "PN" nor "CP" cancels the translation.
    void WriteStreamTrigger();

private:
    void AskConnection();
    void AskConnectionID();
    void AskLADDR();
    void WriteSendFunction();
    void WriteProfinetBlocks();
    void WriteProfinetConnection();
    // The interval of the stream: the clock-memory bit, -1 in interrupt mode.
    std::int32_t AskStreamInterval();
    // Why the interval is refused, empty when it is accepted.
    std::string IntervalRefusal(const std::string& interval, std::int32_t& clockBit) const;
    void WriteStreamGates(std::int32_t clockBit);

    TProgramEntry_Step7& FEntry;
    std::string FPort;  // the receiver of the stream
    std::string FIP;
};

}  // namespace zelk
