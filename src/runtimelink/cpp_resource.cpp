/*
 * Places the variables of a PC resource at the bits where the controller's stream carries them,
 * and copies arriving datagrams into the logging record by that layout. Creating the instances
 * fixes the positions and adds up the window sizes, from which the block starts behind them
 * follow. A datagram then enters through the link's callback, has its area lengths compared with
 * the layout, and is read by the providers only if they agree. All providers share the resource's
 * link, so replacing the link means pointing each of them at the new one.
 */
#include "runtimelink/cpp_resource.h"

#include "runtimelink/instance.h"
#include "runtimelink/stream_form.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/language_facts.h"
#include "shared/tools.h"
#include "shared/controller/stream_part_placer.h"

#include <algorithm>
#include <array>

namespace zelk {

namespace {

// The form of the process-wide settings, for a provider of no resource.
const TStreamForm& CurrentForm() {
    return StreamFormOf(Globals().ProjectLanguage, Globals().S7.SoftwareConfig);
}

// For values of 0 and up: 17 with step 16 gives (17 + 15) / 16 * 16 = 32, and 32 stays 32. A step
// of 0 or less leaves the value as it is.
std::int64_t RoundUp(std::int64_t value, std::int64_t step) {
    return step > 0 ? (value + step - 1) / step * step : value;
}

// Whole bytes of a part of bits (0 for none).
std::int64_t BytesOf(std::int32_t bits) { return bits > 0 ? (bits - 1) / 8 + 1 : 0; }

// Size and alignment in bits of a block variable laid out by its type.
struct TTypeLayout {
    std::int32_t Size;
    std::int32_t Alignment;
};

// Serves only the forms without WriterLayout. A type not listed raises an exception, since a
// guessed size would shift every variable behind it.
TTypeLayout ByType(const TOnlineVariable& v, const TStreamForm& form) {
    switch (v.DataType) {
    case dtBOOL:
    case dtBYTE:
    case dtSINT:
    case dtUSINT:
        return {v.DataTypeSizeInBit(), 8};
    case dtWORD:
    case dtINT:
    case dtUINT:
        return {v.DataTypeSizeInBit(), 16};
    // All of these share the form's WideAlignment, whatever their own size; the 64-bit types get
    // no wider alignment than a DWORD.
    case dtDWORD:
    case dtDINT:
    case dtUDINT:
    case dtREAL:
    case dtLWORD:
    case dtLINT:
    case dtULINT:
    case dtLREAL:
    case dtTIME:
        return {v.DataTypeSizeInBit(), form.WideAlignment};
    case dtEnum:
        return {32, 32};
    case dtTON:
        return {form.BlockTimerBits, 16};
    case dtCTUD:
        return {form.BlockCounterBits, 16};
    case dtR_Trig:
    case dtF_Trig:
        return {8, 8};
    default:
        throw Exception("Cannot get Size of DataType");
    }
}

}  // namespace

// --- TCppProvider ----------------------------------------------------------------

TCppProvider::TCppProvider(TProviderType providerType, TResource* resource, TDatagramLink* link,
                           const TStreamForm* form)
    : TProvider(providerType, resource), PlcLink(link), FOwner(resource), FForm(form) {}

// Without a form of its own the provider looks the settings up at each call, so it follows later
// changes of the language or software configuration.
const TStreamForm& TCppProvider::Form() const { return FForm != nullptr ? *FForm : CurrentForm(); }

// TimerValueBit is either an offset in bits from the timer's position or one of the markers
// S5TimeWord and NoValue. Both markers must be ruled out before it is added to the position. A
// form without a timer value reads as 0.
std::int32_t TCppProvider::GetTimerValue(std::int32_t position) {
    const TStreamForm& form = Form();
    if (form.TimerValueBit == S5TimeWord)
        return S5Time2Int(static_cast<std::uint16_t>(GetINT(position)));
    if (form.TimerValueBit == NoValue) return 0;
    return GetDINT(position + form.TimerValueBit);
}

void TCppProvider::SetTimerValue(std::int32_t, std::int32_t) {
    throw Exception("Cannot set timer value");
}

// The cast to 16 unsigned bits keeps counts above 32767 from turning negative. In a form with
// BcdCounter each hex digit is a decimal one, so the word 0x0123 stands for 123.
std::uint16_t TCppProvider::GetCounterValue(std::int32_t position) {
    const TStreamForm& form = Form();
    const auto word = static_cast<std::uint16_t>(GetINT(position + form.CounterValueBit));
    return form.BcdCounter ? static_cast<std::uint16_t>(BCD2Int(word)) : word;
}

void TCppProvider::SetCounterValue(std::int32_t, std::uint16_t) {
    throw Exception("Cannot set counter value");
}

// Start bits are relative to the instance's own first byte, not to the stream; streamStart matters
// only for the even-byte rules of a WriterLayout form. The instance's size and alignment are reset
// first, so an instance with nothing to send ends with size 0.
void TCppProvider::LayoutByOrder(TInstance& instance, std::int64_t streamStart) {
    const TStreamForm& form = Form();
    // The variables are taken as one index range running from the inputs to the statics. It
    // reaches on to the memory addresses only if the form's blocks hold addresses and the instance
    // has at least one addressed variable.
    const std::int32_t from = instance.GetStartSec(ioIn);
    const std::int32_t to =
        instance.GetEndSec(form.BlockHoldsAddresses && (instance.HasVariablesByStorageType(ioAddrIn) ||
                                              instance.HasVariablesByStorageType(ioAddrOut) ||
                                              instance.HasVariablesByStorageType(ioAddrMem))
                               ? ioAddrMem
                               : ioLocalStatic);
    instance.Alignment = 0;
    instance.SetSizeInBit(0);
    // What lies in the range but is not sent takes no place.
    for (std::int32_t i = from; i <= to; ++i) instance.GetOnlineVariable(i)->SetSizeInBit(0);

    if (!form.WriterLayout) {
        bool any = false;
        for (std::int32_t i = from; i <= to; ++i) {
            const TStorageType s = instance.GetOnlineVariable(i)->StorageType;
            any = any || s == ioIn || s == ioOut || s == ioInAndOut || s == ioLocalStatic;
        }
        // The type layout needs at least one input, output, in/out or static; otherwise the
        // instance keeps size 0.
        if (!any) return;
        std::int64_t offset = 0;
        for (std::int32_t i = from; i <= to; ++i) {
            TOnlineVariable& v = *instance.GetOnlineVariable(i);
            const TTypeLayout layout = ByType(v, form);
            // BOOLs are not aligned and so pack bit by bit, while any other type first moves up to
            // its alignment. With one-bit BOOLs, two of them and an INT take bits 0, 1 and 16 to
            // 31, and a BOOL after that takes bit 32.
            if (v.DataType != dtBOOL) offset = RoundUp(offset, layout.Alignment);
            v.SetHWStartBit(static_cast<std::int32_t>(offset));
            v.SetSizeInBit(layout.Size);
            v.SetAlignment(layout.Alignment);
            offset += layout.Size;
            instance.Alignment = std::max(instance.Alignment, layout.Alignment);
        }
        // The end is rounded to the largest alignment met: 33 bits with an INT among the variables
        // become 48.
        instance.SetSizeInBit(static_cast<std::int32_t>(RoundUp(offset, instance.Alignment)));
        return;
    }

    // As the code sends a block: inputs, outputs, in/outs, then statics and
    // memory addresses, one after the other. BOOLs fill the bits of a byte
    // across the groups; a word after bits starts at an even stream byte; a
    // block with words starts and ends at an even stream byte, its first
    // byte left unused when its type starts at an odd one.
    std::vector<TOnlineVariable*> sent;
    // Whether any variable is wider than a byte must be known before the first is placed, because
    // it decides if the block skips its first byte. Hence one pass to collect and a second to
    // place.
    bool wide = false;
    for (std::int32_t i = from; i <= to; ++i) {
        TOnlineVariable& v = *instance.GetOnlineVariable(i);
        const TStorageType s = v.StorageType;
        if (s != ioIn && s != ioOut && s != ioInAndOut && s != ioLocalStatic && s != ioAddrMem)
            continue;
        const std::int32_t bits = StreamBits(v, form, true);
        if (bits == 0) continue;
        sent.push_back(&v);
        wide = wide || bits > 8;
    }
    if (sent.empty()) return;
    std::int64_t at = streamStart;
    // A block from stream byte 7 with a single INT starts at byte 8: the INT gets start bit (8 -
    // 7) * 8 = 8, and the block ends at byte 10 with a size of 24 bits, the skipped byte included.
    if (at % 2 != 0 && wide) ++at;
    bool inBool = false;
    std::int64_t byte = 0;
    std::int32_t bit = 0;
    for (TOnlineVariable* v : sent) {
        const std::int32_t bits = StreamBits(*v, form, true);
        if (bits == 1) {
            // A BOOL opens a new byte when the variable before it was no BOOL or when the current
            // byte has its 8 bits. The byte is claimed at once through at, so whatever follows the
            // bits starts behind it.
            if (!inBool || bit == 8) {
                byte = at++;
                bit = 0;
                inBool = true;
            }
            v->SetHWStartBit(static_cast<std::int32_t>((byte - streamStart) * 8 + bit++));
        } else {
            // Only a value wider than a byte that comes directly after BOOLs is moved to an even
            // byte. From byte 0, three BOOLs and a WORD take byte 0 and bytes 2 to 3; three BOOLs
            // and a BYTE take bytes 0 and 1.
            if (inBool && bits > 8 && at % 2 != 0) ++at;
            inBool = false;
            v->SetHWStartBit(static_cast<std::int32_t>((at - streamStart) * 8));
            at += bits / 8;
        }
        v->SetSizeInBit(bits);
        v->SetAlignment(8);
    }
    if (wide && at % 2 != 0) ++at;
    // Blocks follow one another in the stream without gaps.
    instance.Alignment = 8;
    instance.SetSizeInBit(static_cast<std::int32_t>((at - streamStart) * 8));
}

// Input, output and memory parts are numbered separately, each from bit 0; the reader adds the
// sizes of the parts before it. windowStart moves no variable and only decides whether the window
// gets a closing byte.
void TCppProvider::LayoutByAddress(TInstance& instance, std::int64_t windowStart) {
    const TStreamForm& form = Form();
    instance.InSizeInBit = 0;
    instance.OutSizeInBit = 0;
    instance.MemSizeInBit = 0;
    // This check runs over the whole range before anything is placed. Local statics are exempt, as
    // they may stand without an address.
    for (std::int32_t i = instance.GetStartSec(ioLocalStatic); i <= instance.GetEndSec(ioAddrMem);
         ++i) {
        const TOnlineVariable& v = *instance.GetOnlineVariable(i);
        if (!Globals().AddressPlaceHolder && v.Address.empty() && v.StorageType != ioLocalStatic)
            throw Exception(
                Format("In Variable: %s no Address given. Set \"AddressPlaceHolder\" "
                       "in Options and build the Resource new.",
                       v.Name));
    }

    // Each part placed as the C and C++ writers place it.
    bool any = false;
    bool wide = false;
    const auto part = [&](std::initializer_list<TStorageType> storages, std::int32_t& size) {
        // A fresh placer for each call makes every part begin at bit 0. Within one call it carries
        // on across the storages, so the memory addresses follow directly on the local statics.
        TStreamPartPlacer placer;
        for (TStorageType storage : storages)
            for (std::int32_t i = instance.GetStartSec(storage); i <= instance.GetEndSec(storage);
                 ++i) {
                TOnlineVariable& v = *instance.GetOnlineVariable(i);
                const std::int32_t bits = StreamBits(v, form, false);
                v.SetAlignment(8);
                v.SetSizeInBit(bits);
                if (bits == 0) continue;  // not sent: no place
                const std::int64_t start = placer.Place(bits);
                if (start + bits > std::int64_t{TResource::MaxDataSizeInByte} * 8)
                    throw Exception(Format("The variables of \"%s\" exceed the online data.",
                                           instance.MemberName));
                v.SetHWStartBit(static_cast<std::int32_t>(start));
                // The size is the end of the last variable sent, in bits and not rounded; BytesOf
                // rounds it up wherever bytes are needed.
                size = static_cast<std::int32_t>(start + bits);
                any = true;
                wide = wide || bits > 8;
            }
    };
    part({ioAddrIn}, instance.InSizeInBit);
    part({ioAddrOut}, instance.OutSizeInBit);
    part({ioLocalStatic, ioAddrMem}, instance.MemSizeInBit);

    // Each part fills whole bytes. An input part of 3 bits and an output part of a WORD and a
    // BOOL, 17 bits, make 1 + 3 = 4 bytes. In a WriterLayout form a window starting at byte 5
    // would then end at byte 9, so the WORD adds one more byte and the size becomes 40 bits.
    std::int64_t bytes = BytesOf(instance.InSizeInBit) + BytesOf(instance.OutSizeInBit) +
                         BytesOf(instance.MemSizeInBit);
    // The code ends a member's data at an even byte when they hold a word.
    if (form.WriterLayout && (wide || (!any && form.PadEmptyMember)) &&
        (windowStart + bytes) % 2 != 0)
        ++bytes;
    instance.Alignment = 8;
    instance.SetSizeInBit(static_cast<std::int32_t>(bytes * 8));
}

void TCppProvider::Read(std::int32_t area, std::int64_t offset, std::int64_t count,
                        std::int64_t destination) {
    // The offset counts within the datagram's area, the destination within the logging record. The
    // record's bounds are checked before the link gets a raw pointer into it, since that pointer
    // carries no length of the buffer behind it.
    TData& logging = Resource->LoggingRecord.Data;
    if (destination < 0 || destination + count > static_cast<std::int64_t>(logging.size()))
        throw Exception(
            Format("Internal error: %lld bytes from byte %lld do not fit the "
                   "online data of %d bytes.",
                   static_cast<long long>(count), static_cast<long long>(destination),
                   static_cast<int>(logging.size())));
    PlcLink->ReadArea(area, static_cast<std::int32_t>(offset), static_cast<std::int32_t>(count),
                      logging.data() + destination);
}

// The window providers each copy one part of the instance's window, while the local provider
// copies the function-block data in one piece and ignores the index. Empty parts are counted in
// SkippedAreas instead of being read: the input and local cases restart that count, the output and
// memory cases add to it. Any other provider type raises an exception.
void TCppProvider::ReadFromHardware(std::int32_t index) {
    if (!PlcLink) throw EHWLink("There is no link to read from.", TDatagramLink::LinkName);
    TDatagramLink& link = *PlcLink;
    switch (ProviderType) {
    case provIn:
    case provOut:
    case provMem: {
        if (!FOwner) throw Exception("This provider belongs to no resource.");
        const TInstance* instance = FOwner->Instances.GetInstances(index);
        // The fixed providers hold the resource and the programs in the
        // resource's order, unless an instance has no window here.
        const std::int32_t k = InstanceIndex(instance, index);
        if (k < 0) return;  // an instance without a window here
        // The window's byte position serves as both source offset and destination, so the logging
        // record mirrors the order of the windows. For a window at byte 10 with 3 input bits and
        // 16 output bits, the input is read at 10, the output at 11 and the memory part at 13.
        std::int64_t b = WindowStartBit(k) / 8;
        // The form's window area holds every part; else each part has its area.
        const std::int32_t window = Form().WindowArea;
        const auto area = [window](std::int32_t part) { return window >= 0 ? window : part; };
        if (ProviderType == provIn) {
            link.SkippedAreas = 0;
            if (instance->InSizeInBit < 1)
                ++link.SkippedAreas;
            else
                Read(area(0), b, BytesOf(instance->InSizeInBit), b);
            return;
        }
        b += BytesOf(instance->InSizeInBit);
        if (ProviderType == provOut) {
            if (instance->OutSizeInBit < 1)
                ++link.SkippedAreas;
            else
                Read(area(1), b, BytesOf(instance->OutSizeInBit), b);
            return;
        }
        b += BytesOf(instance->OutSizeInBit);
        if (instance->MemSizeInBit <= 0)
            ++link.SkippedAreas;
        else
            Read(area(2), b, BytesOf(instance->MemSizeInBit), b);
        return;
    }
    case provLocal: {
        link.SkippedAreas = 0;
        // Only the first data block is read, so it has to span all the function-block data. Here
        // the source byte and the buffer byte are separate values, unlike in the windows.
        if (DataBlocks.Empty()) return;
        const TDataBlock& first = *DataBlocks.GetDataBlock(0);
        Read(3, first.HWStartByte(), first.SizeInByte(), first.BufferStartByte());
        return;
    }
    default:
        throw Exception("Error in Storagetype");
    }
}

// --- TCppResource -------------------------------------------------------------------

TCppResource::TCppResource(const std::string& fileName, TLinkFactory linkFactory)
    : TResource(fileName), FLinkFactory(std::move(linkFactory)) {
    // The form of the file's language; an S7-300 or S7-400 link by the
    // software configuration the live display decided when it opened it.
    const TLanguage language = OnlineFile->GetResLanguage();
    const bool s7 = LanguageFacts(language).StepSeven();
    FForm = &StreamFormOf(language, s7 ? Globals().S7.SoftwareConfig : 0);
    // NewLink passes the form on to the link, so FForm must be set by now. The providers take the
    // link as a plain pointer and do not keep it alive.
    PlcLink = NewLink();
    TDatagramLink* link = PlcLink.get();
    InProvider = std::make_unique<TCppProvider>(provIn, this, link, FForm);
    OutProvider = std::make_unique<TCppProvider>(provOut, this, link, FForm);
    MemProvider = std::make_unique<TCppProvider>(provMem, this, link, FForm);
    TimerProvider = std::make_unique<TCppProvider>(provTimer, this, link, FForm);
    CounterProvider = std::make_unique<TCppProvider>(provCounter, this, link, FForm);
    auto local = std::make_unique<TCppProvider>(provLocal, this, link, FForm);
    LocalProvider = local.get();
    Providers.Add(std::move(local));
}

TCppResource::~TCppResource() = default;

// Used for the first link and for each replacement, so that all of them get the same form and
// report to this resource. The callback holds a plain pointer to the resource.
std::unique_ptr<TDatagramLink> TCppResource::NewLink() {
    std::unique_ptr<TDatagramLink> link =
        FLinkFactory ? FLinkFactory() : std::make_unique<TDatagramLink>();
    link->SetForm(*FForm);
    link->OnData = [this](TDatagramLink& sender) { PlcDataReceived(sender); };
    return link;
}

bool TCppResource::GetConnectionActive() const { return PlcLink->GetActive(); }

void TCppResource::SetConnectionActive(bool value) {
    if (value) {
        PlcLink->SetActive(true);
        return;
    }
    PlcLink->SetActive(false);
    // Frees the links retired earlier that have finished their cycle. The current link joins the
    // list only at the end, so it is not touched here even if this call comes from its own
    // callback.
    std::erase_if(FRetiredLinks, [](const auto& link) { return !link->Busy(); });
    std::unique_ptr<TDatagramLink> old = std::move(PlcLink);
    PlcLink = NewLink();
    // The old link still exists at this point and is freed on return unless it is busy, so the
    // providers must let go of it now.
    RebindProviders(PlcLink.get());
    // A link switched off from within its own cycle lives on until it ends.
    if (old->Busy()) FRetiredLinks.push_back(std::move(old));
}

void TCppResource::SetUDPPort(std::int32_t port) {
    if (port < 1 || port > 65535)
        throw EHWLink(Format("The port %d is no port from 1 to 65535.", port),
                      TDatagramLink::LinkName);
    // The port belongs to the current link object and is lost when SetConnectionActive(false)
    // replaces it.
    PlcLink->DefaultPort = port;
}

bool TCppResource::Connect(const std::string& portText, const std::string& address) {
    // Switching off has to come first because it brings in a new link; a port and address set
    // before it would go with the old one.
    SetConnectionActive(false);
    try {
        std::int32_t port = 0;
        // The range is tested here as well as in SetUDPPort so that the message can quote the text
        // as it was entered.
        if (!TryStrToInt(Trim(portText), port) || port < 1 || port > 65535)
            throw EHWLink(Format("The port \"%s\" of the online data is no number from 1 to "
                                 "65535.",
                                 portText),
                          TDatagramLink::LinkName);
        SetUDPPort(port);
        PlcLink->BindAddress = Trim(address);
        SetConnectionActive(true);
        return true;
    } catch (const EHWLink& e) {
        // Only link errors turn into a message and false; any other exception goes on to the
        // caller.
        DoOnMessages(flError, e.Message());
        return false;
    }
}

void TCppResource::RebindProviders(TDatagramLink* link) {
    // The fixed providers and the list are both visited, since the local provider is reached only
    // through the list. Providers that are no TCppProvider hold no link and are passed over.
    for (TProvider* p : {InProvider.get(), OutProvider.get(), MemProvider.get(),
                         TimerProvider.get(), CounterProvider.get()})
        if (auto* cpp = dynamic_cast<TCppProvider*>(p)) cpp->PlcLink = link;
    for (std::int32_t i = 0; i < Providers.Count(); ++i)
        if (auto* cpp = dynamic_cast<TCppProvider*>(Providers.GetProvider(i))) cpp->PlcLink = link;
}

void TCppResource::PlcDataReceived(TDatagramLink& link) {
    try {
        std::string refusal;
        try {
            // A header the datagram cannot hold is turned into a refusal here. Left to the outer
            // handler, it would give an error line for each datagram instead of one for a run.
            refusal = LayoutDisagreement(link);
        } catch (const EHWLink& e) {
            refusal = e.Message();
        }
        if (!refusal.empty()) {
            // Nothing of it is read; a run of datagrams refused alike is one line.
            ++RefusedDatagrams;
            // Only the last refusal is compared: the refusals A, A, B, A give three lines, while
            // the counter rises by 4.
            if (refusal != FLastRefusal) DoOnMessages(flError, refusal);
            FLastRefusal = refusal;
            return;
        }
        // Forgetting the refusal after a fitting datagram lets the same disagreement be reported
        // again when it returns.
        FLastRefusal.clear();
        if (!ReadData()) ++link.DroppedDatagrams;
    } catch (const std::exception& e) {
        // The datagram's event has no caller to take it.
        DoOnMessages(flError, e.what());
    }
}

// The sum runs over the input provider's instances, with SizeInBit covering all three parts of a
// window and its closing byte, not just the inputs.
std::int64_t TCppResource::ExpectedWindowBytes() const {
    std::int64_t bytes = 0;
    for (const TInstance* instance : InProvider->Instances)
        if (instance->SizeInBit > 0) bytes += instance->SizeInBit / 8;
    return bytes;
}

std::int64_t TCppResource::ExpectedBlockBytes() const {
    const TDataBlockList& blocks = LocalProvider->DataBlocks;
    // The last byte is an index from 0, so a block ending at byte 99 needs 100 bytes. Like the
    // local read, this looks at the first data block alone.
    return blocks.Empty() ? 0 : blocks.GetDataBlock(0)->HWLastByte() + 1;
}

// Compares lengths only: a datagram of another layout with the same area lengths passes as
// fitting.
std::string TCppResource::LayoutDisagreement(const TDatagramLink& link) const {
    const TStreamForm& form = *FForm;
    if (form.WordBytes == 0) return {};  // no header: nothing tells the areas apart
    const std::array<std::int64_t, 4> sent = link.AreaLengths();
    const std::int64_t windows = ExpectedWindowBytes();
    const std::int64_t blocks = ExpectedBlockBytes();
    if (form.AreaLengths) {
        // The C and C++ code sends its windows in one area, its blocks in the next.
        const std::array<std::int64_t, 4> expected{0, 0, windows, blocks};
        // All four lengths must match exactly here, the input and output areas being empty; no
        // reserve is allowed for in this form.
        if (sent == expected) return {};
        return Format("Datagrams are refused: their areas hold %lld, %lld, %lld and %lld bytes "
                      "(input, output, memory, local), the layout of the online data file "
                      "%lld, %lld, %lld and %lld bytes; the controller may run another build.",
                      static_cast<long long>(sent[0]), static_cast<long long>(sent[1]),
                      static_cast<long long>(sent[2]), static_cast<long long>(sent[3]),
                      static_cast<long long>(expected[0]), static_cast<long long>(expected[1]),
                      static_cast<long long>(expected[2]), static_cast<long long>(expected[3]));
    }
    // The programs' data up to the blocks' data, which must hold the blocks
    // (the code sends a reserve after them). Without blocks the programs'
    // data may run to the end.
    if (sent[0] == windows && sent[3] >= blocks) return {};
    // With windows of 40 bytes and no blocks, 48 bytes of programs' data and an empty local area
    // pass. With blocks of 20 bytes, the programs' data must be exactly 40 and the local area at
    // least 20. The two areas in between are not compared.
    if (blocks == 0 && sent[3] == 0 && sent[0] >= windows) return {};
    return Format("Datagrams are refused: their programs' data hold %lld bytes and their blocks' "
                  "data %lld, the layout of the online data file %lld and %lld bytes; the "
                  "controller may run another build.",
                  static_cast<long long>(sent[0]), static_cast<long long>(sent[3]),
                  static_cast<long long>(windows), static_cast<long long>(blocks));
}

// The first call computes the starts of all types and keeps them. It takes FWindowBytes as it
// stands then, so windows laid out later no longer move the blocks; the windows in front of the
// blocks have to be laid out before it.
std::int64_t TCppResource::BlockStart(std::int32_t typeKey) {
    if (!FBlockStartsRead) {
        // The code places the types' blocks one after the other behind the
        // programs' data, in the order of the types in the file.
        FBlockStartsRead = true;
        const bool s7 = LanguageFacts(OnlineFile->GetResLanguage()).StepSeven();
        std::int64_t start = FForm->DataStart + FWindowBytes;
        for (std::int32_t i = 0; i < OnlineFile->GetCount(cntFBType); ++i) {
            const TContainerHeader header = OnlineFile->ReadInstanceHeaderByIndex(i, cntFBType);
            const std::string text = OnlineFile->ReadPrapType(header.Key).Text3;
            TStringList variables;
            variables.SetText(s7 ? RemovePeripheralLines(text) : text);
            // A temporary instance of the type, laid out only to learn its size and then dropped.
            TInstance type(header.Name, cntFBType, 0, header.Key, TStringList(), variables,
                           etTypePrapFB);
            FBlockStarts.emplace(header.Key, start);
            LocalProvider->LayoutByOrder(type, start);
            // The next type starts right behind this one, possibly at an odd byte: a type at byte
            // 30 with 24 bits puts the next at 33. That start goes into the next layout, where it
            // can change the padding and so the size, which is why the types must be taken in file
            // order.
            start += type.SizeInBit / 8;
        }
    }
    const auto found = FBlockStarts.find(typeKey);
    // A type that the file does not list is laid out as if it began at byte 0.
    return found == FBlockStarts.end() ? 0 : found->second;
}

// The member type picks the layout: function blocks go by declaration order, programs and the
// resource by address. Other member types are added without a layout.
std::int32_t TCppResource::CreateInstance(const std::string& name, TContainerType containerType,
                                          std::int32_t, std::int32_t parentKey, std::int32_t key,
                                          const TStringList&, const TStringList& structureText,
                                          const TStringList& variableText, TMemberType memberType) {
    auto instance = std::make_unique<TInstance>(name, containerType, parentKey, key, structureText,
                                                variableText, memberType);
    const bool writerLayout = FForm->WriterLayout;
    const auto byOrder = [&] {
        // Forms without WriterLayout never use the start, so BlockStart and its reading of the
        // file are left out for them.
        LocalProvider->LayoutByOrder(*instance, writerLayout ? BlockStart(key) : 0);
    };
    const auto byAddress = [&] {
        LocalProvider->LayoutByAddress(*instance, FWindowBytes);
        // Windows follow one another in the order of creation: after a first window of 40 bits the
        // next is laid out from byte 5. Creating the instances in another order would therefore
        // shift the layout.
        FWindowBytes += instance->SizeInBit / 8;
    };
    switch (memberType) {
    case etTypeForeignFB:
    case etTypePrapFB:
        byOrder();
        break;
    case etTypeProgram:
    case etResource:
        byAddress();
        break;
    case etTypeStructure:
        // The address layout runs second and sets the instance's size and the places of its
        // statics and memory addresses anew, so its values are the ones that remain.
        byOrder();
        byAddress();
        break;
    default:
        break;
    }
    return AddInstance(std::move(instance));
}

void TCppResource::AssignProviders() { AssignInstanceProviders(GetConfigKey()); }

// Every instance of the walk is handed the same local provider, so all function-block data end up
// in one provider's list.
void TCppResource::AssignInstanceProviders(std::int32_t parentKey) {
    WalkInstanceTree(parentKey,
                     [this](TInstance& instance) { SetProviders(instance, LocalProvider); });
}

}  // namespace zelk
