// BKQRGBImage: the library's RGB image that also reads and writes every image format Qt
// supports, by the format codes 901 to 910 (any code from 900 to 999 goes through Qt), and
// converts to and from Qt images.
#pragma once

#include "BKOImage.h"
#include "BKOString.h"

class QImage;
class QPixmap;

// Image formats written and read through Qt.
enum : int
{
    BK_QIMAGE_FORMAT_FIRST = 900,
    BK_QIMAGE_FORMAT_BMP = 901,
    BK_QIMAGE_FORMAT_JPEG = 902,
    BK_QIMAGE_FORMAT_MNG = 903,
    BK_QIMAGE_FORMAT_PBM = 904,
    BK_QIMAGE_FORMAT_PGM = 905,
    BK_QIMAGE_FORMAT_PNG = 906,
    BK_QIMAGE_FORMAT_PPM = 907,
    BK_QIMAGE_FORMAT_XBM = 908,
    BK_QIMAGE_FORMAT_XPM = 909,
    BK_QIMAGE_FORMAT_GIF = 910,
    BK_QIMAGE_FORMAT_LAST = 999,
};

class BKQRGBImage : public BKRGBImage
{
public:
    BKQRGBImage();

    // The library's detection first (BMP, SGI), then Qt's; 0 when neither knows the file.
    int DetectFileFormat(const BKString& name) override;
    // Format 0 detects the format (error 1303 when nothing knows the file); Qt formats that
    // cannot be read give error 1105.
    bool Load(const BKString& name, int format, int* outFormat) override;
    // Qt codes without a Qt format give error 1805, a failed write error 1106.
    bool Save(int format, const BKString& name) override;

    // A 32-bit RGB image of the same size, rows top-down as Qt keeps them.
    virtual bool ToQImage(QImage& out) const;
    virtual bool CanMakePixmap() const;
    bool FromPixmap(const QPixmap& pixmap);

    // Exact, case-sensitive names: "JPEG" is 902, "jpeg" is 0. The name of a code without
    // one is empty.
    static int GetFormatFromName(const BKString& name);
    static BKString GetFormatName(int format);
    static bool IsQtFormat(int format)
    {
        return format >= BK_QIMAGE_FORMAT_FIRST && format <= BK_QIMAGE_FORMAT_LAST;
    }

private:
    // Takes the picture as 3-byte pixels, rows bottom-up.
    bool SetFromQImage(const QImage& image);
};
