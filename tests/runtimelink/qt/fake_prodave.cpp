// A stand-in for the PRODAVE MPI library with its fourteen entry points,
// loaded by the tests of the library loader. It opens only the station
// with MPI address 2; inputs hold their byte number, data blocks their DB
// number, and reading timers fails. Built with FAKE_PRODAVE_PARTIAL it
// lacks "z_field_write".

#include <cstdint>
#include <cstring>

namespace {

struct TStation {
    std::uint8_t Adr, SegmentId, SlotNo, RackNo;
};

void Fill(void* buffer, std::int32_t bytes, std::uint8_t first, std::uint8_t step) {
    auto* b = static_cast<std::uint8_t*>(buffer);
    for (std::int32_t i = 0; i < bytes; ++i) b[i] = static_cast<std::uint8_t>(first + i * step);
}

}  // namespace

extern "C" {

std::int32_t load_tool(std::int32_t nr, const char* device, const TStation* table) {
    return nr == 1 && std::strcmp(device, "S7ONLINE") == 0 && table[0].Adr == 2 ? 0 : 257;
}
std::int32_t unload_tool() { return 0; }
std::int32_t db_read(std::int32_t db, std::int32_t, std::int32_t* amount, void* buffer) {
    Fill(buffer, *amount * 2, static_cast<std::uint8_t>(db), 0);
    return 0;
}
std::int32_t db_write(std::int32_t, std::int32_t, std::int32_t*, void*) { return 0; }
std::int32_t d_field_read(std::int32_t db, std::int32_t, std::int32_t amount, void* buffer) {
    Fill(buffer, amount, static_cast<std::uint8_t>(db), 0);
    return 0;
}
std::int32_t d_field_write(std::int32_t, std::int32_t, std::int32_t, void*) { return 0; }
std::int32_t e_field_read(std::int32_t start, std::int32_t amount, void* buffer) {
    Fill(buffer, amount, static_cast<std::uint8_t>(start), 1);
    return 0;
}
std::int32_t a_field_read(std::int32_t, std::int32_t amount, void* buffer) {
    Fill(buffer, amount, 0, 0);
    return 0;
}
std::int32_t m_field_read(std::int32_t, std::int32_t amount, void* buffer) {
    Fill(buffer, amount, 0, 0);
    return 0;
}
std::int32_t a_field_write(std::int32_t, std::int32_t, void*) { return 0; }
std::int32_t m_field_write(std::int32_t, std::int32_t, void*) { return 0; }
std::int32_t t_field_read(std::int32_t, std::int32_t, void*) { return 266; }
std::int32_t z_field_read(std::int32_t, std::int32_t amount, void* buffer) {
    Fill(buffer, amount * 2, 0, 0);
    return 0;
}
#ifndef FAKE_PRODAVE_PARTIAL
std::int32_t z_field_write(std::int32_t, std::int32_t, void*) { return 0; }
#endif
}
