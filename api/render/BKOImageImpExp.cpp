/*
 * Writes RGB images as PPM, BMP, EPS, TIFF and SGI files, and reads SGI files back. A writer
 * checks the size, opens the file, streams header and pixels, and lets CloseStream turn the
 * stream's state into its answer. Images lie bottom-up in memory: PPM and TIFF are written from
 * the last row back, while BMP, EPS and SGI keep the order. Reading goes through a BKRawSGIImage,
 * which owns the stream and the buffers. Opening checks the header and row tables against the file
 * length, then rows are decoded channel by channel and interleaved into the image.
 */
#include "BKOImageImpExp.h"

#include "BKOFile.h"
#include "BKOImage.h"
#include "BKOObject.h"
#include "BKOString.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <new>

namespace
{
const char kSourceFile[] = "BKOImageImpExp";

constexpr int kSGIMagic = 474;
constexpr int kSGIHeaderSize = 512;
// The header stores width and height in 16 bits.
constexpr int kSGIMaxSize = 65535;
// A packet's count sits in the low 7 bits of its first byte, bit 7 marking a literal, so a longer
// stretch must be split.
constexpr int kSGIMaxRun = 126;
// Decoded SGI images above this many pixels are refused: run-length rows may share their
// data, so a small file could otherwise ask for gigabytes.
constexpr int64_t kSGIMaxPixels = int64_t(1) << 28;

bool IsValidImage(const uint8_t* data, const BKIntPair& size)
{
    return data && size.first > 0 && size.second > 0;
}

// The stream's error state and the close result together: buffered bytes that cannot be
// written show up only on closing.
bool CloseStream(FILE* file, bool ok)
{
    ok = ok && ferror(file) == 0;
    // fclose stands first in the expression so that the stream is closed even when ok is already
    // false.
    return fclose(file) == 0 && ok;
}

bool WriteAll(FILE* file, const void* bytes, size_t n)
{
    return n == 0 || fwrite(bytes, 1, n, file) == n;
}

// Copies in the host's byte order. memcpy is needed because fields may be unaligned, such as the
// 32-bit size at byte 2 of the BMP header.
template <typename T> void PutHost(uint8_t* out, T value)
{
    memcpy(out, &value, sizeof(T));
}

void PutBE16(uint8_t* out, uint16_t v)
{
    out[0] = static_cast<uint8_t>(v >> 8);
    out[1] = static_cast<uint8_t>(v);
}

void PutBE32(uint8_t* out, uint32_t v)
{
    out[0] = static_cast<uint8_t>(v >> 24);
    out[1] = static_cast<uint8_t>(v >> 16);
    out[2] = static_cast<uint8_t>(v >> 8);
    out[3] = static_cast<uint8_t>(v);
}

uint16_t GetBE16(const uint8_t* in)
{
    return static_cast<uint16_t>((in[0] << 8) | in[1]);
}

uint32_t GetBE32(const uint8_t* in)
{
    // The casts come before the shifts: a first byte of 128 or more shifted by 24 would not fit a
    // signed int.
    return (uint32_t(in[0]) << 24) | (uint32_t(in[1]) << 16) | (uint32_t(in[2]) << 8) | in[3];
}

// Run-length packets of one channel row (values at a stride) into out; the length, or -1
// when out is too small.
int SGIEncodeRow(const uint8_t* values, size_t stride, int width, uint8_t* out, int outSize)
{
    // With stride 3, v(i) picks one colour of pixel i out of the interleaved row.
    auto v = [&](int i) { return values[size_t(i) * stride]; };
    int n = 0;
    int p = 0;
    // Each round writes a literal stretch from p to s, which may be empty, then the run starting
    // at s. The values 1 2 3 3 3 4 become 82 01 02, 03 03, 01 04 and the end byte 00 in hex.
    while (p < width)
    {
        // A literal stretch ends where three equal values start; near the end of the row
        // the last one or two values go out as runs.
        int s = p;
        while (s <= width - 3 && !(v(s) == v(s + 1) && v(s + 1) == v(s + 2)))
            ++s;
        // Keeps s inside the row, so that v(s) below is valid even for a row of one value, and not
        // before p, so nothing is written twice.
        if (s > width - 3)
            s = std::max(p, width - 2);
        while (p < s)
        {
            int count = std::min(s - p, kSGIMaxRun);
            if (n + 1 + count > outSize)
                return -1;
            out[n++] = static_cast<uint8_t>(0x80 | count);
            for (int i = 0; i < count; ++i)
                out[n++] = v(p + i);
            p += count;
        }
        uint8_t c = v(s);
        int e = s + 1;
        while (e < width && v(e) == c)
            ++e;
        for (int left = e - s; left > 0;)
        {
            // A run of 300 goes out as packets of 126, 126 and 48.
            int count = std::min(left, kSGIMaxRun);
            if (n + 2 > outSize)
                return -1;
            out[n++] = static_cast<uint8_t>(count);
            out[n++] = c;
            left -= count;
        }
        p = e;
    }
    if (n + 1 > outSize)
        return -1;
    // A count of 0 ends the row; the reader depends on it.
    out[n++] = 0;
    return n;
}

// Leaves the position at the end of the stream, so later reads must seek first, as ReadAt does. A
// stream that cannot seek gives -1.
int64_t StreamLength(FILE* file)
{
    if (fseeko(file, 0, SEEK_END) != 0)
        return -1;
    off_t length = ftello(file);
    return length < 0 ? -1 : int64_t(length);
}

// A short read counts as failure, so on success the buffer is filled completely.
bool ReadAt(FILE* file, int64_t offset, void* buffer, size_t n)
{
    return BKFileSetPos(file, offset) && fread(buffer, 1, n, file) == n;
}
} // namespace

// ---------------------------------------------------------------------------------------
// PPM

bool BKImageSaveRGBDataToPPM(const uint8_t* data, const BKIntPair& size, const BKString& fileName)
{
    if (!IsValidImage(data, size))
        return false;
    FILE* file = fileName.OpenFile(BKFILE_WRITE);
    if (!file)
        return false;
    // Two ten-digit sizes make a header of 56 characters, well within the buffer.
    char header[80];
    int n = snprintf(header, sizeof header, "P6\n# Image dump, Brakvold ASA\n%d %d\n%d\n",
                     size.first, size.second, 255);
    bool ok = WriteAll(file, header, static_cast<size_t>(n));
    const size_t rowBytes = size_t(size.first) * 3;
    // PPM stores the top row first, which is the last one in memory.
    for (int row = size.second - 1; ok && row >= 0; --row)
        ok = WriteAll(file, data + size_t(row) * rowBytes, rowBytes);
    return CloseStream(file, ok);
}

// ---------------------------------------------------------------------------------------
// BMP

bool BKImageSaveRGBDataToBMP(const uint8_t* data, const BKIntPair& size, const BKString& fileName)
{
    if (!IsValidImage(data, size))
        return false;
    const int width = size.first;
    const int height = size.second;
    // BMP rows are padded to 4 bytes: width 5 gives 15 bytes, rounded up to 16.
    const uint64_t stride = (uint64_t(width) * 3 + 3) & ~uint64_t(3);
    const uint64_t fileSize = stride * uint64_t(height) + 54;
    // The size field has 32 bits. Checked before opening, so a refused image leaves an existing
    // file alone.
    if (fileSize > UINT32_MAX)
        return false;

    FILE* file = fileName.OpenFile(BKFILE_WRITE);
    if (!file)
        return false;

    // The bytes not named here are zero, which the reserved fields between file size and pixel
    // offset need.
    uint8_t fileHeader[14] = {'B', 'M'};
    PutHost<uint32_t>(fileHeader + 2, static_cast<uint32_t>(fileSize));
    PutHost<uint32_t>(fileHeader + 10, 54);
    uint8_t infoHeader[40] = {};
    PutHost<uint32_t>(infoHeader, 40);
    PutHost<int32_t>(infoHeader + 4, width);
    // A positive height tells readers that the bottom row comes first, as in memory, so the rows
    // are not reversed below.
    PutHost<int32_t>(infoHeader + 8, height);
    PutHost<uint16_t>(infoHeader + 12, 1);
    PutHost<uint16_t>(infoHeader + 14, 24);
    if (!WriteAll(file, fileHeader, sizeof fileHeader) ||
        !WriteAll(file, infoHeader, sizeof infoHeader))
        return CloseStream(file, false);

    // The parentheses zero the buffer. The pixel loop does not touch the padding at the end of a
    // row, so these zeros are what gets written there.
    std::unique_ptr<uint8_t[]> row(new (std::nothrow) uint8_t[stride]());
    if (!row)
    {
        fclose(file);
        return BKReportAllocError("BKImageSaveRGBDataToBMP()", kSourceFile, __LINE__);
    }
    bool ok = true;
    for (int y = 0; ok && y < height; ++y)
    {
        const uint8_t* in = data + size_t(y) * size_t(width) * 3;
        uint8_t* out = row.get();
        for (int x = 0; x < width; ++x, in += 3, out += 3)
        {
            // BMP wants blue, green, red.
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
        ok = WriteAll(file, row.get(), stride);
    }
    return CloseStream(file, ok);
}

// ---------------------------------------------------------------------------------------
// EPS

bool BKImageSaveRGBDataToEPS(const uint8_t* data, const BKIntPair& size, const BKString& fileName,
                             int bytesPerPixel)
{
    // colorimage takes 1, 3 or 4 components.
    if (!IsValidImage(data, size) ||
        (bytesPerPixel != 1 && bytesPerPixel != 3 && bytesPerPixel != 4))
        return false;
    const int width = size.first;
    const int height = size.second;
    const uint64_t rowBytes = uint64_t(width) * uint64_t(bytesPerPixel);
    // The row size is printed as an int below and becomes the length of the PostScript string.
    if (rowBytes > INT32_MAX)
        return false;
    FILE* file = fileName.OpenFile(BKFILE_WRITE | BKFILE_TEXT);
    if (!file)
        return false;

    int ok = fprintf(file,
                     "%%!PS-Adobe-2.0 EPSF-2.0\n"
                     "%%%%Title: %s\n"
                     "%%%%Creator: %s\n"
                     "%%%%BoundingBox: %d %d %d %d\n"
                     "%%%%Pages: 1\n"
                     "%%%%EndProlog\n"
                     "%%%%EndComments\n"
                     "\n"
                     "%%%%Page: 1 1\n\n"
                     "gsave\n\n"
                     "20 dict begin\n\n",
                     "", "", 0, 0, width, height) > 0;
    // Grey fallback for printers without colour images.
    ok = ok && fputs("/bwproc {\n"
                     "    rgbproc\n"
                     "    dup length 3 idiv string 0 3 0\n"
                     "    5 -1 roll {\n"
                     "    add 2 1 roll 1 sub dup 0 eq\n"
                     "    { pop 3 idiv 3 -1 roll dup 4 -1 roll dup\n"
                     "        3 1 roll 5 -1 roll put 1 add 3 0 }\n"
                     "    { 2 1 roll } ifelse\n"
                     "    } forall\n"
                     "    pop pop pop\n"
                     "} def\n"
                     "systemdict /colorimage known not {\n"
                     "    /colorimage {\n"
                     "        pop\n"
                     "        pop\n"
                     "        /rgbproc exch def\n"
                     "        { bwproc } image\n"
                     "    } def\n"
                     "} if\n"
                     "\n",
                     file) >= 0;
    // picstr holds one row, and the interpreter fills it again for each row it needs. The scale
    // makes the unit square as large as the bounding box, one point per pixel. The matrix has a
    // positive height, so the first row of data lands at the bottom, matching the order in memory.
    ok = ok && fprintf(file,
                       "/picstr %d string def\n\n"
                       "%d %d scale\n\n"
                       "%d %d %d\n"
                       "[%d 0 0 %d 0 0]\n"
                       "{currentfile picstr readhexstring pop}\n"
                       "false %d\n"
                       "colorimage\n",
                       static_cast<int>(rowBytes), width, height, width, height, 8, width, height,
                       bytesPerPixel) > 0;

    // Two lower-case hex digits per byte, 32 bytes to a line; the lines are collected in a
    // buffer of whole lines.
    static const char kHex[] = "0123456789abcdef";
    constexpr size_t kBytesPerLine = 32;
    constexpr size_t kLinesPerChunk = 256;
    // Room for 256 lines of 64 digits and a newline, 16640 bytes.
    char chunk[kLinesPerChunk * (2 * kBytesPerLine + 1)];
    const uint64_t total = rowBytes * uint64_t(height);
    size_t used = 0;
    for (uint64_t i = 0; ok && i < total; ++i)
    {
        chunk[used++] = kHex[data[i] >> 4];
        chunk[used++] = kHex[data[i] & 15];
        // The last line may be shorter: 40 bytes give one line of 64 digits and one of 16.
        if ((i + 1) % kBytesPerLine == 0 || i + 1 == total)
        {
            chunk[used++] = '\n';
            // Writes out as soon as another full line would not fit, so the digits above need no
            // check of their own. The last byte of the image forces out the rest.
            if (used + 2 * kBytesPerLine + 1 > sizeof chunk || i + 1 == total)
            {
                ok = WriteAll(file, chunk, used);
                used = 0;
            }
        }
    }
    ok = ok && fputs("\nshowpage\n\nend\n\ngrestore\n\n\n", file) >= 0;
    return CloseStream(file, ok);
}

// ---------------------------------------------------------------------------------------
// TIFF

namespace
{
// Fills one 12-byte directory entry. A value of at most 4 bytes stands in the entry itself; a
// longer one is replaced by its file offset, which the caller passes as value.
void PutTIFFEntry(uint8_t* out, uint16_t tag, uint16_t type, uint32_t count, uint32_t value)
{
    PutHost<uint16_t>(out, tag);
    PutHost<uint16_t>(out + 2, type);
    PutHost<uint32_t>(out + 4, count);
    // A single 16-bit value must occupy the first two bytes of the field. Writing it as 32 bits
    // would put it in the last two on a big-endian host.
    if (type == 3 && count == 1)
    {
        PutHost<uint16_t>(out + 8, static_cast<uint16_t>(value));
        PutHost<uint16_t>(out + 10, 0);
    }
    else
        PutHost<uint32_t>(out + 8, value);
}
} // namespace

bool BKImageSaveRGBDataToTIFF(const uint8_t* data, const BKIntPair& size, const BKString& fileName)
{
    if (!IsValidImage(data, size))
        return false;
    const int width = size.first;
    const int height = size.second;
    const uint64_t rowBytes = uint64_t(width) * 3;
    // Rows wider than a strip's 8192 bytes still get one row per strip.
    const uint64_t rowsPerStrip = std::max<uint64_t>(1, 8192 / rowBytes);
    // Width 100 makes rows of 300 bytes, 27 rows and 8100 bytes a strip. At height 100 the total
    // of 30000 bytes needs 4 strips, the last one partly filled.
    const uint64_t stripSize = rowsPerStrip * rowBytes;
    const uint64_t total = rowBytes * uint64_t(height);
    const uint64_t strips = total / stripSize + (total % stripSize ? 1 : 0);

    // The directory must start at an even offset: 15 bytes of pixels end at 23, so it moves to 24.
    const uint64_t dirOffset = (8 + total + 1) & ~uint64_t(1);
    // The directory takes 2 bytes of entry count, 12 entries of 12 bytes and 4 bytes for the next
    // directory's offset. From here on, next runs through the file in the order in which the parts
    // are written below.
    uint64_t next = dirOffset + 150;
    const uint64_t bitsOffset = next;
    next += 6;
    // With one strip its offset 8 and its size fit into the entries themselves. With more strips,
    // both variables become offsets of tables.
    uint64_t offsetsOffset = 8;
    uint64_t countsOffset = total;
    if (strips > 1)
    {
        offsetsOffset = next;
        next += 4 * strips;
        countsOffset = next;
        next += 4 * strips;
    }
    const uint64_t xResOffset = next;
    const uint64_t yResOffset = next + 8;
    // The resolutions are the last part, so checking their end covers the other 32-bit offsets as
    // well.
    if (yResOffset + 8 > UINT32_MAX)
        return false;

    FILE* file = fileName.OpenFile(BKFILE_WRITE);
    if (!file)
        return false;
    std::unique_ptr<uint32_t[]> table;
    if (strips > 1)
    {
        table.reset(new (std::nothrow) uint32_t[strips]);
        if (!table)
        {
            fclose(file);
            return BKReportAllocError("BKImageSaveRGBDataToTIFF()", kSourceFile, __LINE__);
        }
    }

    uint8_t header[8];
    // Names the byte order of the numbers that follow, so PutHost can write them without swapping.
    header[0] = header[1] = std::endian::native == std::endian::little ? 'I' : 'M';
    PutHost<uint16_t>(header + 2, 42);
    PutHost<uint32_t>(header + 4, static_cast<uint32_t>(dirOffset));
    bool ok = WriteAll(file, header, sizeof header);

    // The strips lie back to back, so they are the rows top-down in one stream.
    for (int row = height - 1; ok && row >= 0; --row)
        ok = WriteAll(file, data + size_t(row) * rowBytes, rowBytes);
    // The filler byte that brings the directory to its even offset.
    if (ok && dirOffset != 8 + total)
        ok = fputc(0, file) != EOF;

    // The last 4 bytes stay zero, meaning that no other directory follows.
    uint8_t dir[150] = {};
    PutHost<uint16_t>(dir, 12);
    uint8_t* e = dir + 2;
    const uint32_t n = static_cast<uint32_t>(strips);
    // Entries must stand in ascending tag order, so a new one has to be inserted at its place,
    // with the count, the directory size of 150 and the offsets after it adjusted.
    PutTIFFEntry(e, 256, 4, 1, static_cast<uint32_t>(width));
    PutTIFFEntry(e + 12, 257, 4, 1, static_cast<uint32_t>(height));
    // Three 16-bit values take 6 bytes and do not fit the entry, so it points to the bits array
    // written after the directory.
    PutTIFFEntry(e + 24, 258, 3, 3, static_cast<uint32_t>(bitsOffset));
    PutTIFFEntry(e + 36, 259, 3, 1, 1);
    PutTIFFEntry(e + 48, 262, 3, 1, 2);
    PutTIFFEntry(e + 60, 273, 4, n, static_cast<uint32_t>(offsetsOffset));
    PutTIFFEntry(e + 72, 277, 3, 1, 3);
    PutTIFFEntry(e + 84, 278, 4, 1, static_cast<uint32_t>(rowsPerStrip));
    PutTIFFEntry(e + 96, 279, 4, n, static_cast<uint32_t>(countsOffset));
    PutTIFFEntry(e + 108, 282, 5, 1, static_cast<uint32_t>(xResOffset));
    PutTIFFEntry(e + 120, 283, 5, 1, static_cast<uint32_t>(yResOffset));
    PutTIFFEntry(e + 132, 296, 3, 1, 1);
    ok = ok && WriteAll(file, dir, sizeof dir);

    // From here the parts must be written in exactly the order in which their offsets were
    // assigned: bits, strip offsets, strip sizes, resolutions. Nothing seeks, so a part added or
    // moved would make the directory point to the wrong bytes.
    uint8_t bits[6];
    for (int i = 0; i < 3; ++i)
        PutHost<uint16_t>(bits + 2 * i, 8);
    ok = ok && WriteAll(file, bits, sizeof bits);
    if (strips > 1)
    {
        // In the example of 4 strips the offsets are 8, 8108, 16208 and 24308. The same table is
        // then reused for the sizes 8100, 8100, 8100 and 5700.
        for (uint64_t i = 0; i < strips; ++i)
            table[i] = static_cast<uint32_t>(8 + i * stripSize);
        ok = ok && WriteAll(file, table.get(), 4 * strips);
        for (uint64_t i = 0; i < strips; ++i)
            table[i] = static_cast<uint32_t>(std::min(stripSize, total - i * stripSize));
        ok = ok && WriteAll(file, table.get(), 4 * strips);
    }
    uint8_t resolutions[16];
    // Each resolution is a fraction of two 32-bit numbers, here width / 1 and height / 1; the
    // directory entry with tag 296 declares them to have no absolute unit.
    PutHost<uint32_t>(resolutions, static_cast<uint32_t>(width));
    PutHost<uint32_t>(resolutions + 4, 1);
    PutHost<uint32_t>(resolutions + 8, static_cast<uint32_t>(height));
    PutHost<uint32_t>(resolutions + 12, 1);
    ok = ok && WriteAll(file, resolutions, sizeof resolutions);
    return CloseStream(file, ok);
}

// ---------------------------------------------------------------------------------------
// SGI RGB writer

bool BKImageSaveRGBDataToSGIRGB(const uint8_t* data, const BKIntPair& size,
                                const BKString& fileName)
{
    if (!IsValidImage(data, size) || size.first > kSGIMaxSize || size.second > kSGIMaxSize)
        return false;
    const int width = size.first;
    const int height = size.second;
    FILE* file = fileName.OpenFile(BKFILE_WRITE);
    if (!file)
        return false;

    uint8_t header[kSGIHeaderSize] = {};
    PutBE16(header, kSGIMagic);
    // Two one-byte fields at once: 257 is 0x0101, storage 1 for run-length and 1 byte per channel.
    // The reader takes them apart again.
    PutBE16(header + 2, 257);
    PutBE16(header + 4, 3);
    PutBE16(header + 6, static_cast<uint16_t>(width));
    PutBE16(header + 8, static_cast<uint16_t>(height));
    PutBE16(header + 10, 3);
    PutBE32(header + 16, 255);
    static const char kName[] = "Image dump, Brakvold ASA";
    // Copied without its terminator; the zeroed header supplies it.
    memcpy(header + 24, kName, sizeof kName - 1);
    if (!WriteAll(file, header, sizeof header) || ferror(file))
        return CloseStream(file, false);

    const size_t entries = size_t(height) * 3;
    // In the worst case each value costs two bytes, as a run of one, plus the end byte. 2 * width
    // + 1 would do, so the encoder's size checks do not trigger here.
    const int bufferSize = 2 * width + 10;
    std::unique_ptr<uint32_t[]> starts(new (std::nothrow) uint32_t[entries]);
    std::unique_ptr<uint32_t[]> lengths(new (std::nothrow) uint32_t[entries]);
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[bufferSize]);
    if (!starts || !lengths || !buffer)
    {
        fclose(file);
        return BKReportAllocError("BKImageSaveRGBDataToSGIRGB()", kSourceFile, __LINE__);
    }

    // Rows are written first, because their lengths are known only once they are encoded. The gap
    // left for the two tables is 24 bytes per image row: 3 channels, 2 tables, 4 bytes an entry.
    uint64_t offset = kSGIHeaderSize + uint64_t(height) * 24;
    bool ok = BKFileSetPos(file, static_cast<int64_t>(offset));
    for (int row = 0; ok && row < height; ++row)
    {
        const uint8_t* pixels = data + size_t(row) * size_t(width) * 3;
        for (int channel = 0; ok && channel < 3; ++channel)
        {
            int n = SGIEncodeRow(pixels + channel, 3, width, buffer.get(), bufferSize);
            // Offsets are 32 bits in the file.
            ok = n > 0 && offset + uint64_t(n) <= UINT32_MAX && WriteAll(file, buffer.get(), n);
            // The tables list all rows of red, then green, then blue. With height 10, row 2 of
            // green is entry 12.
            const size_t index = size_t(row) + size_t(channel) * size_t(height);
            // After a failed row these entries mean nothing, but the loop ends and the tables are
            // not written.
            starts[index] = static_cast<uint32_t>(offset);
            lengths[index] = static_cast<uint32_t>(n);
            offset += uint64_t(n);
        }
    }
    if (!ok)
        return CloseStream(file, false);

    // The tables go out big-endian, converted in place.
    for (size_t i = 0; i < entries; ++i)
    {
        // PutBE32 receives the number by value, so overwriting its own storage does not disturb
        // it.
        PutBE32(reinterpret_cast<uint8_t*>(&starts[i]), starts[i]);
        PutBE32(reinterpret_cast<uint8_t*>(&lengths[i]), lengths[i]);
    }
    // Goes back to the gap. The lengths follow the starts directly, at 512 + 12 * height, where
    // the reader looks for them.
    ok = BKFileSetPos(file, kSGIHeaderSize) && WriteAll(file, starts.get(), 4 * entries) &&
         WriteAll(file, lengths.get(), 4 * entries);
    return CloseStream(file, ok);
}

// ---------------------------------------------------------------------------------------
// SGI RGB reader

BKRawSGIImage::~BKRawSGIImage()
{
    // A probed image has already given up its stream.
    if (m_pFile)
        fclose(m_pFile);
    delete[] m_pInput;
    delete[] m_pRows;
    delete[] m_pStartTable;
    delete[] m_pLengthTable;
}

// Null is accepted, since deleting a null pointer does nothing. The read functions below rely on
// this when opening failed.
void BKRawSGIImage::Close(BKRawSGIImage* image)
{
    delete image;
}

BKRawSGIImage* BKRawSGIImageOpen(const BKString& fileName, bool probe)
{
    // A file that cannot be opened passes a null stream, which the next function turns into a null
    // result.
    return BKRawSGIImageOpenStream(fileName.OpenFile(BKFILE_READ), probe);
}

// Takes over the stream: it is closed here on failure or after probing, otherwise by the returned
// object. The caller frees the result with BKRawSGIImage::Close and must not close the stream
// itself.
BKRawSGIImage* BKRawSGIImageOpenStream(FILE* file, bool probe)
{
    if (!file)
        return nullptr;
    BKRawSGIImage* image = new (std::nothrow) BKRawSGIImage;
    if (!image)
    {
        fclose(file);
        BKReportAllocError("BKRawSGIImageOpen()", kSourceFile, __LINE__);
        return nullptr;
    }
    image->m_pFile = file;
    uint8_t header[12];
    if (fread(header, 1, sizeof header, file) != sizeof header || GetBE16(header) != kSGIMagic)
    {
        BKRawSGIImage::Close(image);
        return nullptr;
    }
    image->m_usMagic = GetBE16(header);
    image->m_ucStorage = header[2];
    image->m_ucBytesPerChannel = header[3];
    image->m_usDimension = GetBE16(header + 4);
    image->m_usXSize = GetBE16(header + 6);
    image->m_usYSize = GetBE16(header + 8);
    image->m_usZSize = GetBE16(header + 10);
    // A probe ends after the magic number and the header fields. Without a stream, the result can
    // be asked for its fields but ReadRow and BKRawSGIImageGetData refuse it.
    if (probe)
    {
        fclose(file);
        image->m_pFile = nullptr;
        return image;
    }

    // 64-bit copies, because 65535 * 65535 and the table sizes below would overflow int.
    const int64_t x = image->m_usXSize;
    const int64_t y = image->m_usYSize;
    const int64_t z = image->m_usZSize;
    const int64_t length = StreamLength(file);
    image->m_llFileLength = length;
    // Only the first three channels of 1 byte are read.
    bool ok = length >= kSGIHeaderSize && image->m_ucBytesPerChannel == 1 && z >= 3 && x > 0 &&
              y > 0 && x * y <= kSGIMaxPixels;
    const bool runLength = image->m_ucStorage == 1;
    // Uncompressed files hold one byte per value, so the three channels read must lie completely
    // within the file.
    if (ok && !runLength)
        ok = kSGIHeaderSize + 3 * y * x <= length;
    // Two tables of 4-byte entries for all z channels, including those that are not read.
    if (ok && runLength)
        ok = kSGIHeaderSize + 8 * y * z <= length;
    if (!ok)
    {
        BKRawSGIImage::Close(image);
        return nullptr;
    }

    // Every packet yields at least one byte from at most two, so a row decodes from at
    // most 2 x size + 1 bytes (with the end byte); longer rows hold nothing usable.
    image->m_nInputSize = runLength ? size_t(2 * x + 1) : 0;
    const size_t entries = size_t(3 * y);
    // Room for one row of each of the three channels, used by BKRawSGIImageGetData.
    image->m_pRows = new (std::nothrow) uint8_t[size_t(3 * x)];
    if (runLength)
    {
        image->m_pInput = new (std::nothrow) uint8_t[image->m_nInputSize];
        image->m_pStartTable = new (std::nothrow) uint32_t[entries];
        image->m_pLengthTable = new (std::nothrow) uint32_t[entries];
    }
    if (!image->m_pRows ||
        (runLength && (!image->m_pInput || !image->m_pStartTable || !image->m_pLengthTable)))
    {
        BKRawSGIImage::Close(image);
        BKReportAllocError("BKRawSGIImageOpen()", kSourceFile, __LINE__);
        return nullptr;
    }
    if (runLength)
    {
        // Channels 0 to 2 are the first 3 x size entries of each table.
        std::unique_ptr<uint8_t[]> raw(new (std::nothrow) uint8_t[4 * entries]);
        if (!raw)
        {
            BKRawSGIImage::Close(image);
            BKReportAllocError("BKRawSGIImageOpen()", kSourceFile, __LINE__);
            return nullptr;
        }
        ok = ReadAt(file, kSGIHeaderSize, raw.get(), 4 * entries);
        for (size_t i = 0; ok && i < entries; ++i)
            image->m_pStartTable[i] = GetBE32(raw.get() + 4 * i);
        // The second table starts after the entries of all z channels, not after the part read
        // above. With 10 rows and 4 channels it begins at 512 + 160 = 672.
        ok = ok && ReadAt(file, kSGIHeaderSize + 4 * y * z, raw.get(), 4 * entries);
        for (size_t i = 0; ok && i < entries; ++i)
        {
            image->m_pLengthTable[i] = GetBE32(raw.get() + 4 * i);
            // Added in 64 bits, since two 32-bit numbers could wrap round and pass as a small end.
            // Rows sharing the same data are accepted.
            ok = int64_t(image->m_pStartTable[i]) + int64_t(image->m_pLengthTable[i]) <= length;
        }
        if (!ok)
        {
            BKRawSGIImage::Close(image);
            return nullptr;
        }
    }
    return image;
}

// Reads one channel of one row into buffer, which must hold m_usXSize bytes. Rows count in file
// order. When false is returned, part of the buffer may already have been overwritten.
bool BKRawSGIImage::ReadRow(uint8_t* buffer, int row, int channel)
{
    if (!m_pFile || !buffer || row < 0 || row >= m_usYSize || channel < 0 || channel > 2)
        return false;
    const size_t x = m_usXSize;
    const size_t index = size_t(row) + size_t(channel) * m_usYSize;
    // Storage values other than 1 are read as uncompressed, where the position follows from the
    // index alone: width 100 and index 12 give 512 + 1200 = 1712.
    if (m_ucStorage != 1)
        return ReadAt(m_pFile, kSGIHeaderSize + int64_t(index * x), buffer, x);

    // The length comes from the file and may exceed the input buffer, so it is cut to the buffer's
    // size.
    const size_t available = std::min<size_t>(m_pLengthTable[index], m_nInputSize);
    if (!ReadAt(m_pFile, m_pStartTable[index], m_pInput, available))
        return false;
    size_t in = 0;
    size_t out = 0;
    for (;;)
    {
        // Input that runs out before the end byte makes the row fail.
        if (in >= available)
            return false;
        const uint8_t b = m_pInput[in++];
        const size_t n = b & 0x7F;
        if (n == 0)
            break;
        // Checked before copying, so a packet cannot write past the end of the row.
        if (out + n > x)
            return false;
        // Bit 7 set means n separate values follow; clear means one value repeated n times.
        if (b & 0x80)
        {
            if (in + n > available)
                return false;
            memcpy(buffer + out, m_pInput + in, n);
            in += n;
        }
        else
        {
            if (in >= available)
                return false;
            memset(buffer + out, m_pInput[in++], n);
        }
        out += n;
    }
    // A row that ends early is refused too, as the rest of the buffer would hold no decoded
    // values.
    return out == x;
}

bool BKRawSGIImageGetData(BKRawSGIImage* reader, BKRGBImage& image)
{
    if (!reader || !reader->m_pFile)
        return false;
    const int width = reader->m_usXSize;
    const int height = reader->m_usYSize;
    // After this point a failure leaves the image allocated, with the rows decoded so far.
    if (!image.Alloc(width, height, true))
        return false;
    uint8_t* pixels = image.GetData();
    // Steps by the image's own pixel size; bytes beyond the first three of a pixel are not set
    // here.
    const int bpp = image.GetBytesPerPixel();
    uint8_t* red = reader->m_pRows;
    uint8_t* green = red + width;
    uint8_t* blue = green + width;
    for (int row = 0; row < height; ++row)
    {
        if (!reader->ReadRow(red, row, 0) || !reader->ReadRow(green, row, 1) ||
            !reader->ReadRow(blue, row, 2))
            return false;
        // File rows go to the same row numbers in memory, the counterpart of the writer, so an
        // image written and read back keeps its orientation.
        uint8_t* out = pixels + size_t(row) * size_t(width) * bpp;
        for (int i = 0; i < width; ++i, out += bpp)
        {
            out[0] = red[i];
            out[1] = green[i];
            out[2] = blue[i];
        }
    }
    return true;
}

bool BKReadSGIImage(const BKString& fileName, BKRGBImage& image)
{
    BKRawSGIImage* reader = BKRawSGIImageOpen(fileName, false);
    const bool ok = reader && BKRawSGIImageGetData(reader, image);
    BKRawSGIImage::Close(reader);
    return ok;
}

bool BKReadSGIImageFromMemory(const uint8_t* bytes, size_t length, BKRGBImage& image)
{
    if (!bytes || length == 0)
        return false;
    // The const_cast serves fmemopen's signature; the read mode keeps the bytes unchanged. They
    // must stay valid until the reader is closed, which happens before returning.
    FILE* file = fmemopen(const_cast<uint8_t*>(bytes), length, "rb");
    BKRawSGIImage* reader = BKRawSGIImageOpenStream(file, false);
    const bool ok = reader && BKRawSGIImageGetData(reader, image);
    BKRawSGIImage::Close(reader);
    return ok;
}

bool BKIsSGIFile(const BKString& fileName)
{
    // Probing looks at the first 12 bytes and their magic number. A file accepted here can still
    // be refused by BKReadSGIImage, for example with fewer than three channels.
    BKRawSGIImage* reader = BKRawSGIImageOpen(fileName, true);
    BKRawSGIImage::Close(reader);
    return reader != nullptr;
}
