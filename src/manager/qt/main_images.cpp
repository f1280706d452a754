#include "manager/qt/main_images.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QString>

#include <cstring>

namespace zelk {

namespace {

struct TImage {
    int Index;
    QColor Colour;
    const char* Letter;
};

// A framed square of the colour with a letter on it.
QIcon LetterIcon(const QColor& colour, const char* letter) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(colour.darker(160));
    painter.setBrush(colour);
    painter.drawRect(0, 0, 15, 15);
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::fromLatin1(letter));
    return QIcon(pixmap);
}

QList<QIcon> ImageList(std::initializer_list<TImage> images) {
    int size = 0;
    for (const TImage& image : images)
        size = std::max(size, image.Index + 1);
    QList<QIcon> list(size);
    for (const TImage& image : images)
        list[image.Index] = LetterIcon(image.Colour, image.Letter);
    return list;
}

}  // namespace

QList<QIcon> MainImageList() {
    return ImageList({
        {40, QColor(128, 96, 64), "F"},    // foreign FB type
        {41, QColor(0, 96, 192), "P"},     // PRAP FB type
        {42, QColor(96, 96, 96), "S"},     // system FB type
        {43, QColor(0, 128, 64), "G"},     // program type
        {44, QColor(160, 96, 0), "T"},     // structure type
        {45, QColor(192, 0, 96), "K"},     // task
        {46, QColor(64, 64, 160), "R"},    // resource
        {47, QColor(0, 160, 224), "i"},    // FB instance
        {48, QColor(0, 176, 96), "p"},     // program instance
        {51, QColor(96, 0, 160), "C"},     // configuration
        {60, QColor(32, 32, 32), "Z"},     // project root
        {65, QColor(0, 160, 0), "+"},      // connected
        {67, QColor(192, 0, 0), "-"},      // not connected
        {69, QColor(0, 160, 0), "o"},      // unlocked
        {70, QColor(224, 160, 0), "u"},    // locked by a user's dialog
        {71, QColor(192, 0, 0), "c"},      // locked by a build
        {72, QColor(208, 128, 32), "s"},   // structure instance
        {74, QColor(160, 32, 32), "f"},    // function
        {75, QColor(208, 80, 80), "c"},    // call of a function
    });
}

QList<QIcon> StateImageList() {
    return ImageList({
        {1, QColor(0, 160, 0), "*"},
        {3, QColor(0, 96, 192), "N"},
        {33, QColor(224, 160, 0), "E"},
    });
}

QCursor LoadCursorResource(const char* name) {
    const QPixmap pixmap(QStringLiteral(":/cursors/%1.xpm").arg(QLatin1String(name)));
    if (pixmap.isNull())
        return QCursor(Qt::ArrowCursor);
    // The pointers aim with their tip, the others with their centre.
    const bool pointer =
        std::strcmp(name, "StartCursor") == 0 || std::strcmp(name, "EndCursor") == 0;
    return pointer ? QCursor(pixmap, 0, 0)
                   : QCursor(pixmap, pixmap.width() / 2 - 1, pixmap.height() / 2 - 1);
}

}  // namespace zelk
