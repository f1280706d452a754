#pragma once
// TCCppOnlinePresentation: the online presentation of a C or C++ program
// entry (c_cpp_stream.h). A program or block type translated with it records
// what its resource needs of it; a resource plans its datagram from those
// records and writes the statements that send it. The entry owns one and
// tells it how its language reaches the member's data.

#include "translator/targets/c_cpp/c_cpp_stream.h"

#include <optional>
#include <string>

namespace zelk {

class TProgramEntry_Custom_C_Cpp;

class TCCppOnlinePresentation {
public:
    explicit TCCppOnlinePresentation(const TProgramEntry_Custom_C_Cpp& entry) : FEntry(entry) {}
    TCCppOnlinePresentation(const TCCppOnlinePresentation&) = delete;
    TCCppOnlinePresentation& operator=(const TCCppOnlinePresentation&) = delete;

    // The member as its resource's online presentation carries it: the
    // variables the online data file holds for it, in the order in which the
    // live display reads them, with the text that reaches each; its
    // function-block instances.
    TStreamMember StreamMember() const;
    // A program or block type translated with online presentation records
    // itself for its resource.
    void RecordOnlineStream(bool noOnline) const;
    // A resource translated with online presentation asks for the live
    // display's address (AskOnlineConnection) and, in the main pass of the
    // build, plans its datagram from the types recorded; the build's stream
    // length becomes the datagram's. A datagram longer than MaxStreamLength
    // raises Exception naming the resource and the length.
    void PlanOnlineStream(bool noOnline);
    // The statements that send the planned datagram, added to the entry's
    // implementation; none without a plan.
    void WriteOnlineStream() const;
    const std::optional<TStreamPlan>& OnlineStream() const { return FOnlineStream; }

private:
    const TProgramEntry_Custom_C_Cpp& FEntry;
    std::optional<TStreamPlan> FOnlineStream;
    std::string FOnlinePort;
    std::string FOnlineIP;
};

}  // namespace zelk
