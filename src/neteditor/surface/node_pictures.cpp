/*
 * Checks and stores the bitmap bytes shown for nodes and finds the picture for a field type. File
 * and stream loads both read through the size limit, then pass Taken, which shows a box for a
 * refused read, and Take, which checks the header. Take alone replaces the stored bytes and size,
 * so a refused load leaves the image as it was. Items copy the size of their image, and the list
 * owns the items and gives out plain pointers.
 */
#include "neteditor/surface/node_pictures.h"

#include "shared/interaction/user_interaction.h"

#include <filesystem>
#include <fstream>
#include <istream>
#include <iterator>
#include <ostream>
#include <system_error>

namespace zelk {

namespace {

// Joins two bytes, the low one first, whatever the byte order of the machine: 0x36 and 0x04 give
// 1078. The position is not checked, so callers must test the length beforehand.
std::uint32_t Word(const std::vector<std::uint8_t>& d, std::size_t at) {
    return static_cast<std::uint32_t>(d[at]) | (static_cast<std::uint32_t>(d[at + 1]) << 8);
}

std::uint32_t DWord(const std::vector<std::uint8_t>& d, std::size_t at) {
    return Word(d, at) | (Word(d, at + 2) << 16);
}

constexpr std::size_t FileHeaderSize = 14;
constexpr std::uint32_t CoreHeaderSize = 12;
constexpr std::uint32_t InfoHeaderSize = 40;
// Compressions whose pixels lie as plain rows: none and bit fields.
constexpr std::uint32_t BI_RGB = 0;
constexpr std::uint32_t BI_BITFIELDS = 3;

// The file name after the last folder separator.
std::string WithoutFolder(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool ReadBitmapSize(const std::vector<std::uint8_t>& data, TBitmapSize& size) {
    // These 26 bytes cover the offset and header size read next and every field of the core
    // header.
    if (data.size() < FileHeaderSize + CoreHeaderSize || data[0] != 'B' || data[1] != 'M')
        return false;
    const std::uint32_t offset = DWord(data, 10);
    const std::uint32_t header = DWord(data, 14);
    // Once the stated header is known to lie within the data, the field reads below cannot run
    // past the end: the info header reaches byte 53, and the last field read ends at byte 33.
    if (header < CoreHeaderSize || FileHeaderSize + header > data.size() || offset > data.size())
        return false;
    std::int64_t width, height;
    std::uint32_t planes, bits, compression = BI_RGB;
    if (header == CoreHeaderSize) {
        width = Word(data, 18);
        height = Word(data, 20);
        planes = Word(data, 22);
        bits = Word(data, 24);
    } else if (header >= InfoHeaderSize) {
        // The longer header stores signed 32-bit sizes. The cast restores the sign before the
        // value widens to 64 bits.
        width = static_cast<std::int32_t>(DWord(data, 18));
        height = static_cast<std::int32_t>(DWord(data, 22));
        planes = Word(data, 26);
        bits = Word(data, 28);
        compression = DWord(data, 30);
    } else {
        return false;
    }
    // A negative height marks rows stored from top to bottom; the picture's size is its absolute
    // value.
    if (height < 0) height = -height;
    const bool knownDepth = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 ||
                            bits == 32;
    if (width <= 0 || height <= 0 || planes != 1 || !knownDepth) return false;
    if (compression == BI_RGB || compression == BI_BITFIELDS) {
        // Every row, padded to four bytes, lies in the file.
        const std::int64_t row = (width * bits + 31) / 32 * 4;
        if (offset < FileHeaderSize + header ||
            static_cast<std::int64_t>(offset) + row * height >
                static_cast<std::int64_t>(data.size()))
            return false;
    }
    size = {static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
    return true;
}

// --- TPetriImage ---------------------------------------------------------------------

bool TPetriImage::Take(const std::vector<std::uint8_t>& data) {
    TBitmapSize size;
    if (!ReadBitmapSize(data, size)) {
        MessageBox("The picture is no bitmap file!", "Error", mtError, mbOKOnly());
        return false;
    }
    // Bytes and size are replaced together, after the check, so they describe the same bitmap.
    FPicture.Data = data;
    FSize = size;
    return true;
}

// The bytes read, or the box of the refusal.
bool TPetriImage::Taken(TLimitedRead read, const std::vector<std::uint8_t>& data,
                        const std::string& fileName) {
    switch (read) {
        case lrNotOpened:
            MessageBox("Cannot open the picture file " + fileName + "!", "Error", mtError,
                       mbOKOnly());
            return false;
        case lrTooLarge:
            MessageBox(DataTooLargeText, "Error", mtError, mbOKOnly());
            return false;
        default: return Take(data);
    }
}

bool TPetriImage::LoadFromFile(const std::string& fileName) {
    std::vector<std::uint8_t> data;
    // Taken receives data by reference, so it sees the bytes ReadLimitedFile has just put there.
    if (!Taken(ReadLimitedFile(fileName, data), data, fileName)) return false;
    FImageName = WithoutFolder(fileName);
    return true;
}

bool TPetriImage::LoadFromStream(std::istream& stream) {
    std::vector<std::uint8_t> data;
    return Taken(ReadLimited(stream, data), data, "");
}

void TPetriImage::SaveToStream(std::ostream& stream) const {
    if (Empty()) return;
    stream.write(reinterpret_cast<const char*>(FPicture.Data.data()),
                 static_cast<std::streamsize>(FPicture.Data.size()));
}

bool TPetriImage::Equal(const TPetriImage* other) const {
    // A null image counts as an empty one.
    if (!other) return Empty();
    if (Empty() || other->Empty()) return Empty() && other->Empty();
    return FPicture.Data == other->FPicture.Data;
}

void TPetriImage::SetCommandLine(const std::string& path) {
    FCommandLine = path;
    std::error_code error;
    // The path is kept even if it names no file or the load is refused; the picture then stays as
    // it was. With the error code, a failed lookup yields false instead of an exception.
    if (!path.empty() && std::filesystem::is_regular_file(path, error)) LoadFromFile(path);
}

std::string TPetriImage::GetImageDataName() const {
    const std::string name = WithoutFolder(FCommandLine);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return name;
    // Cuts at the first place where the extension text occurs: "net.v1.bmp" gives "net.v1", while
    // "a.bmp.bmp" gives "a".
    return name.substr(0, name.find(name.substr(dot)));
}

// --- TImageItem, TImages --------------------------------------------------------------

void TImageItem::SetCommandLine(const std::string& path) {
    FImage.SetCommandLine(path);
    // The size is copied at this moment. Loading through Image() directly does not update the
    // item.
    Width = FImage.Width();
    Height = FImage.Height();
}

void TImageItem::Assign(const TImageItem& source) {
    // The picture is read again from the path; its bytes are not copied. The name has to follow
    // the path, because a successful load overwrites it.
    SetCommandLine(source.CommandLine());
    SetImageName(source.ImageName());
    SetKindOf(source.KindOf());
    Left = source.Left;
    Top = source.Top;
}

TImageItem* TImages::GetItem(int index) const {
    return index >= 0 && index < Count() ? FItems[static_cast<std::size_t>(index)].get() : nullptr;
}

const TPicture* TImages::PictureOf(TFieldTypes kind) const {
    // The first item of the kind decides: if it is empty the answer is null, even when a later
    // item of that kind has a picture. The pointer refers into the item and is valid only while
    // that item exists.
    for (const auto& item : FItems)
        if (item->KindOf() == kind) return item->Image().Empty() ? nullptr : &item->Image().Picture();
    return nullptr;
}

}  // namespace zelk
