#pragma once
// TCCppOnlinePresentation: the online presentation of a C or C++ program
// entry (c_cpp_stream.h). A program or block type translated with it records
// what its resource needs of it; a resource plans its datagram from those
// records and writes the statements that send it. The entry owns one and
// tells it how its language reaches the member's data (TCCppDataReach, which
// the entry is).

#include "translator/targets/c_cpp/c_cpp_stream.h"

#include <optional>
#include <string>

namespace zelk {

class TInstanceEntry;
class TMsr;
class TProgramEntry;

// How a C or C++ entry's code reaches the data of its member, as the online
// presentation writes it.
class TCCppDataReach {
public:
    virtual ~TCCppDataReach() = default;

protected:
    // The text that reaches the variable: within the member's data without
    // the data's own text ("x"), or the whole access of the process image.
    virtual std::string StreamAccessText(const TMsr& variable) const = 0;
    // The text of a part of a standard block: "c.CV" in C.
    virtual std::string BlockPartText(const std::string& block, const std::string& part) const = 0;
    // How the member's code reaches its data: "Data->".
    virtual std::string DataPrefix() const = 0;
    // The text in front of an instance's parameters within the data that
    // holds it: "I.".
    virtual std::string InstanceDataText(const TInstanceEntry& instance) const = 0;
    // The data of a program within its resource, reached by the program's
    // name: "Data->Main.".
    virtual std::string ProgramDataText(const std::string& program) const = 0;

private:
    friend class TCCppOnlinePresentation;
};

class TCCppOnlinePresentation {
public:
    // The entry and how its language reaches the member's data: the same
    // object, the entry.
    TCCppOnlinePresentation(const TProgramEntry& entry, const TCCppDataReach& reach)
        : FEntry(entry), FReach(reach) {}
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
    const TProgramEntry& FEntry;
    const TCCppDataReach& FReach;
    std::optional<TStreamPlan> FOnlineStream;
    std::string FOnlinePort;
    std::string FOnlineIP;
};

}  // namespace zelk
