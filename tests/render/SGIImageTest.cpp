// SGI RGB writer and reader: the written layout and run-length packets, decoding by
// sgitopnm, reading back, and refusing malformed files built here byte by byte.
#include "BKOImage.h"
#include "BKOImageImpExp.h"
#include "BKOString.h"
#include "ImageDecodeSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using imgtest::MakePicture;
using imgtest::Pixmap;

// Several tests reuse a name, so a file has to be read before the next case writes it again.
std::string Work(const std::string& name)
{
    return kavtest::SandboxDir() + "/work/" + name;
}

BKString Name(const std::string& path)
{
    return BKString(path.c_str());
}

// Reads a big-endian number, so the bytes 00 00 02 18 give 536. The cast to uint8_t keeps a byte
// above 0x7F from being sign-extended over the higher bits where char is signed. at() throws
// beyond the end, so a file that is too short fails the test instead of being read past its end.
uint32_t BE32(const std::string& b, size_t at)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<uint8_t>(b.at(at + i));
    return v;
}

uint16_t BE16(const std::string& b, size_t at)
{
    return static_cast<uint16_t>((static_cast<uint8_t>(b.at(at)) << 8) |
                                 static_cast<uint8_t>(b.at(at + 1)));
}

// Overwrites bytes in place, so the string must already reach that far. Only the low 16 bits of
// the value are kept.
void PutBE16(std::string& b, size_t at, uint32_t v)
{
    b[at] = char(v >> 8);
    b[at + 1] = char(v);
}

void PutBE32(std::string& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char(v >> (24 - 8 * i));
}

// An SGI file put together independently of the writer. Rows are indexed row + channel x
// y size; for run-length files each holds its packet bytes, else x size raw bytes.
struct SGIBuilder
{
    // 474 is 0x01DA, the number that marks an SGI image.
    uint16_t magic = 474;
    // 1 means run-length rows found through tables; 0 means raw rows straight after the header.
    uint8_t storage = 1;
    uint8_t bytesPerChannel = 1;
    uint16_t x = 0;
    uint16_t y = 0;
    uint16_t z = 3;
    std::vector<std::string> rows;

    // Lays out the 512-byte header, then for run-length files a table of row starts, a table of
    // row lengths and the packets. The fields are not checked against each other or against the
    // rows, so that tests can also build files that contradict themselves.
    std::string Build() const
    {
        std::string b(512, '\0');
        PutBE16(b, 0, magic);
        b[2] = char(storage);
        b[3] = char(bytesPerChannel);
        PutBE16(b, 4, 3);
        PutBE16(b, 6, x);
        PutBE16(b, 8, y);
        PutBE16(b, 10, z);
        PutBE32(b, 16, 255);
        // Raw files have no tables: the rows follow the header in index order, and a reader has to
        // compute their places from the sizes.
        if (storage != 1)
        {
            for (const std::string& r : rows)
                b += r;
            return b;
        }
        const size_t entries = size_t(y) * z;
        // Both tables hold one 32-bit entry per row and channel. For 2 rows and 3 channels that is
        // 6 entries: starts at 512, lengths at 536, packets from 560.
        b.resize(512 + 8 * entries, '\0');
        // Stops at the shorter of the two counts. With fewer rows than entries the remaining
        // entries stay zero, which the huge image below uses to fill them in itself.
        for (size_t i = 0; i < entries && i < rows.size(); ++i)
        {
            // The current size is where this row will begin, so it must be stored before the row
            // is appended.
            PutBE32(b, 512 + 4 * i, uint32_t(b.size()));
            PutBE32(b, 512 + 4 * entries + 4 * i, uint32_t(rows[i].size()));
            b += rows[i];
        }
        return b;
    }
};

// Literal packets only: a packing the writer never makes.
std::string LiteralPackets(const std::vector<uint8_t>& values)
{
    std::string out;
    // A packet keeps its count in the low seven bits, so 127 values is the most it can carry; 130
    // values become packets of 127 and 3.
    for (size_t p = 0; p < values.size(); p += 127)
    {
        size_t n = std::min<size_t>(127, values.size() - p);
        // The set high bit marks a literal packet, whose values follow one by one. Without it the
        // count means a run of one repeated value.
        out += char(0x80 | n);
        out.append(reinterpret_cast<const char*>(values.data()) + p, n);
    }
    // A zero count ends the row. It is added as a char, since a string literal "\0" would append
    // nothing.
    return out + '\0';
}

// Channel plane of a bottom-up RGB picture, one row.
std::vector<uint8_t> ChannelRow(const std::vector<uint8_t>& rgb, int width, int row, int channel)
{
    std::vector<uint8_t> v(width);
    // Pixels are interleaved, three bytes each: for width 2, row 1 and channel 2 the first value
    // is at (1 * 2 + 0) * 3 + 2 = 8.
    for (int i = 0; i < width; ++i)
        v[i] = rgb[(size_t(row) * width + i) * 3 + channel];
    return v;
}

SGIBuilder RunLengthFile(const std::vector<uint8_t>& rgb, int width, int height)
{
    SGIBuilder s;
    s.x = uint16_t(width);
    s.y = uint16_t(height);
    // The channel loop must be the outer one, since a row's index is row + channel * height.
    for (int ch = 0; ch < 3; ++ch)
        for (int row = 0; row < height; ++row)
            s.rows.push_back(LiteralPackets(ChannelRow(rgb, width, row, ch)));
    return s;
}

// The packets of one channel row of a written file, found through its tables.
std::string WrittenRow(const std::string& file, int height, int row, int channel)
{
    const size_t index = size_t(row) + size_t(channel) * height;
    const uint32_t start = BE32(file, 512 + 4 * index);
    // The length table follows three channels of 4-byte starts, hence 12 * height: for height 1 it
    // begins at 524.
    const uint32_t length = BE32(file, 512 + 12 * size_t(height) + 4 * index);
    return file.substr(start, length);
}

bool ReadBytes(const std::string& bytes, BKRGBImage& image)
{
    return BKReadSGIImageFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                    image);
}

// The picture must hold width * height * 3 bytes, as its length decides how much is compared. The
// sizes are asserted first so that the comparison stays inside the image. A failed assertion
// leaves only this helper; the calling test goes on.
void ExpectImage(BKRGBImage& image, const std::vector<uint8_t>& rgb, int width, int height)
{
    ASSERT_EQ(image.GetWidth(), width);
    ASSERT_EQ(image.GetHeight(), height);
    ASSERT_NE(image.GetData(), nullptr);
    EXPECT_TRUE(std::equal(rgb.begin(), rgb.end(), image.GetData()));
}
} // namespace

TEST(SGIWriter, HeaderTablesAndRowsOfATwoPixelImage)
{
    const std::vector<uint8_t> pixels = {10, 20, 30, 11, 21, 31};
    const std::string path = Work("two.rgb");
    ASSERT_TRUE(BKImageSaveRGBDataToSGIRGB(pixels.data(), BKIntPair(2, 1), Name(path)));
    const std::string b = kavtest::ReadFileBytes(path);
    // 512 bytes of header, two tables of three 4-byte entries, and three rows of 5 bytes.
    ASSERT_EQ(b.size(), 536u + 15);
    EXPECT_EQ(BE16(b, 0), 474);
    EXPECT_EQ(b[2], 1);
    EXPECT_EQ(b[3], 1);
    EXPECT_EQ(BE16(b, 4), 3);
    EXPECT_EQ(BE16(b, 6), 2);
    EXPECT_EQ(BE16(b, 8), 1);
    EXPECT_EQ(BE16(b, 10), 3);
    EXPECT_EQ(BE32(b, 12), 0u);
    EXPECT_EQ(BE32(b, 16), 255u);
    EXPECT_EQ(BE32(b, 20), 0u);
    // The image name field starts at offset 24; the 24 characters are followed by zeros up to the
    // end of the header.
    EXPECT_EQ(b.substr(24, 24), "Image dump, Brakvold ASA");
    EXPECT_EQ(b.substr(48, 512 - 48), std::string(512 - 48, '\0'));
    for (int ch = 0; ch < 3; ++ch)
    {
        EXPECT_EQ(BE32(b, 512 + 4 * ch), 536u + 5 * ch);
        EXPECT_EQ(BE32(b, 524 + 4 * ch), 5u);
        // Two different values are too short for a literal, so each goes out as a run of one: red
        // is 1 10 1 11 and the end byte.
        const char expected[5] = {1, char(10 + 10 * ch), 1, char(11 + 10 * ch), 0};
        EXPECT_EQ(b.substr(536 + 5 * ch, 5), std::string(expected, 5));
    }
}

TEST(SGIWriter, RunLengthPackets)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> row;
        std::string packets;
    };
    std::vector<uint8_t> distinct(130);
    for (size_t i = 0; i < distinct.size(); ++i)
        distinct[i] = uint8_t(i);
    // The writer cuts a literal at 126 values, so the first packet is 0xFE with 0 to 125. The next
    // literal holds 126 and 127.
    std::string distinctPackets =
        char(0x80 | 126) + std::string(distinct.begin(), distinct.begin() + 126);
    // The last two values go out as runs of one.
    distinctPackets += std::string("\x82\x7e\x7f\x01\x80\x01\x81\0", 8);
    // The packet strings are given with their lengths because they contain a zero byte. Runs are
    // cut at 126 too: 300 equal values become 126 + 126 + 48, or 0x7e, 0x7e, 0x30. Three equal
    // values are enough to end a literal and start a run.
    const Case cases[] = {
        {"300 equal", std::vector<uint8_t>(300, 9), std::string("\x7e\x09\x7e\x09\x30\x09\0", 7)},
        {"literal then run", {1, 2, 3, 3, 3, 4}, std::string("\x82\x01\x02\x03\x03\x01\x04\0", 8)},
        {"one value", {5}, std::string("\x01\x05\0", 3)},
        {"two equal", {5, 5}, std::string("\x02\x05\0", 3)},
        {"three equal", {5, 5, 5}, std::string("\x03\x05\0", 3)},
        {"triple at the end", {1, 2, 7, 7, 7}, std::string("\x82\x01\x02\x03\x07\0", 6)},
        {"130 distinct", distinct, distinctPackets},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int width = int(c.row.size());
        // The row in red; green and blue flat.
        std::vector<uint8_t> rgb(size_t(width) * 3, 0);
        for (int i = 0; i < width; ++i)
            rgb[3 * i] = c.row[i];
        const std::string path = Work("row.rgb");
        ASSERT_TRUE(BKImageSaveRGBDataToSGIRGB(rgb.data(), BKIntPair(width, 1), Name(path)));
        const std::string b = kavtest::ReadFileBytes(path);
        EXPECT_EQ(WrittenRow(b, 1, 0, 0), c.packets);
    }
}

TEST(SGIWriter, DecodesPixelIdenticalWithSgitopnm)
{
    IMGTEST_REQUIRE_TOOL("sgitopnm");
    struct Case
    {
        int width;
        int height;
        std::vector<uint8_t> pixels;
    };
    // A flat picture with noisy stripes gives long runs, literals and their borders.
    std::vector<uint8_t> mixed(200 * 40 * 3, 77);
    const std::vector<uint8_t> noise = MakePicture(200, 40, 11);
    // There are 600 bytes to a row, so i / 600 is the row and (i / 3) % 200 the column. Noise
    // fills columns 151 to 199 and each seventh row from row 3.
    for (size_t i = 0; i < mixed.size(); ++i)
        if ((i / 3) % 200 > 150 || (i / 600) % 7 == 3)
            mixed[i] = noise[i];
    const Case cases[] = {{1, 1, MakePicture(1, 1)},
                          {3, 5, MakePicture(3, 5)},
                          {17, 9, MakePicture(17, 9)},
                          {2, 3, MakePicture(2, 3)},
                          {200, 40, mixed}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const std::string path = Work("odd.rgb");
        ASSERT_TRUE(
            BKImageSaveRGBDataToSGIRGB(c.pixels.data(), BKIntPair(c.width, c.height), Name(path)));
        Pixmap decoded;
        ASSERT_TRUE(imgtest::Decode("sgitopnm '" + path + "' | ppmtoppm", decoded));
        ASSERT_EQ(decoded.width, c.width);
        ASSERT_EQ(decoded.height, c.height);
        // Our pictures start with the bottom row while the decoded one starts with the top, so the
        // expected picture is turned over first.
        EXPECT_TRUE(decoded.rgb == imgtest::TopDown(c.pixels, c.width, c.height).rgb);

        // And our reader gives back the pixels as they were.
        BKRGBImage image;
        ASSERT_TRUE(BKReadSGIImage(Name(path), image));
        ExpectImage(image, c.pixels, c.width, c.height);
    }
}

TEST(SGIWriter, RefusesSizesTheFileCannotHold)
{
    // Large enough for each size tried here, so a refusal comes from the size and not from missing
    // pixels.
    const std::vector<uint8_t> pixels(65536 * 3, 1);
    EXPECT_FALSE(
        BKImageSaveRGBDataToSGIRGB(pixels.data(), BKIntPair(65536, 1), Name(Work("w.rgb"))));
    EXPECT_FALSE(
        BKImageSaveRGBDataToSGIRGB(pixels.data(), BKIntPair(1, 65536), Name(Work("h.rgb"))));
    EXPECT_TRUE(
        BKImageSaveRGBDataToSGIRGB(pixels.data(), BKIntPair(65535, 1), Name(Work("m.rgb"))));
    // Sizes are stored in 16 bits, so 65535 is the largest that survives; 65536 would be stored as
    // 0.
    BKRGBImage image;
    ASSERT_TRUE(BKReadSGIImage(Name(Work("m.rgb")), image));
    EXPECT_EQ(image.GetWidth(), 65535);
}

TEST(SGIReader, ReadsFilesOtherWritersMake)
{
    const int width = 130;
    const int height = 3;
    const std::vector<uint8_t> rgb = MakePicture(width, height, 4);

    // At width 130 each row needs two literal packets, 127 and 3, so the reader must join packets
    // within a row.
    SGIBuilder literal = RunLengthFile(rgb, width, height);
    BKRGBImage image;
    ASSERT_TRUE(ReadBytes(literal.Build(), image));
    ExpectImage(image, rgb, width, height);

    SGIBuilder verbatim = literal;
    verbatim.storage = 0;
    verbatim.rows.clear();
    for (int ch = 0; ch < 3; ++ch)
        for (int row = 0; row < height; ++row)
        {
            const std::vector<uint8_t> v = ChannelRow(rgb, width, row, ch);
            verbatim.rows.emplace_back(v.begin(), v.end());
        }
    BKRGBImage fromVerbatim;
    ASSERT_TRUE(ReadBytes(verbatim.Build(), fromVerbatim));
    ExpectImage(fromVerbatim, rgb, width, height);

    // A fourth (alpha) channel is left out; row data after the end packet is ignored.
    SGIBuilder withAlpha = literal;
    withAlpha.z = 4;
    // The three extra rows take the table from 9 to 12 entries. Each is a run of 127 and a run of
    // 3, together the 130 values of a row, and an end byte.
    for (int row = 0; row < height; ++row)
        withAlpha.rows.push_back(std::string("\x7f\xff\x03\xff", 4) + '\0');
    // Build counts these bytes in the length of row 0, so the reader has to stop at the end packet
    // and not at the stored length.
    withAlpha.rows[0] += std::string(1000, '\x55');
    BKRGBImage fromAlpha;
    ASSERT_TRUE(ReadBytes(withAlpha.Build(), fromAlpha));
    ExpectImage(fromAlpha, rgb, width, height);

    // Rows may share their packets.
    SGIBuilder shared;
    shared.x = 4;
    shared.y = 2;
    shared.rows.assign(6, std::string("\x04\x2a\0", 3));
    std::string bytes = shared.Build();
    // Points every start at the first row. The lengths need no change, as all six rows are equal.
    for (size_t i = 1; i < 6; ++i)
        PutBE32(bytes, 512 + 4 * i, BE32(bytes, 512));
    BKRGBImage fromShared;
    ASSERT_TRUE(ReadBytes(bytes, fromShared));
    ExpectImage(fromShared, std::vector<uint8_t>(4 * 2 * 3, 0x2a), 4, 2);
}

TEST(SGIReader, RefusesMalformedFiles)
{
    const int width = 5;
    const int height = 2;
    const std::vector<uint8_t> rgb = MakePicture(width, height, 8);
    const SGIBuilder good = RunLengthFile(rgb, width, height);
    // Two rows in three channels make 6 entries, which puts the length table at 536.
    const size_t entries = size_t(height) * 3;
    const size_t lengthTable = 512 + 4 * entries;

    struct Case
    {
        const char* name;
        std::string bytes;
    };
    std::vector<Case> cases;
    // Changes the description before the file is built, so the tables agree with the damaged rows
    // and the fault lies in the header or the packets.
    auto with = [&](const char* name, auto change)
    {
        SGIBuilder s = good;
        change(s);
        cases.push_back({name, s.Build()});
    };
    // Changes the finished bytes, so the tables and the data no longer agree.
    auto patched = [&](const char* name, auto change)
    {
        std::string b = good.Build();
        change(b);
        cases.push_back({name, b});
    };
    with("wrong magic", [](SGIBuilder& s) { s.magic = 0x01DB; });
    with("2 bytes per channel", [](SGIBuilder& s) { s.bytesPerChannel = 2; });
    with("1 channel", [](SGIBuilder& s) { s.z = 1; });
    with("2 channels", [](SGIBuilder& s) { s.z = 2; });
    with("x size 0", [](SGIBuilder& s) { s.x = 0; });
    with("y size 0", [](SGIBuilder& s) { s.y = 0; });
    // Rows are 5 pixels wide: this one runs to 6, the next stops at 4.
    with("row expands beyond x size",
         [](SGIBuilder& s) { s.rows[1] = std::string("\x06\x01\0", 3); });
    with("row ends short", [](SGIBuilder& s) { s.rows[2] = std::string("\x04\x01\0", 3); });
    // The packet announces five values, but the row's bytes end after two.
    with("literal beyond the row",
         [](SGIBuilder& s) { s.rows[3] = std::string("\x85\x01\x02", 3); });
    // All five pixels are there, yet a row without its closing zero is refused as well.
    with("no end packet", [](SGIBuilder& s) { s.rows[4] = std::string("\x05\x01", 2); });
    with("run without its value", [](SGIBuilder& s) { s.rows[5] = std::string("\x05", 1); });
    with("empty row", [](SGIBuilder& s) { s.rows[0].clear(); });
    // Six raw rows of 5 bytes are needed and only five are given.
    with("verbatim, rows missing",
         [](SGIBuilder& s)
         {
             s.storage = 0;
             s.rows.assign(5, std::string(5, '\x10'));
         });
    {
        // 20000 x 20000 pixels whose rows all share one row of packets: a small file that
        // would decode to 1.2 GB.
        SGIBuilder huge;
        huge.x = 20000;
        huge.y = 20000;
        std::string packets;
        // 200 runs of 100 equal values fill a row of 20000 with 400 bytes.
        for (int left = 20000; left > 0; left -= 100)
            packets += std::string("\x64\x07", 2);
        huge.rows.push_back(packets + '\0');
        std::string b = huge.Build();
        const size_t n = size_t(huge.y) * huge.z;
        // Build filled in only the first entry of each table; the others get copies of it. Each
        // row is then valid by itself, and only the decoded size is left as a reason to refuse.
        for (size_t i = 1; i < n; ++i)
        {
            PutBE32(b, 512 + 4 * i, BE32(b, 512));
            PutBE32(b, 512 + 4 * n + 4 * i, BE32(b, 512 + 4 * n));
        }
        cases.push_back({"huge shared image", b});
    }
    patched("header cut", [](std::string& b) { b.resize(11); });
    // 548 bytes: the start table is whole, the length table is cut after three of its six entries.
    patched("tables cut", [&](std::string& b) { b.resize(512 + 6 * entries); });
    patched("start beyond the file", [&](std::string& b) { PutBE32(b, 512 + 4, 0xFFFFFF00u); });
    patched("length beyond the file",
            [&](std::string& b) { PutBE32(b, lengthTable + 8, 0x7FFFFFFFu); });
    // In 32 bits 0xFFFFFFF0 + 0x20 comes to 0x10, which would look like a place inside the file.
    patched("start plus length wraps",
            [&](std::string& b)
            {
                PutBE32(b, 512, 0xFFFFFFF0u);
                PutBE32(b, lengthTable, 0x20u);
            });
    // The byte removed is the end packet of the last row, so its stored length now reaches one
    // byte beyond the file.
    patched("last row one byte short", [](std::string& b) { b.pop_back(); });

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BKRGBImage image;
        EXPECT_FALSE(ReadBytes(c.bytes, image));
        const std::string path = Work("bad.rgb");
        ASSERT_TRUE(kavtest::WriteFileBytes(path, c.bytes));
        BKRGBImage fromFile;
        EXPECT_FALSE(BKReadSGIImage(Name(path), fromFile));
    }
    // The unchanged file must still be read, or the refusals above would prove nothing.
    BKRGBImage image;
    EXPECT_TRUE(ReadBytes(good.Build(), image));
}

TEST(SGIReader, ProbeLooksAtTheMagicOnly)
{
    const std::vector<uint8_t> rgb = MakePicture(3, 2);
    ASSERT_TRUE(BKImageSaveRGBDataToSGIRGB(rgb.data(), BKIntPair(3, 2), Name(Work("a.rgb"))));
    ASSERT_TRUE(BKImageSaveRGBDataToBMP(rgb.data(), BKIntPair(3, 2), Name(Work("a.bmp"))));
    // Tables cut off: probing says yes, reading refuses.
    std::string cut = kavtest::ReadFileBytes(Work("a.rgb")).substr(0, 100);
    ASSERT_TRUE(kavtest::WriteFileBytes(Work("cut.rgb"), cut));

    EXPECT_TRUE(BKIsSGIFile(Name(Work("a.rgb"))));
    EXPECT_TRUE(BKIsSGIFile(Name(Work("cut.rgb"))));
    EXPECT_FALSE(BKIsSGIFile(Name(Work("a.bmp"))));
    EXPECT_FALSE(BKIsSGIFile(Name(Work("none.rgb"))));
    EXPECT_FALSE(BKIsSGIFile(Name(kavtest::SandboxDir())));
    EXPECT_FALSE(BKIsSGIFile(BKString()));

    BKRGBImage image;
    EXPECT_FALSE(BKReadSGIImage(Name(Work("cut.rgb")), image));
    EXPECT_FALSE(BKReadSGIImage(Name(Work("a.bmp")), image));

    // Opened for probing, the image knows its sizes but refuses to read rows.
    BKRawSGIImage* probe = BKRawSGIImageOpen(Name(Work("a.rgb")), true);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->GetWidth(), 3);
    uint8_t row[3];
    EXPECT_FALSE(probe->ReadRow(row, 0, 0));
    BKRawSGIImage::Close(probe);

    BKRawSGIImage* reader = BKRawSGIImageOpen(Name(Work("a.rgb")), false);
    ASSERT_NE(reader, nullptr);
    EXPECT_TRUE(reader->ReadRow(row, 1, 2));
    // Row 1 of a picture 3 wide starts at byte 9, and channel 2 is blue, so the first value is
    // rgb[11].
    EXPECT_EQ(row[0], rgb[9 + 2]);
    // One step outside each end: rows are 0 and 1, channels 0 to 2.
    for (auto [r, ch] : {std::pair{-1, 0}, {2, 0}, {0, 3}, {0, -1}})
        EXPECT_FALSE(reader->ReadRow(row, r, ch)) << r << " " << ch;
    BKRawSGIImage::Close(reader);
}
