#pragma once
// The PC resource: a resource whose data arrive as the datagrams of the
// online presentation stream. Every datagram runs one read cycle, in which
// each provider copies its instances' parts out of the datagram into the
// logging record. The layouts place the variables as the generated
// controller code sends them (stream_form.h).
//
// The resource works on a TDatagramLink; the link with its UDP socket is
// made by the factory it is given (qt/plc_link.h). Without a factory the
// link has no socket: datagrams are handed to it directly.

#include "runtimelink/datagram_link.h"
#include "runtimelink/provider.h"
#include "runtimelink/resource.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace zelk {

class TCppProvider : public TProvider {
public:
    // The provider reads and lays out in the form given; without one, in the
    // form of the process-wide settings.
    TCppProvider(TProviderType providerType, TResource* resource, TDatagramLink* link,
                 const TStreamForm* form = nullptr);
    const TStreamForm& Form() const;

    // Timers and counters as the stream's form carries them; they cannot
    // be set.
    std::int32_t GetTimerValue(std::int32_t position) override;
    void SetTimerValue(std::int32_t position, std::int32_t value) override;
    std::uint16_t GetCounterValue(std::int32_t position) override;
    void SetCounterValue(std::int32_t position, std::uint16_t value) override;
    std::int32_t GetTIME(std::int32_t position) override { return GetDINT(position); }
    void SetTIME(std::int32_t position, std::int32_t value) override { SetDINT(position, value); }

    // A function block's data by declaration order, its type's data
    // starting at an even byte of the stream.
    void LayoutByOrder(TInstance& instance) override { LayoutByOrder(instance, 0); }
    // The same, its type's data starting at stream byte streamStart (the
    // STEP 7 and Structured Text code leave the first byte of a block with
    // words unused when it starts at an odd byte).
    void LayoutByOrder(TInstance& instance, std::int64_t streamStart);
    // A program's or the resource's window: its input, output and memory
    // parts numbered as the code sends them, the window starting at an even
    // byte, or at byte windowStart of the program data.
    void LayoutByAddress(TInstance& instance) override { LayoutByAddress(instance, 0); }
    void LayoutByAddress(TInstance& instance, std::int64_t windowStart);
    // Copies this provider's part of the instance at index (the resource's
    // list; -1 for the local data) out of the last datagram into the
    // logging record.
    void ReadFromHardware(std::int32_t index) override;

    // The link whose last datagram it reads; not owned.
    TDatagramLink* PlcLink;

private:
    TResource* FOwner;  // not owned
    const TStreamForm* FForm;
    void Read(std::int32_t area, std::int64_t offset, std::int64_t count, std::int64_t destination);
};

// Makes the link of a PC resource.
using TLinkFactory = std::function<std::unique_ptr<TDatagramLink>()>;

class TCppResource : public TResource {
public:
    TCppResource(const std::string& fileName, TLinkFactory linkFactory = {});
    ~TCppResource() override;

    // Whether the link listens.
    bool GetConnectionActive() const override;
    // Switches the link on (raising EHWLink when it cannot listen) or off;
    // off leaves a fresh inactive link on the default port.
    void SetConnectionActive(bool value) override;
    std::int32_t CreateInstance(const std::string& name, TContainerType containerType,
                                std::int32_t index, std::int32_t parentKey, std::int32_t key,
                                const TStringList& instanceText, const TStringList& structureText,
                                const TStringList& variableText, TMemberType memberType) override;
    // Gives the instances below the configuration their providers.
    void AssignProviders() override;

    // The read cycle of a datagram; an error it raises is reported. A
    // datagram whose areas disagree with the layout of the online data
    // file is refused unread, with one error line for a run of datagrams
    // refused alike.
    void PlcDataReceived(TDatagramLink& link);
    // Why the last datagram of the link does not fit the layout of the
    // online data file; empty when it fits. A header the datagram cannot
    // hold raises EHWLink.
    std::string LayoutDisagreement(const TDatagramLink& link) const;
    // The bytes the layout gives the windows of the resource and its
    // programs, and the blocks of the function-block instances.
    std::int64_t ExpectedWindowBytes() const;
    std::int64_t ExpectedBlockBytes() const;
    // The form the resource's datagrams are read in: its language's, for
    // S7-300 and S7-400 by the software configuration of its processor.
    const TStreamForm& Form() const { return *FForm; }
    // The port to listen on; EHWLink outside 1 to 65535.
    void SetUDPPort(std::int32_t port);
    // Switches the link off, then on at the port and address of the
    // resource options ("PortLabel", "IP"; an empty address: every local
    // one). A port that is no number from 1 to 65535 or a link that cannot
    // listen gives an error line and leaves the link off. Gives whether the
    // link listens.
    bool Connect(const std::string& portText, const std::string& address);
    // Points the fixed providers and every provider of Providers at the link.
    void RebindProviders(TDatagramLink* link);
    // Gives every instance below parentKey its providers, in the order of
    // the instance tree; each instance once.
    void AssignInstanceProviders(std::int32_t parentKey);

    std::unique_ptr<TDatagramLink> PlcLink;
    // The one provider of all function-block instances; owned by Providers.
    TCppProvider* LocalProvider = nullptr;
    // Datagrams refused because they did not fit the layout.
    std::int64_t RefusedDatagrams = 0;

private:
    std::unique_ptr<TDatagramLink> NewLink();
    // The stream byte at which the data of a function-block type begin.
    std::int64_t BlockStart(std::int32_t typeKey);

    const TStreamForm* FForm = nullptr;
    // The refusal reported last; empty after a datagram that was read.
    std::string FLastRefusal;
    TLinkFactory FLinkFactory;
    // Links switched off while they were reading a datagram, freed later.
    std::vector<std::unique_ptr<TDatagramLink>> FRetiredLinks;
    // Bytes of the windows laid out so far.
    std::int64_t FWindowBytes = 0;
    bool FBlockStartsRead = false;
    std::unordered_map<std::int32_t, std::int64_t> FBlockStarts;
};

}  // namespace zelk
