// The real view exported through the Qt glue: the exporter lends the view an off-screen
// context of the asked size and the view draws into it; the file's writer follows the given
// format over the extension. The exported picture of a lossless format equals the view's own
// picture at that size.
#include "ViewGLFixture.h"

#include "BKOQImageExport.h"
#include "BKOQRGBImage.h"

#include <QImage>
#include <QString>

namespace
{
using kavtest::RGB;

constexpr int kWidth = 160;
constexpr int kHeight = 120;

class ViewExportGL : public viewtest::ViewGL
{
protected:
    // The plate at the export size, and the view's own picture of it.
    std::vector<RGB> ShowPlate()
    {
        OpenView(kWidth, kHeight);
        BKFrameSet* plate = MakePlate(10, 5);
        EXPECT_NE(plate, nullptr);
        if (!plate)
            return {};
        m_view->GetBackground()->SetColor(BKRGBColor(30, 60, 90));
        m_view->AddFrameSet(plate);
        m_view->ResetView(false);
        std::vector<RGB> own = DrawAndRead();
        // The exporter brings its own context; the view's goes back unused meanwhile.
        m_view->DetachRenderContext();
        return own;
    }
    static std::string Path(const std::string& name) { return kavtest::SandboxDir() + "/" + name; }
};

TEST_F(ViewExportGL, FormatsAndTheirWriters)
{
    const std::vector<RGB> own = ShowPlate();
    ASSERT_FALSE(own.empty());
    struct Case
    {
        const char* file;
        const char* format;
        const char* written;
        std::string magic;
        int exactFormat; // read back exactly with this library format; 0 within a tolerance
    };
    const Case cases[] = {
        {"shot", "jpg", "shot.jpg", "\xFF\xD8\xFF", 0},
        {"shot.png", "", "shot.png", "\x89PNG", 906},
        {"shot.bmp", "", "shot.bmp", "BM", BK_IMAGE_FORMAT_BMP},
        {"shot.ppm", "", "shot.ppm", "P6", 907},
        {"shot.rgb", "", "shot.rgb", std::string("\x01\xDA", 2), BK_IMAGE_FORMAT_SGI},
        {"a.png", "bmp", "a.png", "BM", BK_IMAGE_FORMAT_BMP},
        {"b.jpg", "png", "b.jpg", "\x89PNG", 906},
    };
    for (bool pbuffer : {true, false})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.file << " / " << c.format << " " << pbuffer);
            const std::string dir = pbuffer ? "pb-" : "dib-";
            const BKIntPair size(kWidth, kHeight);
            BKString error;
            ASSERT_TRUE(BKQRenderViewToFile(BKString(Path(dir + c.file).c_str()),
                                            BKString(c.format), *m_view, &size, &error, pbuffer))
                << kavtest::U8(error);
            const std::string written = Path(dir + c.written);
            EXPECT_EQ(kavtest::ReadFileBytes(written).substr(0, c.magic.size()), c.magic);
            if (c.exactFormat == 0)
            {
                const QImage picture(QString::fromStdString(written));
                ASSERT_EQ(picture.width(), kWidth);
                // Rows top-down in Qt; the centre of the plate and a background corner.
                for (const auto& [x, y] : {std::pair{kWidth / 2, kHeight / 2}, {2, 2}})
                {
                    const RGB e = own[static_cast<size_t>(kHeight - 1 - y) * kWidth + x];
                    const QRgb p = picture.pixel(x, y);
                    EXPECT_NEAR(qRed(p), e.r, 16);
                    EXPECT_NEAR(qGreen(p), e.g, 16);
                    EXPECT_NEAR(qBlue(p), e.b, 16);
                }
                continue;
            }
            BKQRGBImage image;
            ASSERT_TRUE(image.Load(BKString(written.c_str()), c.exactFormat, nullptr));
            ASSERT_EQ(image.GetSize(), size);
            int differing = 0;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    differing += !(viewtest::ToRGB(image.GetPixel(x, y)) ==
                                   own[static_cast<size_t>(y) * kWidth + x]);
            EXPECT_EQ(differing, 0);
        }
    EXPECT_EQ(m_view->GetViewportSize(), BKIntPair(kWidth, kHeight));
}
} // namespace
