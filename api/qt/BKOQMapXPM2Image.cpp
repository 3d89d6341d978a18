#include "BKOQMapXPM2Image.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>

#include <map>

namespace
{
// The parsed strips, kept until the end of the run.
std::map<const char* const*, QImage>& ParsedStrips()
{
    static std::map<const char* const*, QImage> strips;
    return strips;
}

QImage ParseStrip(const BKQImageMapDescriptor& map)
{
    QImage image(map.data);
    const QRgb transparent = qRgb(map.red, map.green, map.blue);
    // Opaque, except the transparent colour and the strip's own transparent pixels.
    auto adjust = [transparent](QRgb colour)
    {
        const QRgb opaque = colour | 0xff000000u;
        return opaque == transparent || qAlpha(colour) == 0 ? (opaque & 0x00ffffffu) : opaque;
    };
    if (image.colorCount() > 0)
    {
        QList<QRgb> table = image.colorTable();
        for (QRgb& colour : table)
            colour = adjust(colour);
        image.setColorTable(table);
        return image;
    }
    // Strips of more colours than a table holds are parsed into true-colour pixels.
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
    {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = adjust(row[x]);
    }
    return image;
}
} // namespace

void BKQMapXPM2Image::DefineImageMap(BKQImageMapDescriptor& descriptor, const char* const* data,
                                     int width, int height, int spacing, int red, int green,
                                     int blue)
{
    descriptor = BKQImageMapDescriptor{data, width, height, spacing, red, green, blue};
}

void BKQMapXPM2Image::DefineSubImage(BKQSubImageDescriptor& descriptor,
                                     const BKQImageMapDescriptor& map, int index, int hotX,
                                     int hotY)
{
    descriptor = BKQSubImageDescriptor{&map, index, hotX, hotY};
}

QCursor BKQMapXPM2Image::GetCursor(const BKQSubImageDescriptor& subImage)
{
    const BKQImageMapDescriptor* map = subImage.map;
    if (!map || !map->data)
        return QCursor();
    auto& strips = ParsedStrips();
    auto found = strips.find(map->data);
    if (found == strips.end())
        found = strips.emplace(map->data, ParseStrip(*map)).first;
    const QImage part = found->second.copy((map->width + map->spacing) * subImage.index, 0,
                                           map->width, map->height);
    return QCursor(QPixmap::fromImage(part), subImage.hotX, subImage.hotY);
}

BKQWaitCursor::BKQWaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BKQWaitCursor::~BKQWaitCursor()
{
    QApplication::restoreOverrideCursor();
}
