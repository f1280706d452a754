#pragma once
// The pictures a net panel shows instead of the drawn shapes of its nodes:
// one picture per field type, kept in the panel's collection NetImages.

#include "shared/canvas.h"
#include "shared/io_const.h"

#include <vector>

namespace zelk {

struct TImageItem {
    // The field type the picture stands for.
    TFieldTypes KindOf = ft_not_specified;
    // The bytes of the bitmap file.
    TPicture Picture;
};

class TImages {
public:
    std::vector<TImageItem> Items;

    // Appends a new, empty item and gives it back.
    TImageItem& add() { return Items.emplace_back(); }
    // The picture of the first item of that kind; null when none.
    const TPicture* PictureOf(TFieldTypes kind) const {
        for (const TImageItem& item : Items)
            if (item.KindOf == kind) return &item.Picture;
        return nullptr;
    }
};

}  // namespace zelk
