#include "BKOQRGBImage.h"

#include "BKOQString.h"

#include <QImage>
#include <QImageReader>
#include <QPixmap>

#include <cstring>

namespace
{
constexpr const char16_t* kQtFormatNames[] = {u"BMP", u"JPEG", u"MNG", u"PBM", u"PGM",
                                              u"PNG", u"PPM",  u"XBM", u"XPM", u"GIF"};
constexpr int kNumQtFormats = sizeof(kQtFormatNames) / sizeof(kQtFormatNames[0]);

constexpr int kErrorFileRead = 1105;
constexpr int kErrorFileWrite = 1106;
constexpr int kErrorDetectFormat = 1303;
constexpr int kErrorUnsupportedFormat = 1805;

QByteArray QtName(int format)
{
    return BKQToQString(BKQRGBImage::GetFormatName(format)).toLatin1();
}
} // namespace

BKQRGBImage::BKQRGBImage()
{
    SetClassName("BKQRGBImage");
}

int BKQRGBImage::GetFormatFromName(const BKString& name)
{
    if (name.IsEmpty())
        return 0;
    for (int k = 0; k < kNumQtFormats; ++k)
        if (name == kQtFormatNames[k])
            return BK_QIMAGE_FORMAT_BMP + k;
    return 0;
}

BKString BKQRGBImage::GetFormatName(int format)
{
    const int k = format - BK_QIMAGE_FORMAT_BMP;
    return k >= 0 && k < kNumQtFormats ? BKString(kQtFormatNames[k]) : BKString();
}

int BKQRGBImage::DetectFileFormat(const BKString& name)
{
    if (int format = BKRGBImage::DetectFileFormat(name))
        return format;
    if (name.IsBlank())
        return 0;
    const QByteArray qtName = QImageReader::imageFormat(BKQToQString(name)).toUpper();
    return qtName.isEmpty() ? 0 : GetFormatFromName(BKString(qtName.constData()));
}

bool BKQRGBImage::Load(const BKString& name, int format, int* outFormat)
{
    int chosen = format;
    if (chosen == BK_IMAGE_FORMAT_DETECT)
    {
        chosen = DetectFileFormat(name);
        if (chosen == 0)
            return SetError(BK_LOCATION("BKQRGBImage::Load()"), kErrorDetectFormat, name);
    }
    if (!IsQtFormat(chosen))
        return BKRGBImage::Load(name, format, outFormat);
    if (outFormat)
        *outFormat = 0;

    const QByteArray qtName = QtName(chosen);
    QImage image;
    if (!image.load(BKQToQString(name), qtName.isEmpty() ? nullptr : qtName.constData()))
        return SetError(BK_LOCATION("BKQRGBImage::Load()"), kErrorFileRead, name);
    return SetFromQImage(image);
}

bool BKQRGBImage::SetFromQImage(const QImage& source)
{
    QImage image = source.convertToFormat(QImage::Format_RGB32);
    // Pack each row's pixels to 3 bytes in place (a packed pixel never lies behind pixels
    // still to be read), then turn the rows bottom-up.
    const int w = image.width();
    const int h = image.height();
    uint8_t* bytes = image.bits();
    if (!bytes)
        return SetRGBData(nullptr, w, h);
    const qsizetype stride = image.bytesPerLine();
    for (int row = 0; row < h; ++row)
    {
        const uint8_t* in = bytes + row * stride;
        uint8_t* out = bytes + size_t(row) * w * 3;
        for (int x = 0; x < w; ++x)
        {
            QRgb pixel;
            std::memcpy(&pixel, in + 4 * x, sizeof(pixel));
            out[3 * x] = static_cast<uint8_t>(qRed(pixel));
            out[3 * x + 1] = static_cast<uint8_t>(qGreen(pixel));
            out[3 * x + 2] = static_cast<uint8_t>(qBlue(pixel));
        }
    }
    return SetRGBData(bytes, w, h) && Scale();
}

bool BKQRGBImage::Save(int format, const BKString& name)
{
    if (!IsQtFormat(format))
        return BKRGBImage::Save(format, name);
    const QByteArray qtName = QtName(format);
    if (qtName.isEmpty())
        return SetError(BK_LOCATION("BKQRGBImage::Save()"), kErrorUnsupportedFormat,
                        BKString(format));
    QImage image;
    ToQImage(image);
    const int quality = format == BK_QIMAGE_FORMAT_PNG ? -1 : 100;
    if (!image.save(BKQToQString(name), qtName.constData(), quality))
        return SetError(BK_LOCATION("BKQRGBImage::Save()"), kErrorFileWrite, name);
    return true;
}

bool BKQRGBImage::ToQImage(QImage& out) const
{
    const int w = GetWidth();
    const int h = GetHeight();
    const int bpp = GetBytesPerPixel();
    out = QImage(w, h, QImage::Format_RGB32);
    const uint8_t* data = GetData();
    if (!data || out.isNull())
        return true;
    uint8_t* bits = out.bits();
    const qsizetype stride = out.bytesPerLine();
    for (int row = 0; row < h; ++row)
    {
        const uint8_t* in = data + size_t(h - 1 - row) * w * bpp;
        QRgb* dst = reinterpret_cast<QRgb*>(bits + row * stride);
        if (bpp == 3)
        {
            for (int x = 0; x < w; ++x, in += 3)
                dst[x] = 0xff000000u | (QRgb(in[0]) << 16) | (QRgb(in[1]) << 8) | in[2];
        }
        else
        {
            for (int x = 0; x < w; ++x, in += bpp)
                dst[x] = qRgb(in[0], in[1], in[2]);
        }
    }
    return true;
}

bool BKQRGBImage::CanMakePixmap() const
{
    QImage image;
    return ToQImage(image) && !QPixmap::fromImage(image).isNull();
}

bool BKQRGBImage::FromPixmap(const QPixmap& pixmap)
{
    if (!Alloc(pixmap.width(), pixmap.height(), true))
        return false;
    return SetFromQImage(pixmap.toImage());
}
