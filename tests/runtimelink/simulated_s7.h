#pragma once
// A simulated S7 controller behind the library interface, and an online
// data file of an S7 resource to read it with. The controller has byte
// images of the inputs, outputs, flags, data blocks and the timer and
// counter words (2 bytes each, as the controller holds them), results and
// exceptions a test injects per entry point, and a record of every call.
//
// The state lives apart from the back end, so that a test still sees it
// once a resource owns the back end.

#include "runtimelink/online_fixture.h"
#include "runtimelink/s7_backend.h"
#include "runtimelink/s7_resource.h"
#include "shared/format.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace zelk::fixtures {

struct TSimulatedS7State {
    bool Loaded = true;
    std::string Name = "w95_s7.dll";
    std::vector<std::uint8_t> Inputs;
    std::vector<std::uint8_t> Outputs;
    std::vector<std::uint8_t> Flags;
    std::vector<std::uint8_t> Timers;
    std::vector<std::uint8_t> Counters;
    std::map<std::int32_t, std::vector<std::uint8_t>> DataBlocks;
    // Result of an entry point other than 0; the call then moves nothing.
    std::map<std::string, std::int32_t> Results;
    // Entry points that raise.
    std::set<std::string> Throws;
    // Reads that answer so many bytes less than they could.
    std::map<std::string, std::size_t> ShortBy;
    // Every call: "name(arguments)".
    std::vector<std::string> Calls;
    // The station table of the last "load_tool", up to its terminator.
    std::vector<TS7Station> Table;

    std::size_t CallCount(const std::string& name) const {
        std::size_t n = 0;
        for (const std::string& call : Calls) n += call.rfind(name + "(", 0) == 0 ? 1 : 0;
        return n;
    }
};

class TSimulatedS7 final : public S7Backend {
public:
    explicit TSimulatedS7(std::shared_ptr<TSimulatedS7State> state) : S(std::move(state)) {}

    bool Loaded() const override { return S->Loaded; }
    std::string LibraryName() const override { return S->Name; }

    std::int32_t load_tool(std::int32_t nr, const char* device,
                           const TS7Station* table) override {
        S->Table.clear();
        for (const TS7Station* s = table;; ++s) {
            S->Table.push_back(*s);
            if (s->Adr == 0) break;
        }
        return Call("load_tool", Format("%d,%s", nr, device));
    }
    std::int32_t unload_tool() override { return Call("unload_tool", ""); }
    std::int32_t db_read(std::int32_t dbNo, std::int32_t startWord, std::int32_t* amount,
                         TS7Buffer& buffer) override {
        return Read("db_read", Format("%d,%d,%d", dbNo, startWord, *amount), S->DataBlocks[dbNo],
                    std::int64_t{startWord} * 2, std::int64_t{*amount} * 2, buffer);
    }
    std::int32_t db_write(std::int32_t dbNo, std::int32_t startWord, std::int32_t* amount,
                          TS7Buffer& buffer) override {
        return Write("db_write", Format("%d,%d,%d", dbNo, startWord, *amount),
                     S->DataBlocks[dbNo], std::int64_t{startWord} * 2, std::int64_t{*amount} * 2,
                     buffer);
    }
    std::int32_t d_field_read(std::int32_t dbNo, std::int32_t start, std::int32_t amount,
                              TS7Buffer& buffer) override {
        return Read("d_field_read", Format("%d,%d,%d", dbNo, start, amount), S->DataBlocks[dbNo],
                    start, amount, buffer);
    }
    std::int32_t d_field_write(std::int32_t dbNo, std::int32_t start, std::int32_t amount,
                               TS7Buffer& buffer) override {
        return Write("d_field_write", Format("%d,%d,%d", dbNo, start, amount),
                     S->DataBlocks[dbNo], start, amount, buffer);
    }
    std::int32_t e_field_read(std::int32_t start, std::int32_t amount,
                              TS7Buffer& buffer) override {
        return Read("e_field_read", Range(start, amount), S->Inputs, start, amount, buffer);
    }
    std::int32_t a_field_read(std::int32_t start, std::int32_t amount,
                              TS7Buffer& buffer) override {
        return Read("a_field_read", Range(start, amount), S->Outputs, start, amount, buffer);
    }
    std::int32_t m_field_read(std::int32_t start, std::int32_t amount,
                              TS7Buffer& buffer) override {
        return Read("m_field_read", Range(start, amount), S->Flags, start, amount, buffer);
    }
    std::int32_t a_field_write(std::int32_t start, std::int32_t amount,
                               TS7Buffer& buffer) override {
        return Write("a_field_write", Range(start, amount), S->Outputs, start, amount, buffer);
    }
    std::int32_t m_field_write(std::int32_t start, std::int32_t amount,
                               TS7Buffer& buffer) override {
        return Write("m_field_write", Range(start, amount), S->Flags, start, amount, buffer);
    }
    std::int32_t t_field_read(std::int32_t first, std::int32_t amount,
                              TS7Buffer& buffer) override {
        return Read("t_field_read", Range(first, amount), S->Timers, std::int64_t{first} * 2,
                    std::int64_t{amount} * 2, buffer);
    }
    std::int32_t z_field_read(std::int32_t first, std::int32_t amount,
                              TS7Buffer& buffer) override {
        return Read("z_field_read", Range(first, amount), S->Counters, std::int64_t{first} * 2,
                    std::int64_t{amount} * 2, buffer);
    }
    std::int32_t z_field_write(std::int32_t first, std::int32_t amount,
                               TS7Buffer& buffer) override {
        return Write("z_field_write", Range(first, amount), S->Counters, std::int64_t{first} * 2,
                     std::int64_t{amount} * 2, buffer);
    }

private:
    static std::string Range(std::int32_t start, std::int32_t amount) {
        return Format("%d,%d", start, amount);
    }
    // Records the call; raises or gives the injected result.
    std::int32_t Call(const std::string& name, const std::string& arguments) {
        S->Calls.push_back(name + "(" + arguments + ")");
        if (S->Throws.count(name)) throw std::runtime_error("simulated failure in " + name);
        const auto found = S->Results.find(name);
        return found == S->Results.end() ? 0 : found->second;
    }
    // Copies what the image holds of the range, never more than the buffer takes.
    std::int32_t Read(const std::string& name, const std::string& arguments,
                      const std::vector<std::uint8_t>& image, std::int64_t start,
                      std::int64_t bytes, TS7Buffer& buffer) {
        const std::int32_t result = Call(name, arguments);
        if (result != 0) return result;
        std::size_t n = 0;
        for (std::int64_t i = 0; i < bytes && n < buffer.Size; ++i, ++n) {
            const std::int64_t at = start + i;
            if (at < 0 || at >= static_cast<std::int64_t>(image.size())) break;
            buffer.Data[n] = image[static_cast<std::size_t>(at)];
        }
        const auto shortBy = S->ShortBy.find(name);
        if (shortBy != S->ShortBy.end()) n -= std::min(n, shortBy->second);
        buffer.Answered = n;
        return 0;
    }
    std::int32_t Write(const std::string& name, const std::string& arguments,
                       std::vector<std::uint8_t>& image, std::int64_t start, std::int64_t bytes,
                       TS7Buffer& buffer) {
        const std::int32_t result = Call(name, arguments);
        if (result != 0) return result;
        for (std::int64_t i = 0; i < bytes && static_cast<std::size_t>(i) < buffer.Size; ++i) {
            if (start + i < 0) continue;
            const auto at = static_cast<std::size_t>(start + i);
            if (image.size() <= at) image.resize(at + 1);
            image[at] = buffer.Data[i];
        }
        return 0;
    }

    std::shared_ptr<TSimulatedS7State> S;
};

// The factory of a resource reading the simulated controller.
inline TS7BackendFactory SimulatedS7(std::shared_ptr<TSimulatedS7State> state) {
    return [state] { return std::make_unique<TSimulatedS7>(state); };
}

// The station 2, 0, 2, 0 as hardware settings.
inline constexpr char Station[] =
    "[Hardware]\r\nMPI_StationAddress=2\r\nMPI_SegmentID=0\r\nMPI_SlotNo=2\r\nMPI_RackNo=0\r\n";

// An S7-300 file with that station: a valve (data block 5: a BOOL and an
// INT) and a pump (data block 6: an INT) under the resource.
inline TOnlSpec S7Spec() {
    TOnlSpec spec;
    spec.Language = Lng_S7_300;
    spec.Hardware = Station;
    TTypeSpec valve{200, "Valve",
                    VarText({Var(ioIn, "BOOL", "open", 1), Var(ioIn, "INT", "level", 2)}),
                    {{"V1", 10}}};
    valve.InstanceText = "[S7]\r\nDBNumber=5\r\n";
    TTypeSpec pump{201, "Pump", VarText({Var(ioOut, "INT", "speed", 1)}), {{"P1", 10}}};
    pump.InstanceText = "[S7]\r\nDBNumber=6\r\n";
    spec.Blocks = {valve, pump};
    return spec;
}

}  // namespace zelk::fixtures
