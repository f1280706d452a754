#pragma once
// Reading rendered drawings: white images to paint on, and where a colour
// was painted.

#include "neteditor/qt/qt_canvas.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QRect>

namespace zelk {

inline QRgb Rgb(TColor c) { return TQtCanvas::ToQColor(c).rgb(); }

inline QImage White(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The smallest rectangle holding every pixel of a colour (inside area, when
// given); null when none.
inline QRect Extent(const QImage& image, QRgb colour, QRect area = QRect()) {
    area = area.isNull() ? image.rect() : area & image.rect();
    QRect r;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) == colour) r |= QRect(x, y, 1, 1);
    return r;
}

// The smallest rectangle holding everything painted.
inline QRect NotWhite(const QImage& image) {
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) r |= QRect(x, y, 1, 1);
    return r;
}

// The bytes of the image as a bitmap file.
inline TPicture BitmapPicture(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    TPicture picture;
    picture.Data.assign(bytes.begin(), bytes.end());
    return picture;
}

}  // namespace zelk
