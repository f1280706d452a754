/*
 * Judges a file by reading its ELF header and program header table through a plain stream, without
 * mapping anything. The checks build on one another: the size is known before the header is read,
 * the header's identity is settled before its offsets are used, and the table is bounded before it
 * is loaded. The first check that fails puts its reason into why and ends the function with false.
 */
#include "runtimelink/library_file.h"

#include "shared/format.h"

#include <elf.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace zelk {

namespace {

#if UINTPTR_MAX > 0xFFFFFFFFu
using TEhdr = Elf64_Ehdr;
using TPhdr = Elf64_Phdr;
constexpr unsigned char HostClass = ELFCLASS64;
#else
using TEhdr = Elf32_Ehdr;
using TPhdr = Elf32_Phdr;
constexpr unsigned char HostClass = ELFCLASS32;
#endif

#if defined(__x86_64__)
constexpr int HostMachine = EM_X86_64;
#elif defined(__i386__)
constexpr int HostMachine = EM_386;
#elif defined(__aarch64__)
constexpr int HostMachine = EM_AARCH64;
#elif defined(__arm__)
constexpr int HostMachine = EM_ARM;
#elif defined(__riscv)
constexpr int HostMachine = EM_RISCV;
#else
// e_machine is unsigned, so a negative value can stand for no processor; the test below skips the
// comparison then.
constexpr int HostMachine = -1;  // not checked
#endif

constexpr unsigned char HostData =
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    ELFDATA2MSB;
#else
    ELFDATA2LSB;
#endif

}  // namespace

bool LoadableSharedObject(const std::string& path, std::string& why) {
    // Opened at the end so that tellg yields the size; the seek to 0 further down is needed before
    // the header can be read.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        why = "it cannot be read";
        return false;
    }
    const std::streamoff end = in.tellg();
    // A failed tellg gives -1, which as an unsigned size would be huge and let every later bounds
    // check pass.
    if (end < 0) {
        why = "it cannot be read";
        return false;
    }
    const auto size = static_cast<std::uint64_t>(end);
    TEhdr header{};
    if (size < sizeof header) {
        why = Format("it holds %llu bytes, less than an ELF header",
                     static_cast<unsigned long long>(size));
        return false;
    }
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) {
        why = "it cannot be read";
        return false;
    }
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) {
        why = "it is no ELF file";
        return false;
    }
    // Class and byte order come first, since they decide whether the wider fields, e_machine among
    // them, can be read through the host's structures.
    if (header.e_ident[EI_CLASS] != HostClass || header.e_ident[EI_DATA] != HostData ||
        (HostMachine >= 0 && header.e_machine != HostMachine)) {
        why = "it is built for another machine";
        return false;
    }
    if (header.e_type != ET_DYN) {
        why = "it is no shared object";
        return false;
    }
    // The table is read in one block into TPhdr entries, so an entry size other than the host's
    // would shift each entry after the first.
    if (header.e_phentsize != sizeof(TPhdr) || header.e_phnum == 0) {
        why = "its program headers are damaged";
        return false;
    }
    // With e_phoff 64 and 9 entries of 56 bytes the table ends at byte 568. A huge e_phoff could
    // make the sum wrap to a small number, so the offset is also tested alone.
    const std::uint64_t tableEnd =
        std::uint64_t{header.e_phoff} + std::uint64_t{header.e_phnum} * sizeof(TPhdr);
    if (header.e_phoff > size || tableEnd > size) {
        why = "its program headers lie beyond its end";
        return false;
    }
    std::vector<TPhdr> segments(header.e_phnum);
    in.seekg(static_cast<std::streamoff>(header.e_phoff));
    if (!in.read(reinterpret_cast<char*>(segments.data()),
                 static_cast<std::streamsize>(segments.size() * sizeof(TPhdr)))) {
        why = "its program headers cannot be read";
        return false;
    }
    for (const TPhdr& segment : segments) {
        const std::uint64_t offset = segment.p_offset;
        const std::uint64_t length = segment.p_filesz;
        // Subtracting avoids a sum that could wrap. For a size of 1000, offset 900 and length 200,
        // 200 exceeds the remaining 100 and the text names byte 1100 of 1000.
        if (offset > size || length > size - offset) {
            why = Format("it is cut short: a segment runs to byte %llu of its %llu",
                         static_cast<unsigned long long>(offset + length),
                         static_cast<unsigned long long>(size));
            return false;
        }
    }
    // A copy cut short loses its section headers first.
    const std::uint64_t sectionsEnd =
        std::uint64_t{header.e_shoff} + std::uint64_t{header.e_shnum} * header.e_shentsize;
    // Offset 0 means the file has no section header table, which is no reason to refuse it.
    if (header.e_shoff != 0 && (header.e_shoff > size || sectionsEnd > size)) {
        why = Format("it is cut short: its section headers run to byte %llu of its %llu",
                     static_cast<unsigned long long>(sectionsEnd),
                     static_cast<unsigned long long>(size));
        return false;
    }
    why.clear();
    return true;
}

}  // namespace zelk
