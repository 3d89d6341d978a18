// The bitmap in memory and its BMP files: files built byte by byte here (independent of
// the writer) are read or refused, saved files decode identically with bmptopnm, and the
// depth conversions and palettes give the colours they must.
#include "BKOImage.h"
#include "BKOImageDIB.h"
#include "BKOImageImpExp.h"
#include "BKOString.h"
#include "ImageDecodeSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace
{
// Tests reuse file names here and overwrite them, so a file holds what the latest case wrote.
std::string Work(const std::string& name)
{
    return kavtest::SandboxDir() + "/work/" + name;
}

BKString Name(const std::string& path)
{
    return BKString(path.c_str());
}

// Writes the low byte first, as BMP files need, whatever the byte order of the machine: 0x1234 in
// two bytes becomes 34 12. At most 4 bytes may be asked for, since a larger shift of a 32-bit
// value is undefined.
void Put(std::string& out, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>(v >> (8 * i)));
}

// The inverse of Put for four bytes. The at() call throws when the file is too short, so a
// truncated file cannot lead to a read past its end.
uint32_t U32(const std::string& bytes, size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<uint8_t>(bytes.at(at + i));
    return v;
}

// Rounds a row up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, so 3 words and 12 bytes.
// It is worked out here and not taken from BKDIBRowStride, so that the library is not checked
// against itself.
int Stride(int width, int bits)
{
    return (width * bits + 31) / 32 * 4;
}

// A BMP file described field by field; every default gives a valid file.
struct BmpSpec
{
    int width = 3;
    int height = 2;
    int bits = 24;
    uint32_t compression = 0;
    uint16_t planes = 1;
    // Just the number written into the field; BuildBmp writes 40 bytes of header whatever it says.
    uint32_t headerSize = 40;
    // Written as given and not derived from the table, so a case can make the two disagree.
    uint32_t colorsUsed = 0;
    // Entries as written (B, G, R, 0 little-endian).
    std::vector<uint32_t> table;
    // Raw rows; by default stride x height bytes of a pattern.
    std::optional<std::string> pixels;
    // Added to the true file length in the size field. It is signed so that the field can also
    // come out too small.
    int64_t sizeFieldDelta = 0;
    // When unset, the offset points right behind the table, at 54 + 4 x entries.
    std::optional<uint32_t> offset;
    uint16_t reserved1 = 0;
    std::string type = "BM";
};

// The factor 37 is odd, so 256 bytes in a row all differ and rows read from a wrong place show up.
// The first bytes are 11, 48 and 85, and padding bytes are filled as well.
std::string PatternRows(int width, int height, int bits)
{
    std::string rows(size_t(Stride(width, bits)) * height, '\0');
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = static_cast<char>(i * 37 + 11);
    return rows;
}

// The part after the 14-byte file header is built first, because the header holds the total
// length. Nothing is validated, so a spec can describe a broken file.
std::string BuildBmp(const BmpSpec& s)
{
    const std::string pixels = s.pixels ? *s.pixels : PatternRows(s.width, s.height, s.bits);
    const uint32_t offset = s.offset ? *s.offset : uint32_t(54 + 4 * s.table.size());
    std::string body;
    Put(body, s.headerSize, 4);
    Put(body, static_cast<uint32_t>(s.width), 4);
    Put(body, static_cast<uint32_t>(s.height), 4);
    Put(body, s.planes, 2);
    Put(body, static_cast<uint32_t>(s.bits), 2);
    Put(body, s.compression, 4);
    // The image size field stays 0, which the format allows for uncompressed rows, so a loader has
    // to work the size out itself.
    Put(body, 0, 4);
    Put(body, 0, 4);
    Put(body, 0, 4);
    Put(body, s.colorsUsed, 4);
    Put(body, 0, 4);
    for (uint32_t e : s.table)
        Put(body, e, 4);
    // Fills the gap when the offset lies beyond the table: offset 70 without a table needs 70 - 14
    // - 40 = 16 bytes. The limit of 4096 keeps the case with an offset near 2 GB from building a
    // file of that size.
    if (14 + body.size() < offset && offset <= 4096)
        body.append(offset - 14 - body.size(), '\x55');
    body += pixels;
    std::string file = s.type;
    Put(file, static_cast<uint32_t>(14 + body.size() + s.sizeFieldDelta), 4);
    Put(file, s.reserved1, 2);
    Put(file, 0, 2);
    Put(file, offset, 4);
    return file + body;
}

// Spreads n greys from 0 to 255 by whole-number division: n = 3 gives 0, 127, 255. The max()
// avoids a division by zero for n = 1.
std::vector<uint32_t> GreyTable(int n)
{
    std::vector<uint32_t> t;
    for (int i = 0; i < n; ++i)
    {
        const uint32_t v = static_cast<uint32_t>(i * 255 / std::max(1, n - 1));
        t.push_back(v | (v << 8) | (v << 16));
    }
    return t;
}

// Goes through a real file, since Load takes a name. The result is that of Load; a failed write is
// reported separately.
bool LoadBytes(BKDIBSection& dib, const std::string& bytes, const std::string& name = "t.bmp")
{
    const std::string path = Work(name);
    EXPECT_TRUE(kavtest::WriteFileBytes(path, bytes));
    return dib.Load(Name(path));
}

BKError ErrorOf(BKDIBSection& dib)
{
    BKError record;
    dib.GetErrorBase().GetError(record);
    return record;
}

// The state a failed load or creation must leave behind: no pixels, no palette and no leftover
// header values.
bool IsEmpty(const BKDIBSection& dib)
{
    const BKBitmapInfoHeader& h = dib.GetHeader();
    return !dib.GetBits() && !dib.GetPalette() && h.biWidth == 0 && h.biBitCount == 0 &&
           dib.GetNumColors() == 0;
}

// An 8-bit section with a palette of distinct colours and indices that use all of it.
void Make8Bit(BKDIBSection& dib, int width, int height, BKBitmapInfo& info)
{
    // Zero also means uncompressed, image size to be worked out, and a full table of 256 colours.
    // The caller keeps info to compare colours with later.
    std::memset(&info, 0, sizeof(info));
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biBitCount = 8;
    // The members are blue, green, red and reserved, in that order. The factors 7 and 13 are odd,
    // so each channel takes 256 different values and a mixed-up index cannot go unnoticed.
    for (int i = 0; i < 256; ++i)
        info.bmiColors[i] = {static_cast<uint8_t>(i * 7), static_cast<uint8_t>(255 - i),
                             static_cast<uint8_t>(i * 13 + 5), 0};
    std::vector<uint8_t> bits(size_t(Stride(width, 8)) * height);
    for (size_t i = 0; i < bits.size(); ++i)
        bits[i] = static_cast<uint8_t>(i * 31 + 3);
    // A failure here returns from this helper alone; the calling test goes on with whatever the
    // section then holds.
    ASSERT_TRUE(dib.CreateFromBitmapInfo(info, bits.data()));
}

TEST(DIBSectionGeometry, StrideAndColourCounts)
{
    // Rows are rounded up to 4 bytes: 33 pixels of 1 bit need two words, so 8 bytes, and 9 pixels
    // of 4 bits are 36 bits and also take 8.
    const struct
    {
        int width, bits;
        int64_t stride;
    } strides[] = {{1, 1, 4},  {33, 1, 8}, {9, 4, 8},   {3, 8, 4},   {5, 8, 8},
                   {3, 16, 8}, {1, 24, 4}, {3, 24, 12}, {4, 24, 12}, {3, 32, 12}};
    for (const auto& c : strides)
        EXPECT_EQ(BKDIBRowStride(c.width, c.bits), c.stride) << c.width << "x" << c.bits;
    // A negative width and an unsupported bit count both give -1, which callers have to test
    // before using the value as a size.
    EXPECT_EQ(BKDIBRowStride(-1, 24), -1);
    EXPECT_EQ(BKDIBRowStride(3, 7), -1);
    // 2^31 pixels of 32 bits: computed without overflow.
    EXPECT_EQ(BKDIBRowStride(int64_t(1) << 31, 32), int64_t(1) << 33);

    BKBitmapInfoHeader h{};
    const struct
    {
        int bits;
        // Up to 8 bits, 0 used colours means the full table, so 4 bits give 16. With compression 3
        // the three colour masks count as entries. A 24-bit file may carry a table too, and its 9
        // entries have to be counted to find the pixels.
        uint32_t compression, used, expected;
    } counts[] = {{1, 0, 0, 2},  {4, 0, 0, 16}, {8, 0, 0, 256}, {8, 0, 5, 5},  {16, 0, 0, 0},
                  {16, 3, 0, 3}, {32, 3, 0, 3}, {24, 0, 0, 0},  {24, 0, 9, 9}, {32, 0, 0, 0}};
    for (const auto& c : counts)
    {
        h.biBitCount = static_cast<uint16_t>(c.bits);
        h.biCompression = c.compression;
        h.biClrUsed = c.used;
        EXPECT_EQ(BKBitmapInfoColorCount(h), c.expected) << c.bits << "/" << c.compression;
    }
}

TEST(DIBSectionSave, TwentyFourBitLayout)
{
    BKDIBSection dib;
    ASSERT_TRUE(dib.CreateRGB24(BKIntPair(3, 2)));
    EXPECT_EQ(dib.GetStride(), 12);
    EXPECT_EQ(dib.GetHeader().biSizeImage, 24u);
    EXPECT_EQ(dib.GetNumColors(), 0);
    // No byte is zero and no two are equal, padding included, so the comparison with the file
    // below also covers bytes 9 to 11 of each row.
    for (int i = 0; i < 24; ++i)
        dib.GetBits()[i] = static_cast<uint8_t>(i + 1);
    const std::string path = Work("rgb.bmp");
    ASSERT_TRUE(dib.Save(Name(path)));
    const std::string file = kavtest::ReadFileBytes(path);
    // 14 bytes of file header, 40 of bitmap header and 2 rows of 12 bytes.
    ASSERT_EQ(file.size(), 78u);
    EXPECT_EQ(file.substr(0, 2), "BM");
    EXPECT_EQ(U32(file, 2), 78u);
    EXPECT_EQ(U32(file, 6), 0u);
    EXPECT_EQ(U32(file, 10), 54u);
    EXPECT_EQ(U32(file, 14), 40u);
    EXPECT_EQ(U32(file, 18), 3u);
    EXPECT_EQ(U32(file, 22), 2u);
    // Two 16-bit fields read as one number: planes in the low half, bit count in the high half.
    EXPECT_EQ(U32(file, 26), 1u | (24u << 16));
    EXPECT_EQ(U32(file, 34), 24u);
    EXPECT_EQ(file.substr(54), std::string(reinterpret_cast<const char*>(dib.GetBits()), 24));
    EXPECT_TRUE(BKIsBMPFile(Name(path)));
}

// An empty section and a file that cannot be created are told apart by their error codes.
TEST(DIBSectionSave, FailuresAreRecorded)
{
    BKDIBSection empty;
    EXPECT_FALSE(empty.Save(Name(Work("empty.bmp"))));
    EXPECT_EQ(ErrorOf(empty).GetCode(), 1006);

    BKDIBSection dib;
    ASSERT_TRUE(dib.CreateRGB24(BKIntPair(2, 2)));
    EXPECT_FALSE(dib.Save(Name(Work("no/such/folder/x.bmp"))));
    EXPECT_EQ(ErrorOf(dib).GetCode(), 1102);
}

TEST(DIBSectionSave, FullPaletteRoundTripKeepsOffset1078)
{
    BKDIBSection dib;
    BKBitmapInfo info;
    Make8Bit(dib, 5, 3, info);
    EXPECT_EQ(dib.GetNumColors(), 256);
    const std::string path = Work("p8.bmp");
    ASSERT_TRUE(dib.Save(Name(path)));
    const std::string file = kavtest::ReadFileBytes(path);
    // 14 + 40 + 256 x 4 = 1078, so the whole table is written although the colours-used field is
    // 0.
    EXPECT_EQ(U32(file, 10), 1078u);
    EXPECT_EQ(file.size(), 1078u + 8 * 3);

    BKDIBSection back;
    ASSERT_TRUE(back.Load(Name(path)));
    EXPECT_EQ(back.GetNumColors(), 256);
    EXPECT_EQ(back.GetHeader().biBitCount, 8);
    EXPECT_EQ(std::memcmp(back.GetBitmapInfo().bmiColors, info.bmiColors, 1024), 0);
    // 3 rows of 8 bytes: the 3 padding bytes of each row have to survive the round trip as well.
    EXPECT_EQ(std::memcmp(back.GetBits(), dib.GetBits(), 24), 0);
    // Saved again, only the colours-used field differs: loading stores the count read.
    ASSERT_TRUE(back.Save(Name(Work("p8b.bmp"))));
    std::string again = kavtest::ReadFileBytes(Work("p8b.bmp"));
    ASSERT_EQ(again.size(), file.size());
    EXPECT_EQ(U32(again, 46), 256u);
    EXPECT_EQ(U32(file, 46), 0u);
    // Offset 46 is the colours-used field. With it put back, the two files must agree in every
    // other byte.
    again.replace(46, 4, file, 46, 4);
    EXPECT_EQ(again, file);
}

// Every depth the sections save, at sizes whose rows need padding, against netpbm.
TEST(DIBSectionSave, DecodesPixelIdenticalWithBmptopnm)
{
    IMGTEST_REQUIRE_TOOL("bmptopnm");
    // Each width leaves padding at every depth tested: 17 pixels of 24 bits are 51 bytes in a row
    // of 52.
    const struct
    {
        int width, height;
    } sizes[] = {{1, 1}, {3, 5}, {17, 9}, {2, 3}, {5, 1}};
    for (int bits : {1, 4, 8, 24})
    {
        for (const auto& s : sizes)
        {
            SCOPED_TRACE(std::to_string(bits) + " bits " + std::to_string(s.width) + "x" +
                         std::to_string(s.height));
            BKBitmapInfo info;
            std::memset(&info, 0, sizeof(info));
            info.bmiHeader.biWidth = s.width;
            info.bmiHeader.biHeight = s.height;
            info.bmiHeader.biBitCount = static_cast<uint16_t>(bits);
            // A 24-bit bitmap has no table, so the colour loop below does not run for it.
            const int entries = bits <= 8 ? 1 << bits : 0;
            for (int i = 0; i < entries; ++i)
                info.bmiColors[i] = {static_cast<uint8_t>(i * 53 + 7),
                                     static_cast<uint8_t>(i * 101 + 1),
                                     static_cast<uint8_t>(255 - i), 0};
            // The picture has three bytes for each pixel, more than the rows need, so the first
            // stride x height bytes serve as raw rows. Their padding is noise too, and must not
            // reach the decoded picture.
            const std::vector<uint8_t> noise =
                imgtest::MakePicture(Stride(s.width, bits), s.height, bits);
            std::vector<uint8_t> rows(noise.begin(),
                                      noise.begin() + size_t(Stride(s.width, bits)) * s.height);
            BKDIBSection dib;
            ASSERT_TRUE(dib.CreateFromBitmapInfo(info, rows.data()));

            // Expected top-down RGB from the rows, read here bit by bit.
            imgtest::Pixmap expected;
            expected.width = s.width;
            expected.height = s.height;
            // The rows are stored from the bottom up, so the last one is the top of the picture.
            for (int y = s.height - 1; y >= 0; --y)
            {
                const uint8_t* row = rows.data() + size_t(y) * Stride(s.width, bits);
                for (int x = 0; x < s.width; ++x)
                {
                    if (bits == 24)
                    {
                        expected.rgb.insert(expected.rgb.end(),
                                            {row[3 * x + 2], row[3 * x + 1], row[3 * x]});
                        continue;
                    }
                    const int bit = x * bits;
                    // The leftmost pixel sits in the highest bits of a byte. With 4 bits and x =
                    // 1, bit is 4, the shift is 8 - 4 - 4 = 0 and the mask 15, which picks the low
                    // half of byte 0.
                    const int index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1 << bits) - 1);
                    const BKRGBQuad& q = info.bmiColors[index];
                    expected.rgb.insert(expected.rgb.end(), {q.rgbRed, q.rgbGreen, q.rgbBlue});
                }
            }
            const std::string path = Work("n.bmp");
            ASSERT_TRUE(dib.Save(Name(path)));
            imgtest::Pixmap decoded;
            // bmptopnm may write a bitmap or greymap format for simple palettes; ppmtoppm turns
            // either into the colour format, so every depth yields RGB.
            ASSERT_TRUE(imgtest::Decode("bmptopnm '" + path + "' | ppmtoppm", decoded));
            EXPECT_EQ(decoded.width, s.width);
            EXPECT_EQ(decoded.height, s.height);
            EXPECT_EQ(decoded.rgb, expected.rgb);
        }
    }
}

// What the library's BMP writer produced reads back unchanged, through the bitmap and
// through the image loader.
TEST(DIBSectionLoad, ReadsWhatTheWriterWrote)
{
    const struct
    {
        int width, height;
    } sizes[] = {{1, 1}, {3, 5}, {17, 9}, {2, 3}, {5, 1}};
    for (const auto& s : sizes)
    {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        const std::vector<uint8_t> picture = imgtest::MakePicture(s.width, s.height);
        const std::string path = Work("w.bmp");
        ASSERT_TRUE(
            BKImageSaveRGBDataToBMP(picture.data(), BKIntPair(s.width, s.height), Name(path)));
        EXPECT_TRUE(BKIsBMPFile(Name(path)));
        BKDIBSection dib;
        ASSERT_TRUE(dib.Load(Name(path)));
        EXPECT_EQ(dib.GetHeader().biSizeImage, uint32_t(Stride(s.width, 24) * s.height));
        BKRGBImage image;
        ASSERT_TRUE(image.Set(&dib));
        ASSERT_EQ(image.GetSize(), BKIntPair(s.width, s.height));
        // The data compare directly, without turning the rows over, so the writer's input and the
        // image share one row order.
        EXPECT_EQ(std::memcmp(image.GetData(), picture.data(), picture.size()), 0);

        BKRGBImage loaded;
        // Starts at a value that is not the expected one, so that an output left unset would show.
        int format = -1;
        ASSERT_TRUE(loaded.Load(Name(path), 0, &format));
        EXPECT_EQ(format, 4);
        EXPECT_TRUE(loaded.IsEqual(image));
    }
}

// Files of another writer: netpbm's at every depth it offers.
TEST(DIBSectionLoad, ReadsNetpbmFiles)
{
    IMGTEST_REQUIRE_TOOL("ppmtobmp");
    const struct
    {
        int bits, colours, width, height;
    } cases[] = {{1, 2, 9, 3}, {4, 16, 5, 4}, {8, 200, 17, 9}, {24, 0, 17, 9}, {24, 0, 1, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.bits) + " bits");
        // Top-down pixels drawn from a palette of the given size (any colour when 0).
        const std::vector<uint8_t> noise = imgtest::MakePicture(c.width, c.height, c.bits);
        // A colour count of 0 stands for direct colour, and the max() keeps the picture size valid
        // although that palette goes unused.
        std::vector<uint8_t> palette = imgtest::MakePicture(std::max(c.colours, 1), 1, 99);
        if (c.colours == 2)
            palette = {0, 0, 0, 255, 255, 255};
        std::vector<uint8_t> topDown;
        // Steps one pixel at a time. With a palette, the first byte of the noise pixel picks the
        // colour, so the picture cannot have more colours than the depth can index.
        for (size_t i = 0; i < noise.size(); i += 3)
        {
            if (!c.colours)
            {
                topDown.insert(topDown.end(), noise.begin() + i, noise.begin() + i + 3);
                continue;
            }
            const size_t k = noise[i] % c.colours;
            topDown.insert(topDown.end(), palette.begin() + 3 * k, palette.begin() + 3 * k + 3);
        }
        std::string ppm =
            "P6\n" + std::to_string(c.width) + " " + std::to_string(c.height) + "\n255\n";
        ppm.append(topDown.begin(), topDown.end());
        ASSERT_TRUE(kavtest::WriteFileBytes(Work("in.ppm"), ppm));
        const std::string bmp = Work("netpbm.bmp");
        ASSERT_EQ(std::system(("ppmtobmp -windows -bpp " + std::to_string(c.bits) + " '" +
                               Work("in.ppm") + "' > '" + bmp + "' 2>/dev/null")
                                  .c_str()),
                  0);
        BKRGBImage image;
        int format = 0;
        ASSERT_TRUE(image.Load(Name(bmp), 0, &format));
        EXPECT_EQ(format, 4);
        ASSERT_EQ(image.GetSize(), BKIntPair(c.width, c.height));
        for (int row = 0; row < c.height; ++row)
            for (int x = 0; x < c.width; ++x)
            {
                const uint8_t* p = &topDown[(size_t(row) * c.width + x) * 3];
                // The PPM lists the top row first while image row 0 is the bottom one, so with
                // height 4 PPM row 0 is compared with image row 3.
                ASSERT_EQ(image.GetPixel(x, c.height - 1 - row), BKRGBColor(p[0], p[1], p[2]))
                    << x << "," << row;
            }
    }
}

TEST(DIBSectionLoad, AcceptsEveryDepthAndTableLayout)
{
    struct Case
    {
        const char* name;
        BmpSpec spec;
        int colors;
    };
    std::vector<Case> cases;
    {
        BmpSpec s;
        s.bits = 1;
        s.width = 9;
        s.table = GreyTable(2);
        cases.push_back({"1 bit", s, 2});
    }
    {
        BmpSpec s;
        s.bits = 4;
        s.table = GreyTable(16);
        cases.push_back({"4 bits", s, 16});
    }
    {
        BmpSpec s;
        s.bits = 8;
        s.colorsUsed = 3;
        // The pattern holds indices beyond the table, the first byte being 11 with three colours.
        // Such pixels are still loaded unchanged.
        s.table = GreyTable(3);
        cases.push_back({"8 bits, 3 colours used", s, 3});
    }
    {
        BmpSpec s;
        s.bits = 8;
        s.colorsUsed = 300;
        // All 300 entries are in the file, so the pixels start at 54 + 1200 = 1254. The loader has
        // to pass over the 44 it does not keep, or it would read them as pixels.
        s.table = GreyTable(300);
        cases.push_back({"colours used above 256: the first 256 are kept", s, 256});
    }
    {
        BmpSpec s;
        s.bits = 16;
        cases.push_back({"16 bits", s, 0});
    }
    {
        BmpSpec s;
        s.bits = 32;
        cases.push_back({"32 bits", s, 0});
    }
    {
        BmpSpec s;
        s.offset = 0;
        cases.push_back({"offset 0: pixels follow the table", s, 0});
    }
    {
        BmpSpec s;
        s.offset = 70;
        cases.push_back({"a gap before the pixels", s, 0});
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BKDIBSection dib;
        ASSERT_TRUE(LoadBytes(dib, BuildBmp(c.spec)));
        EXPECT_EQ(dib.GetNumColors(), c.colors);
        // The header reports the number of entries kept and not the field in the file: 300 becomes
        // 256, and 0 becomes 16 at 4 bits.
        EXPECT_EQ(dib.GetHeader().biClrUsed, uint32_t(c.colors));
        EXPECT_EQ(dib.GetHeader().biBitCount, c.spec.bits);
        const std::string rows = PatternRows(c.spec.width, c.spec.height, c.spec.bits);
        // The file says 0 for the image size, so this value was worked out by the loader.
        ASSERT_EQ(dib.GetHeader().biSizeImage, rows.size());
        EXPECT_EQ(std::memcmp(dib.GetBits(), rows.data(), rows.size()), 0);
        for (int i = 0; i < c.colors; ++i)
        {
            const BKRGBQuad& q = dib.GetBitmapInfo().bmiColors[i];
            const uint32_t entry = q.rgbBlue | (q.rgbGreen << 8) | (q.rgbRed << 16);
            ASSERT_EQ(entry, c.spec.table[i]) << i;
        }
        // A palette exists after loading even at 16, 24 and 32 bits, where the files have no
        // colour table.
        ASSERT_TRUE(dib.GetPalette());
    }
}

TEST(DIBSectionLoad, RefusesMalformedFiles)
{
    struct Case
    {
        const char* name;
        BmpSpec spec;
        // 1109 goes with a header that is wrong or of an unsupported kind, 1105 with data that end
        // too early or point past the end.
        int code;
        // Number of bytes to keep. 0 leaves the file whole and 0xffff stands for an empty file.
        size_t cut = 0;
    };
    // Applies the change to a fresh valid spec, so that a case states just what is wrong with its
    // file.
    auto spec = [](auto change)
    {
        BmpSpec s;
        change(s);
        return s;
    };
    const std::vector<Case> cases = {
        {"type", spec([](BmpSpec& s) { s.type = "BA"; }), 1109},
        {"reserved field", spec([](BmpSpec& s) { s.reserved1 = 1; }), 1109},
        {"size field one byte more", spec([](BmpSpec& s) { s.sizeFieldDelta = 1; }), 1109},
        {"size field one byte less", spec([](BmpSpec& s) { s.sizeFieldDelta = -1; }), 1109},
        {"header of 108 bytes", spec([](BmpSpec& s) { s.headerSize = 108; }), 1109},
        {"two planes", spec([](BmpSpec& s) { s.planes = 2; }), 1109},
        {"run-length",
         spec(
             [](BmpSpec& s)
             {
                 s.bits = 8;
                 s.compression = 1;
                 s.table = GreyTable(256);
             }),
         1109},
        {"bit fields",
         spec(
             [](BmpSpec& s)
             {
                 s.bits = 16;
                 s.compression = 3;
                 s.table = {0xf800, 0x07e0, 0x001f};
             }),
         1109},
        {"bit count 0", spec([](BmpSpec& s) { s.bits = 0; }), 1109},
        {"bit count 7", spec([](BmpSpec& s) { s.bits = 7; }), 1109},
        {"bit count 64", spec([](BmpSpec& s) { s.bits = 64; }), 1109},
        {"width 0", spec([](BmpSpec& s) { s.width = 0; }), 1109},
        {"negative width",
         spec(
             [](BmpSpec& s)
             {
                 s.width = -3;
                 // Rows are given explicitly because the default pattern takes its size from the
                 // width and height, which are not usable sizes here.
                 s.pixels = PatternRows(3, 2, 24);
             }),
         1109},
        {"top-down (negative height)",
         spec(
             [](BmpSpec& s)
             {
                 s.height = -2;
                 s.pixels = PatternRows(3, 2, 24);
             }),
         1109},
        {"rows beyond the size limit",
         spec(
             [](BmpSpec& s)
             {
                 s.width = 100000;
                 s.height = 100000;
                 // These dimensions describe 30 GB of rows, far too much to build. The file is
                 // also too short, so the code 1109 shows that the size limit is tested before the
                 // length.
                 s.pixels = "";
             }),
         1109},
        {"rows longer than the file",
         spec(
             [](BmpSpec& s)
             {
                 s.width = 1000;
                 s.height = 1000;
                 // The header asks for 3,000,000 bytes and the file has 24. The dimensions are
                 // within the limit, so here the length decides.
                 s.pixels = PatternRows(3, 2, 24);
             }),
         1105},
        {"one pixel byte missing",
         spec([](BmpSpec& s) { s.pixels = PatternRows(3, 2, 24).substr(1); }), 1105},
        {"pixel offset past the end", spec([](BmpSpec& s) { s.offset = 0x7fffff00; }), 1105},
        {"pixel offset inside the header", spec([](BmpSpec& s) { s.offset = 20; }), 1109},
        {"pixel offset inside the colour table",
         spec(
             [](BmpSpec& s)
             {
                 s.bits = 8;
                 s.table = GreyTable(256);
                 // The full table ends at 1078, so offset 100 would take colours for pixels.
                 s.offset = 100;
             }),
         1109},
        {"colour table larger than the file",
         spec(
             [](BmpSpec& s)
             {
                 s.bits = 8;
                 // Four bytes for each entry make exactly 2^32, which wraps to 0 in 32 bits. A
                 // size computed that way would seem to fit into any file.
                 s.colorsUsed = 0x40000000;
             }),
         1105},
        {"colour table cut short",
         spec(
             [](BmpSpec& s)
             {
                 s.bits = 8;
                 s.table = GreyTable(10);
                 s.pixels = "";
                 // The offset also lies inside the table, but the expected code is the one for
                 // missing data, so the table's length has to be tested before the offset.
                 s.offset = 54;
             }),
         1105},
        {"bitmap header cut short",
         spec(
             [](BmpSpec& s)
             {
                 s.pixels = "";
                 s.offset = 54;
             }),
         1105, 30},
        {"file header cut short", BmpSpec(), 1105, 10},
        {"empty file", BmpSpec(), 1105, 0xffff},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string bytes = BuildBmp(c.spec);
        if (c.cut == 0xffff)
            bytes.clear();
        else if (c.cut)
        {
            // Keeps the beginning of the file: 30 bytes are the file header and 16 bytes of the
            // bitmap header, and 10 end within the file header.
            bytes.resize(c.cut);
            // The size field follows the cut, so only the cut itself is wrong.
            if (bytes.size() >= 6)
            {
                const uint32_t n = static_cast<uint32_t>(bytes.size());
                std::memcpy(&bytes[2], &n, 4);
            }
        }
        BKDIBSection dib;
        // The section holds a picture before the load, so the check for emptiness shows that a
        // failed load drops the old content too.
        ASSERT_TRUE(dib.CreateRGB24(BKIntPair(4, 4)));
        EXPECT_FALSE(LoadBytes(dib, bytes));
        const BKError error = ErrorOf(dib);
        EXPECT_EQ(error.GetCode(), c.code);
        EXPECT_FALSE(error.GetMessage().IsEmpty());
        EXPECT_EQ(kavtest::U8(error.GetFunction()), "BKDIBSection::Load()");
        EXPECT_TRUE(IsEmpty(dib));
    }

    BKDIBSection dib;
    EXPECT_FALSE(dib.Load(Name(Work("missing.bmp"))));
    // A file that cannot be opened has a code of its own, apart from those for bad or short
    // contents.
    EXPECT_EQ(ErrorOf(dib).GetCode(), 1104);
}

TEST(DIBSectionLoad, DetectionNeedsTypeReservedAndExactSize)
{
    // Detection wants the exact length as well as the two letters, so a file that merely starts
    // with "BM" is not taken for a bitmap. 13 bytes are one short of the file header.
    const struct
    {
        const char* name;
        std::string bytes;
        bool bmp;
    } cases[] = {
        {"valid", BuildBmp(BmpSpec()), true},
        {"size one off",
         BuildBmp(
             []
             {
                 BmpSpec s;
                 s.sizeFieldDelta = 1;
                 return s;
             }()),
         false},
        {"reserved set",
         BuildBmp(
             []
             {
                 BmpSpec s;
                 s.reserved1 = 2;
                 return s;
             }()),
         false},
        {"type",
         BuildBmp(
             []
             {
                 BmpSpec s;
                 s.type = "MB";
                 return s;
             }()),
         false},
        {"13 bytes", BuildBmp(BmpSpec()).substr(0, 13), false},
    };
    for (const auto& c : cases)
    {
        const std::string path = Work("d.bmp");
        ASSERT_TRUE(kavtest::WriteFileBytes(path, c.bytes));
        EXPECT_EQ(BKIsBMPFile(Name(path)), c.bmp) << c.name;
    }
    EXPECT_FALSE(BKIsBMPFile(Name(Work("missing.bmp"))));
}

TEST(DIBSectionCreate, FromBitmapInfoValidatesAndNormalises)
{
    BKBitmapInfo info;
    std::memset(&info, 0, sizeof(info));
    info.bmiHeader.biWidth = 3;
    info.bmiHeader.biHeight = 2;
    info.bmiHeader.biBitCount = 24;
    // Image size 0 copies stride x height; a larger one is cut to it.
    const std::vector<uint8_t> bits(100, 0xab);
    for (uint32_t given : {0u, 1000u})
    {
        info.bmiHeader.biSizeImage = given;
        BKDIBSection dib;
        ASSERT_TRUE(dib.CreateFromBitmapInfo(info, bits.data()));
        EXPECT_EQ(dib.GetHeader().biSizeImage, 24u);
        EXPECT_EQ(dib.GetHeader().biSize, 40u);
        EXPECT_EQ(dib.GetBits()[23], 0xab);
    }
    // A smaller one copies only that much; the rest is zero.
    info.bmiHeader.biSizeImage = 12;
    BKDIBSection part;
    // 12 bytes are exactly the first of the two rows, so byte 12 begins the row that was not
    // supplied.
    ASSERT_TRUE(part.CreateFromBitmapInfo(info, bits.data()));
    EXPECT_EQ(part.GetBits()[11], 0xab);
    EXPECT_EQ(part.GetBits()[12], 0);
    EXPECT_EQ(part.GetHeader().biSizeImage, 24u);

    // Refused headers leave the section empty.
    const struct
    {
        const char* name;
        int width, height, bits;
        uint32_t compression;
    } refused[] = {{"width 0", 0, 2, 24, 0},          {"negative height", 3, -2, 24, 0},
                   {"bit count 7", 3, 2, 7, 0},       {"run-length", 3, 2, 8, 1},
                   {"bit fields at 24", 3, 2, 24, 3}, {"too large", 70000, 70000, 32, 0}};
    for (const auto& c : refused)
    {
        BKDIBSection dib;
        // Filled first, so that a refusal is seen to clear the section.
        ASSERT_TRUE(dib.CreateRGB24(BKIntPair(2, 2)));
        info.bmiHeader.biWidth = c.width;
        info.bmiHeader.biHeight = c.height;
        info.bmiHeader.biBitCount = static_cast<uint16_t>(c.bits);
        info.bmiHeader.biCompression = c.compression;
        // Still 12 from the check above; it is reset so that each header is refused for its own
        // entry in the table and not for a leftover size.
        info.bmiHeader.biSizeImage = 0;
        EXPECT_FALSE(dib.CreateFromBitmapInfo(info, bits.data())) << c.name;
        EXPECT_TRUE(IsEmpty(dib)) << c.name;
    }

    // Its own header and pixels as the source.
    BKDIBSection self;
    ASSERT_TRUE(self.CreateRGB24(BKIntPair(2, 1)));
    self.GetBits()[0] = 9;
    // Both arguments point into the section's own storage, so the call has to take what it needs
    // before it frees or clears anything.
    ASSERT_TRUE(self.CreateFromBitmapInfo(self.GetBitmapInfo(), self.GetBits()));
    EXPECT_EQ(self.GetBits()[0], 9);
}

TEST(DIBSectionConvert, PaletteToTrueColourKeepsColours)
{
    BKDIBSection source;
    BKBitmapInfo info;
    Make8Bit(source, 5, 3, info);
    BKDIBSection rgb;
    ASSERT_TRUE(rgb.CreateFromDIB(source, 24, nullptr));
    EXPECT_EQ(rgb.GetHeader().biBitCount, 24);
    EXPECT_EQ(rgb.GetNumColors(), 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
        {
            const BKRGBQuad& q = info.bmiColors[source.GetBits()[y * 8 + x]];
            // The strides differ: 5 pixels take 8 bytes at 8 bits, and 15 rounded up to 16 at 24
            // bits.
            const uint8_t* p = rgb.GetBits() + y * 16 + 3 * x;
            EXPECT_EQ(p[0], q.rgbBlue);
            EXPECT_EQ(p[1], q.rgbGreen);
            EXPECT_EQ(p[2], q.rgbRed);
        }
    // Depth 0 keeps the source's depth and table.
    BKDIBSection same;
    ASSERT_TRUE(same.CreateFromDIB(source, 0, nullptr));
    EXPECT_EQ(same.GetHeader().biBitCount, 8);
    EXPECT_EQ(std::memcmp(same.GetBitmapInfo().bmiColors, info.bmiColors, 1024), 0);
    // Compares the 5 pixel bytes of each row and leaves the padding out, so a conversion is free
    // to write other padding.
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(std::memcmp(same.GetBits() + y * 8, source.GetBits() + y * 8, 5), 0) << y;
}

TEST(DIBSectionConvert, TrueColourToPaletteMatchesNearestColours)
{
    // Pixels: pure red, a dark grey between the halftone greys, light grey, near black.
    BKDIBSection source;
    ASSERT_TRUE(source.CreateRGB24(BKIntPair(4, 1)));
    const uint8_t bgr[] = {0, 0, 255, 10, 10, 10, 200, 200, 200, 50, 50, 50};
    // 4 pixels of 3 bytes fill the row of 12 exactly, so the array can be copied without regard to
    // padding.
    std::memcpy(source.GetBits(), bgr, sizeof(bgr));

    BKDIBSection eight;
    ASSERT_TRUE(eight.CreateFromDIB(source, 8, nullptr));
    std::unique_ptr<BKLogPalette> halftone;
    ASSERT_TRUE(BKCreateHalftonePalette(halftone, 256));
    // With no table given, the 8-bit result must carry the halftone palette itself; the indices
    // checked below have a meaning just for that table.
    for (int i = 0; i < 256; ++i)
    {
        const BKRGBQuad& q = eight.GetBitmapInfo().bmiColors[i];
        const BKPaletteEntry& e = halftone->palPalEntry[i];
        ASSERT_TRUE(q.rgbRed == e.peRed && q.rgbGreen == e.peGreen && q.rgbBlue == e.peBlue) << i;
    }
    // (255,0,0) is fixed colour 5; (10,10,10) is nearest the grey 255/23 = 11 (entry 233);
    // (200,200,200) nearest the grey 18 x 255 / 23 = 199 (entry 250); (50,50,50) the
    // cube's (51,51,51).
    const uint8_t* idx = eight.GetBits();
    EXPECT_EQ(idx[0], 5);
    EXPECT_EQ(idx[1], 233);
    EXPECT_EQ(idx[2], 250);
    // The colour cube starts at entry 16, with red counting 1, green 6 and blue 36. 51 is level 1
    // in each channel, so the index is 59.
    EXPECT_EQ(idx[3], 16 + 1 + 6 + 36);

    BKDIBSection mono;
    ASSERT_TRUE(mono.CreateFromDIB(source, 1, nullptr));
    EXPECT_EQ(mono.GetNumColors(), 2);
    const BKRGBQuad* t = mono.GetBitmapInfo().bmiColors;
    EXPECT_TRUE(t[0].rgbRed == 0 && t[0].rgbGreen == 0 && t[0].rgbBlue == 0);
    EXPECT_TRUE(t[1].rgbRed == 255 && t[1].rgbGreen == 255 && t[1].rgbBlue == 255);
    // Red and the greys 10 and 50 are nearer black, 200 nearer white: bits 0 0 1 0.
    EXPECT_EQ(mono.GetBits()[0], 0x20);

    // A given table (black and red) wins over the defaults: red and 200 grey are nearer
    // red, bits 1 0 1 0.
    BKRGBQuad table[256] = {};
    // Entry 0 stays black from the initialisation. Squared distances decide for grey 200: 120000
    // to black, but 55² + 200² + 200² = 83025 to red. Grey 50 is 7500 from black and 47025 from
    // red, so it stays black.
    table[1] = {0, 0, 255, 0};
    BKDIBSection given;
    ASSERT_TRUE(given.CreateFromDIB(source, 1, table));
    EXPECT_EQ(given.GetBits()[0], 0xa0);

    // Four bits take the stock default colours, whose first entry is black.
    BKDIBSection four;
    ASSERT_TRUE(four.CreateFromDIB(source, 4, nullptr));
    EXPECT_EQ(four.GetNumColors(), 16);
    EXPECT_EQ(four.GetBitmapInfo().bmiColors[13].rgbRed, 255);
    // The first of the two pixels in a byte is in the high half, and red is entry 13 of the
    // default colours.
    EXPECT_EQ(four.GetBits()[0] >> 4, 13);
}

TEST(DIBSectionPalette, HalftoneAndTablePalettes)
{
    std::unique_ptr<BKLogPalette> p;
    const struct
    {
        // A request outside 1 to 256 gives the full 256 entries and is not an error.
        int asked, entries;
    } sizes[] = {{0, 256}, {300, 256}, {-4, 256}, {1, 1}, {20, 20}, {256, 256}};
    for (const auto& s : sizes)
    {
        ASSERT_TRUE(BKCreateHalftonePalette(p, s.asked));
        EXPECT_EQ(p->palNumEntries, s.entries) << s.asked;
        EXPECT_EQ(p->palVersion, 0x300);
    }
    ASSERT_TRUE(BKCreateHalftonePalette(p, 256));
    const struct
    {
        // Entries 16 to 231 are a cube with levels 51 apart, red running fastest: 17 is one red
        // step, 22 = 16 + 6 one green step, 52 = 16 + 36 one blue step. From 232 on come 24 greys,
        // i x 255 / 23, so 233 is 11.
        int index, r, g, b;
    } entries[] = {{0, 0, 0, 0},        {1, 255, 255, 255}, {2, 0, 0, 255},
                   {15, 192, 192, 192}, {16, 0, 0, 0},      {17, 51, 0, 0},
                   {22, 0, 51, 0},      {52, 0, 0, 51},     {231, 255, 255, 255},
                   {232, 0, 0, 0},      {233, 11, 11, 11},  {255, 255, 255, 255}};
    for (const auto& e : entries)
    {
        const BKPaletteEntry& pe = p->palPalEntry[e.index];
        EXPECT_TRUE(pe.peRed == e.r && pe.peGreen == e.g && pe.peBlue == e.b && pe.peFlags == 0)
            << e.index;
    }

    BKDIBSection rgb;
    ASSERT_TRUE(rgb.CreateRGB24(BKIntPair(1, 1)));
    ASSERT_TRUE(rgb.GetPalette());
    // A 24-bit section has no colour table, so its palette is the halftone one in full, compared
    // below with the palette made directly.
    EXPECT_EQ(rgb.GetPalette()->palNumEntries, 256);
    EXPECT_EQ(std::memcmp(rgb.GetPalette()->palPalEntry, p->palPalEntry, 1024), 0);

    BKDIBSection eight;
    BKBitmapInfo info;
    Make8Bit(eight, 2, 2, info);
    ASSERT_TRUE(eight.GetPalette());
    EXPECT_EQ(eight.GetPalette()->palNumEntries, 256);
    // With a table, the palette takes its colours from there. Red and blue are checked apart
    // because the two structures store them in opposite order.
    EXPECT_EQ(eight.GetPalette()->palPalEntry[7].peRed, info.bmiColors[7].rgbRed);
    EXPECT_EQ(eight.GetPalette()->palPalEntry[7].peBlue, info.bmiColors[7].rgbBlue);

    BKDIBSection empty;
    // Without a bitmap there is no depth or table to start from, so the call fails and leaves no
    // palette behind.
    EXPECT_FALSE(empty.CreatePalette());
    EXPECT_FALSE(empty.GetPalette());
}
} // namespace
