#pragma once
// S7Backend: what the S7 link needs of the PRODAVE MPI library, the outside
// library through which S7-300 and S7-400 controllers are read over an MPI
// adapter. Its fourteen calls carry the library's entry-point names and
// argument order; each gives the library's 32-bit result, 0 for success.
//
// The library itself exists only on the controller's workstations: the
// back end that loads it by name lives with the Qt parts
// (qt/prodave_library.h); the tests use a simulated controller.
//
// Every data call is handed the buffer with its size. A back end never
// reads or writes past it, and after a read tells how many bytes the
// controller answered, so that a short answer is seen.

#include <cstddef>
#include <cstdint>
#include <string>

namespace zelk {

// One MPI station of the table handed to "load_tool": 4 bytes in this order.
// The table ends at the first entry whose MPI address is 0.
struct TS7Station {
    std::uint8_t Adr = 0;
    std::uint8_t SegmentId = 0;
    std::uint8_t SlotNo = 0;
    std::uint8_t RackNo = 0;
};
static_assert(sizeof(TS7Station) == 4, "the library reads 4-byte station entries");

// The bytes a data call may read into or write from: Data holds Size bytes.
// After a read, Answered holds the bytes the controller delivered.
struct TS7Buffer {
    std::uint8_t* Data = nullptr;
    std::size_t Size = 0;
    std::size_t Answered = 0;
};

class S7Backend {
public:
    virtual ~S7Backend() = default;

    // Whether the library is there with all its entry points. A back end
    // that is not loaded is never called.
    virtual bool Loaded() const = 0;
    // The library's file name as configured, for the user's messages.
    virtual std::string LibraryName() const = 0;

    // Opens the connection to the stations of the table (nr is always 1,
    // device the device name).
    virtual std::int32_t load_tool(std::int32_t nr, const char* device,
                                   const TS7Station* table) = 0;
    virtual std::int32_t unload_tool() = 0;
    // Words of a data block; amount is the number of words, which the
    // library may correct.
    virtual std::int32_t db_read(std::int32_t dbNo, std::int32_t startWord, std::int32_t* amount,
                                 TS7Buffer& buffer) = 0;
    virtual std::int32_t db_write(std::int32_t dbNo, std::int32_t startWord, std::int32_t* amount,
                                  TS7Buffer& buffer) = 0;
    // Bytes of a data block.
    virtual std::int32_t d_field_read(std::int32_t dbNo, std::int32_t start, std::int32_t amount,
                                      TS7Buffer& buffer) = 0;
    virtual std::int32_t d_field_write(std::int32_t dbNo, std::int32_t start, std::int32_t amount,
                                       TS7Buffer& buffer) = 0;
    // Bytes of the input, output and flag areas.
    virtual std::int32_t e_field_read(std::int32_t start, std::int32_t amount,
                                      TS7Buffer& buffer) = 0;
    virtual std::int32_t a_field_read(std::int32_t start, std::int32_t amount,
                                      TS7Buffer& buffer) = 0;
    virtual std::int32_t m_field_read(std::int32_t start, std::int32_t amount,
                                      TS7Buffer& buffer) = 0;
    virtual std::int32_t a_field_write(std::int32_t start, std::int32_t amount,
                                       TS7Buffer& buffer) = 0;
    virtual std::int32_t m_field_write(std::int32_t start, std::int32_t amount,
                                       TS7Buffer& buffer) = 0;
    // Timer and counter words (2 bytes each) from the first number on.
    virtual std::int32_t t_field_read(std::int32_t first, std::int32_t amount,
                                      TS7Buffer& buffer) = 0;
    virtual std::int32_t z_field_read(std::int32_t first, std::int32_t amount,
                                      TS7Buffer& buffer) = 0;
    virtual std::int32_t z_field_write(std::int32_t first, std::int32_t amount,
                                       TS7Buffer& buffer) = 0;
};

}  // namespace zelk
