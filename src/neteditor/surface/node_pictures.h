#pragma once
// The pictures a net panel shows instead of the drawn shapes of its nodes:
// one picture per field type, kept in the panel's collection NetImages and
// filled by the host. A picture holds the bytes of a bitmap file of at most
// 4096 bytes; bytes that are no bitmap file are refused when loaded, so a
// picture that is not empty can always be drawn.

#include "neteditor/surface/limited_data.h"
#include "shared/canvas.h"
#include "shared/io_const.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace zelk {

// The width and height a bitmap file's header gives; nothing when the bytes
// are no bitmap file whose pixels they hold.
struct TBitmapSize {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};
bool ReadBitmapSize(const std::vector<std::uint8_t>& data, TBitmapSize& size);

class TPetriImage {
public:
    // The size of a new, empty image.
    static constexpr std::int32_t InitialSize = 64;

    // The field type the picture stands for.
    TFieldTypes KindOf = ft_not_specified;

    // The file's bytes: one of more than 4096 bytes is refused with "Sorry,
    // only 4k available!" before it is read, bytes that are no bitmap file
    // are refused as well; a refusal shows a box and keeps the old data.
    // ImageName becomes the file's name without folder. True when taken.
    bool LoadFromFile(const std::string& fileName);
    // The stream's bytes up to its end, refused as LoadFromFile refuses them.
    bool LoadFromStream(std::istream& stream);
    // Writes the bytes; nothing when empty.
    void SaveToStream(std::ostream& stream) const;
    bool Empty() const { return FPicture.Data.empty(); }
    // Both empty, or both hold the same bytes.
    bool Equal(const TPetriImage* other) const;

    const TPicture& Picture() const { return FPicture; }
    std::int32_t Width() const { return FSize.Width; }
    std::int32_t Height() const { return FSize.Height; }

    // The path of the bitmap file last chosen: when it names a file, the
    // file is loaded.
    const std::string& CommandLine() const { return FCommandLine; }
    void SetCommandLine(const std::string& path);
    const std::string& ImageName() const { return FImageName; }
    void SetImageName(const std::string& name) { FImageName = name; }
    // The file name of CommandLine without folder and extension.
    std::string GetImageDataName() const;

private:
    bool Take(const std::vector<std::uint8_t>& data);
    bool Taken(TLimitedRead read, const std::vector<std::uint8_t>& data,
               const std::string& fileName);

    TPicture FPicture;
    TBitmapSize FSize{InitialSize, InitialSize};
    std::string FCommandLine;
    std::string FImageName;
};

class TImageItem {
public:
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    // The size of its picture.
    std::int32_t Width = TPetriImage::InitialSize;
    std::int32_t Height = TPetriImage::InitialSize;

    TFieldTypes KindOf() const { return FImage.KindOf; }
    void SetKindOf(TFieldTypes kind) { FImage.KindOf = kind; }
    const std::string& CommandLine() const { return FImage.CommandLine(); }
    // The image loads the file named; the item takes its size.
    void SetCommandLine(const std::string& path);
    const std::string& ImageName() const { return FImage.ImageName(); }
    void SetImageName(const std::string& name) { FImage.SetImageName(name); }
    // Path, name, kind and place of the other item.
    void Assign(const TImageItem& source);

    TPetriImage& Image() { return FImage; }
    const TPetriImage& Image() const { return FImage; }

private:
    TPetriImage FImage;
};

class TImages {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    // Appends a new, empty item and gives it back.
    TImageItem& add() { return *FItems.emplace_back(std::make_unique<TImageItem>()); }
    // The item, null outside 0..Count-1.
    TImageItem* GetItem(int index) const;
    // The picture of the first item of that kind; null when there is none
    // or it is empty.
    const TPicture* PictureOf(TFieldTypes kind) const;

private:
    std::vector<std::unique_ptr<TImageItem>> FItems;
};

}  // namespace zelk
