// The library's Qt image: format codes, reading and writing through Qt with the rows turned
// the right way, its errors, pixmap conversion, and the cursors cut out of XPM strips.
#include "BKOQMapXPM2Image.h"
#include "BKOQRGBImage.h"
#include "BKOQString.h"
#include "TestSupport.h"

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

#include <gtest/gtest.h>

#include <string>

namespace
{
BKString SandboxFile(const std::string& name)
{
    return BKString((kavtest::SandboxDir() + "/" + name).c_str());
}

// A picture without symmetry: a flipped or mirrored copy differs.
void FillGradient(BKRGBImage& image, int width, int height)
{
    ASSERT_TRUE(image.Alloc(width, height, true));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetPixel(x, y,
                           BKRGBColor(uint8_t(x * 20), uint8_t(y * 30), uint8_t(200 - x - y)));
}

int ErrorCode(BKRGBImage& image)
{
    return image.GetErrorCode(true);
}
} // namespace

TEST(BKQRGBImageTest, FormatNames)
{
    struct Case
    {
        const char16_t* name;
        int code;
    } cases[] = {{u"JPEG", 902}, {u"jpeg", 0}, {u"BMP", 901}, {u"PNG", 906}, {u"GIF", 910},
                 {u"XPM", 909},  {u"TIFF", 0}, {u"PNG ", 0},  {u"", 0}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(BKQRGBImage::GetFormatFromName(BKString(c.name)), c.code);
        if (c.code)
        {
            EXPECT_EQ(BKQRGBImage::GetFormatName(c.code), BKString(c.name));
        }
    }
    EXPECT_EQ(BKQRGBImage::GetFormatFromName(BKString()), 0);
    for (int code : {0, 3, 900, 911, 999})
        EXPECT_TRUE(BKQRGBImage::GetFormatName(code).IsEmpty()) << code;
}

// Written through Qt, the file shows the library's bottom row at the bottom; read back, the
// pixels come out as they went in.
TEST(BKQRGBImageTest, QtFormatsRoundTrip)
{
    BKQRGBImage image;
    FillGradient(image, 7, 5);
    for (int format : {901, 906, 907})
    {
        SCOPED_TRACE(format);
        const BKString file = SandboxFile("round" + std::to_string(format));
        ASSERT_TRUE(image.Save(format, file));
        QImage written(BKQToQString(file));
        ASSERT_FALSE(written.isNull());
        EXPECT_EQ(written.pixel(0, 4), qRgb(0, 0, 200)) << "the library's row 0 is the bottom";
        EXPECT_EQ(written.pixel(6, 0), qRgb(120, 120, 190));

        BKQRGBImage detected;
        ASSERT_TRUE(detected.Load(file, 0, nullptr)) << detected.GetErrorCode();
        EXPECT_TRUE(detected.IsEqual(image));
        BKQRGBImage named;
        ASSERT_TRUE(named.Load(file, format, nullptr));
        EXPECT_TRUE(named.IsEqual(image));
    }
    // The library's own formats go through the library's writers and readers.
    const BKString bmp = SandboxFile("own.bmp");
    ASSERT_TRUE(image.Save(BK_IMAGE_FORMAT_BMP, bmp));
    EXPECT_EQ(kavtest::ReadFileBytes(kavtest::U8(bmp)).substr(0, 2), "BM");
    BKQRGBImage own;
    EXPECT_EQ(own.DetectFileFormat(bmp), BK_IMAGE_FORMAT_BMP);
    ASSERT_TRUE(own.Load(bmp, 0, nullptr));
    EXPECT_TRUE(own.IsEqual(image));
}

// PNG goes out at Qt's default compression, every other format at quality 100.
TEST(BKQRGBImageTest, SaveQuality)
{
    BKQRGBImage image;
    ASSERT_TRUE(image.Alloc(64, 64, false));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            image.SetPixel(x, y,
                           BKRGBColor(uint8_t(x * 37 + y * 11), uint8_t(x * y), uint8_t(y * 5)));
    QImage picture;
    ASSERT_TRUE(image.ToQImage(picture));
    auto fileSize = [](const BKString& f) { return kavtest::ReadFileBytes(kavtest::U8(f)).size(); };

    const BKString jpeg = SandboxFile("q.jpg"), jpeg75 = SandboxFile("q75.jpg");
    ASSERT_TRUE(image.Save(902, jpeg));
    ASSERT_TRUE(picture.save(BKQToQString(jpeg75), "JPEG", 75));
    EXPECT_GT(fileSize(jpeg), fileSize(jpeg75));
    EXPECT_EQ(QImageReader(BKQToQString(jpeg)).format(), "jpeg");

    const BKString png = SandboxFile("q.png"), png100 = SandboxFile("q100.png");
    ASSERT_TRUE(image.Save(906, png));
    ASSERT_TRUE(picture.save(BKQToQString(png100), "PNG", 100));
    EXPECT_LT(fileSize(png), fileSize(png100));
}

TEST(BKQRGBImageTest, LoadAndSaveErrors)
{
    const std::string text = kavtest::SandboxDir() + "/notes.txt";
    ASSERT_TRUE(kavtest::WriteFileBytes(text, "no picture here\n"));
    // Qt knows a PNG by its signature, but the rest does not decode.
    const std::string broken = kavtest::SandboxDir() + "/broken.png";
    ASSERT_TRUE(kavtest::WriteFileBytes(broken, std::string("\x89PNG\r\n\x1a\n", 8) + "garbage"));

    struct Case
    {
        std::string file;
        int format;
        int code;
    } cases[] = {
        {text, 0, 1303},
        {kavtest::SandboxDir() + "/missing.png", 0, 1303},
        {broken, 0, 1105},
        {text, 906, 1105},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        BKQRGBImage image;
        EXPECT_FALSE(image.Load(BKString(c.file.c_str()), c.format, nullptr));
        EXPECT_EQ(ErrorCode(image), c.code);
        EXPECT_EQ(image.GetWidth(), 0);
    }

    BKQRGBImage image;
    FillGradient(image, 4, 4);
    for (int format : {900, 911, 999})
    {
        EXPECT_FALSE(image.Save(format, SandboxFile("x")));
        EXPECT_EQ(ErrorCode(image), 1805) << format;
    }
    EXPECT_FALSE(image.Save(906, SandboxFile("no/such/folder/x.png")));
    EXPECT_EQ(ErrorCode(image), 1106);
}

TEST(BKQRGBImageTest, PixmapConversion)
{
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(10, 20, 30));   // top left
    picture.setPixel(2, 1, qRgb(200, 100, 50)); // bottom right
    BKQRGBImage image;
    ASSERT_TRUE(image.FromPixmap(QPixmap::fromImage(picture)));
    EXPECT_EQ(image.GetSize(), BKIntPair(3, 2));
    EXPECT_EQ(image.GetPixel(0, 1), BKRGBColor(10, 20, 30));
    EXPECT_EQ(image.GetPixel(2, 0), BKRGBColor(200, 100, 50));
    EXPECT_TRUE(image.CanMakePixmap());

    QImage back;
    ASSERT_TRUE(image.ToQImage(back));
    EXPECT_EQ(back.format(), QImage::Format_RGB32);
    EXPECT_EQ(back.pixel(0, 0), qRgb(10, 20, 30));
    EXPECT_EQ(back.pixel(2, 1), qRgb(200, 100, 50));

    EXPECT_FALSE(BKQRGBImage().CanMakePixmap()) << "an empty image makes no pixmap";
}

namespace
{
// Two 3 x 2 sub-images one pixel apart; '.' is the colour that turns transparent, 'n' the
// strip's own transparent one.
const char* const s_stripWithGrey[] = {
    "7 2 4 1", ". c #C0C0C0", "n c None", "r c #FF0000", "b c #0000FF", "r..bbnb", "rr.b.bb",
};
const char* const s_stripWithoutGrey[] = {
    "7 2 2 1", "r c #FF0000", "b c #0000FF", "rrrbbbb", "rrrbbbb",
};
} // namespace

TEST(BKQMapXPM2ImageTest, CursorsFromAStrip)
{
    static BKQImageMapDescriptor grey, opaque;
    BKQMapXPM2Image::DefineImageMap(grey, s_stripWithGrey, 3, 2, 1, 192, 192, 192);
    BKQMapXPM2Image::DefineImageMap(opaque, s_stripWithoutGrey, 3, 2, 1, 192, 192, 192);
    BKQSubImageDescriptor second;
    BKQMapXPM2Image::DefineSubImage(second, grey, 1, 2, 1);

    for (int pass = 0; pass < 2; ++pass) // the second pass uses the cached strip
    {
        const QCursor cursor = BKQMapXPM2Image::GetCursor(second);
        EXPECT_EQ(cursor.hotSpot(), QPoint(2, 1));
        const QImage picture = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(picture.size(), QSize(3, 2));
        // Sub-image 1 starts at x = 4: "bnb" over ".bb".
        EXPECT_EQ(picture.pixel(0, 0), qRgba(0, 0, 255, 255));
        EXPECT_EQ(qAlpha(picture.pixel(1, 0)), 0);
        EXPECT_EQ(qAlpha(picture.pixel(0, 1)), 0);
        EXPECT_EQ(picture.pixel(2, 1), qRgba(0, 0, 255, 255));
    }

    BKQSubImageDescriptor first;
    BKQMapXPM2Image::DefineSubImage(first, opaque, 0, 0, 0);
    const QImage picture =
        BKQMapXPM2Image::GetCursor(first).pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(picture.size(), QSize(3, 2));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(picture.pixel(x, y), qRgba(255, 0, 0, 255)) << x << "," << y;
}

TEST(BKQWaitCursorTest, ShowsTheBusyCursorForItsScope)
{
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        BKQWaitCursor wait;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
