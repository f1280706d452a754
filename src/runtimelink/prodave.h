#pragma once
// TProDaVe: the binding of the PRODAVE MPI library, through which the live
// display reads S7-300 and S7-400 controllers. It keeps the table of MPI
// stations to connect to, opens and closes the connection, and wraps every
// data call: a call that fails, or raises, becomes an EHWLinkData (for the
// connection itself an EHWLink) whose message names the operation, its
// arguments and the library's error text.
//
// The library is reached through an S7Backend. Without one, or with one
// whose library did not load, opening and every data operation raise
// "ProDave DLL "w95_s7.dll" not loaded" and nothing of the library is called.

#include "runtimelink/online_variables.h"
#include "runtimelink/s7_backend.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zelk {

struct TS7DataOp;

class TProDaVe {
public:
    // The library's file name unless the settings name another.
    static constexpr char DefaultLibraryName[] = "w95_s7.dll";
    // The link name every exception raised here carries.
    static constexpr char LinkName[] = "S7 ProDave MPI";

    // Created closed, with a station table of two empty entries.
    explicit TProDaVe(std::unique_ptr<S7Backend> backend = nullptr);
    // Closes the connection (a failing close is dropped), then lets the
    // library go.
    ~TProDaVe();
    TProDaVe(const TProDaVe&) = delete;
    TProDaVe& operator=(const TProDaVe&) = delete;

    // Nothing while open. Raises EHWLink when the library is not loaded or
    // "load_tool" fails; a table of one entry opens nothing.
    void Open();
    // Nothing while closed. Calls "unload_tool" and is closed afterwards
    // whatever it answered; a failure then raises EHWLink.
    void Close();
    void SetActive(bool value);

    bool Active() const { return FActive; }
    // 1 while open, -1 when closed or after a failed open.
    std::int32_t State() const { return FState; }
    // Set by the first successful open, never cleared.
    bool WasOpened() const { return FWasOpened; }
    bool LibraryLoaded() const { return FBackend && FBackend->Loaded(); }
    std::string LibraryName() const;

    // Station 0 of the table, entry 1 the terminator. A value of 255 (an
    // unset setting) raises EHWLink naming the four values. Result 0.
    std::int32_t InitConnection(std::uint8_t mpiAddress, std::uint8_t segmentId,
                                std::uint8_t slot, std::uint8_t rack);
    // Writes the station into the last entry and appends a terminator;
    // gives the index written. The same check.
    std::int32_t AddConnection(std::uint8_t mpiAddress, std::uint8_t segmentId,
                               std::uint8_t slot, std::uint8_t rack);
    // The bytes of station entry index (EListError outside the table).
    std::uint8_t GetConnectionAdr(std::int32_t index) const;
    std::uint8_t GetConnectionsSegmentid(std::int32_t index) const;
    std::uint8_t GetConnectionsSlotNo(std::int32_t index) const;
    std::uint8_t GetConnectionsRackNo(std::int32_t index) const;
    const std::vector<TS7Station>& Connections() const { return FConnections; }

    std::string GetName() const { return LinkName; }
    // The text of a result of the library; a code it does not know in decimal.
    static std::string ErrorText(std::int32_t code);

    // --- Data operations ------------------------------------------------------
    // Each calls its entry point once. A buffer too small for the amount is
    // refused before the call; a read whose answer is shorter than asked is
    // an EHWLinkData as well. The word operations give the amount as the
    // library left it.
    void ReadDBWords(std::int32_t db, std::int32_t startWord, std::int32_t& amount,
                     std::span<std::uint8_t> buffer);
    void WriteDBWords(std::int32_t db, std::int32_t startWord, std::int32_t& amount,
                      std::span<std::uint8_t> buffer);
    void IReadBytes(std::int32_t start, std::int32_t amount, std::span<std::uint8_t> buffer);
    void MReadBytes(std::int32_t start, std::int32_t amount, std::span<std::uint8_t> buffer);
    void MWriteBytes(std::int32_t start, std::int32_t amount, std::span<std::uint8_t> buffer);
    void QReadBytes(std::int32_t start, std::int32_t amount, std::span<std::uint8_t> buffer);
    void QWriteBytes(std::int32_t start, std::int32_t amount, std::span<std::uint8_t> buffer);
    void ReadDBBytes(std::int32_t db, std::int32_t start, std::int32_t amount,
                     std::span<std::uint8_t> buffer);
    void WriteDBBytes(std::int32_t db, std::int32_t start, std::int32_t amount,
                      std::span<std::uint8_t> buffer);
    void ReadCounter(std::int32_t first, std::int32_t amount, std::span<std::uint8_t> buffer);
    void ReadTimer(std::int32_t first, std::int32_t amount, std::span<std::uint8_t> buffer);
    void WriteCounter(std::int32_t first, std::int32_t amount, std::span<std::uint8_t> buffer);

private:
    // One data call: the library is loaded, the buffer holds the amount,
    // the call neither raised nor failed, a read was answered in full.
    template <class Call>
    void DataCall(const TS7DataOp& op, std::int32_t db, std::int32_t start,
                  const std::int32_t& amount, std::span<std::uint8_t> buffer, Call call);
    std::string NotLoadedText() const;
    void CheckStation(std::uint8_t mpiAddress, std::uint8_t segmentId, std::uint8_t slot,
                      std::uint8_t rack) const;
    const TS7Station& Station(std::int32_t index) const;

    std::unique_ptr<S7Backend> FBackend;
    bool FActive = false;
    std::int32_t FState = -1;
    bool FWasOpened = false;
    std::vector<TS7Station> FConnections;
};

}  // namespace zelk
