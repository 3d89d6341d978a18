/*
 * Turns an RGB image into a GIF file. The entry point checks the size, allocates one BKGIFState
 * and builds the palette. The encoder then writes the headers and starts the compressor, which
 * pulls pixels one at a time through a callback. The callback dithers a whole row at once and
 * keeps it in the state. Codes travel the other way: packed into bits, then bytes, then
 * length-prefixed blocks. The state carries the counters of all these stages, so one object serves
 * one write at a time.
 */
#include "BKOImageGIF.h"

#include "BKOFile.h"
#include "BKOObject.h"
#include "BKOString.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace
{
const char kSourceFile[] = "BKOImageGIF";

constexpr int kMaxSize = 65535;
// A prime larger than the 4096 possible codes: a free slot remains for a probe to end on, and any
// probe step from 1 to 5002 visits the whole table.
constexpr int kHashSize = 5003;
constexpr int kMaxBits = 12;
constexpr int kMaxMaxCode = 1 << kMaxBits;
constexpr int kBlockSize = 254;
// An exponent below 1 lifts the middle tones: 64 becomes 101, while 0 and 255 stay put.
constexpr float kGamma = 0.6666667f;

// Levels and palette multipliers of red, green and blue.
constexpr int kLevels[3] = {8, 8, 4};
// Red takes the low three bits of an index, green the next three, blue the top two. The highest
// levels give 7 + 7 * 8 + 3 * 64 = 255.
constexpr int kMultipliers[3] = {1, 8, 64};

struct BKGIFTables
{
    uint8_t gamma[256];
    // [channel][row mod 4][column mod 4][value]: the channel's level times its multiplier.
    uint8_t dither[3][4][4][256];

    // Precomputes both lookups, so a pixel costs three gamma and three dither lookups and two
    // additions.
    BKGIFTables()
    {
        for (int v = 0; v < 256; ++v)
            gamma[v] = static_cast<uint8_t>(
                std::trunc(255.0f * std::pow(static_cast<float>(v) / 255.0f, kGamma) + 0.5f));
        static const int kThresholds[16] = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};
        for (int c = 0; c < 3; ++c)
        {
            // Scales 0 to 255 onto sixteenths of a level. For red top is 113: value 128 gives 56,
            // that is level 3 and remainder 8, so the 8 cells with thresholds below 8 show level 4
            // and the other 8 show level 3.
            const int top = 16 * kLevels[c] - 15;
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                {
                    const int d = kThresholds[4 * x + y];
                    for (int v = 0; v < 256; ++v)
                    {
                        int f = v * top / 255;
                        // Value 255 reaches top itself. Without the step back, red 255 would
                        // become level 8 in the cell with threshold 0 and spill into green's bits.
                        if (f == top)
                            f = top - 1;
                        const int level = f / 16 + (f % 16 > d ? 1 : 0);
                        dither[c][y][x][v] = static_cast<uint8_t>(level * kMultipliers[c]);
                    }
                }
        }
    }
};

const BKGIFTables& GetTables()
{
    // Built on the first call and shared by later writes.
    static const BKGIFTables tables;
    return tables;
}

struct BKGIFState;
using BKGIFPixelFunc = int (*)(BKGIFState& state, int column, int row);

struct BKGIFState
{
    FILE* file = nullptr;
    const uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    // Palette indices of the prepared row; -1: none prepared.
    uint8_t* indices = nullptr;
    int preparedRow = -1;

    int64_t pixelsLeft = 0;
    int column = 0;
    int row = 0;

    // An entry is (pixel << 12) + prefix code, or -1 for a free slot; hashCodes holds the code
    // given to that string.
    int32_t hashKeys[kHashSize];
    uint16_t hashCodes[kHashSize];
    // The code the next new string will get.
    int freeCode = 0;
    int bits = 0;
    int maxCode = 0;
    int initBits = 0;
    int clearCode = 0;
    int endCode = 0;
    // Set just before a clear code goes out, so that the clear code still has the old width and
    // the width drops only after it.
    bool clearPending = false;
    uint32_t accumulator = 0;
    int accumulatedBits = 0;
    uint8_t block[kBlockSize];
    int blockCount = 0;
};

// Rows are asked top-down; the input is bottom-up.
int BKGIFGetPixel(BKGIFState& s, int column, int row)
{
    // The row is converted when its first pixel is asked for, and the calls for its other columns
    // read the stored indices.
    if (row != s.preparedRow)
    {
        const BKGIFTables& t = GetTables();
        const uint8_t* in = s.data + size_t(s.height - 1 - row) * size_t(s.width) * 3;
        const int y = row & 3;
        for (int x = 0; x < s.width; ++x, in += 3)
        {
            const int dx = x & 3;
            s.indices[x] = static_cast<uint8_t>(t.dither[0][y][dx][t.gamma[in[0]]] +
                                                t.dither[1][y][dx][t.gamma[in[1]]] +
                                                t.dither[2][y][dx][t.gamma[in[2]]]);
        }
        s.preparedRow = row;
    }
    return s.indices[column];
}

void FlushBlock(BKGIFState& s)
{
    // An empty block is skipped because a length byte of 0 would end the image data.
    if (s.blockCount > 0)
    {
        fputc(s.blockCount, s.file);
        fwrite(s.block, 1, size_t(s.blockCount), s.file);
        s.blockCount = 0;
    }
}

void PutByte(BKGIFState& s, uint8_t b)
{
    s.block[s.blockCount++] = b;
    if (s.blockCount >= kBlockSize)
        FlushBlock(s);
}

void ClearHash(BKGIFState& s)
{
    for (int32_t& key : s.hashKeys)
        key = -1;
}

void Output(BKGIFState& s, int code)
{
    // Codes are packed from the low bit up. At 9 bits, code 256 sends byte 0 and leaves one bit of
    // value 1; code 5 then enters at bit 1, giving 11, which goes out as the next byte with 2 bits
    // left over.
    s.accumulator &= (uint32_t(1) << s.accumulatedBits) - 1;
    s.accumulator |= uint32_t(code) << s.accumulatedBits;
    s.accumulatedBits += s.bits;
    while (s.accumulatedBits >= 8)
    {
        PutByte(s, static_cast<uint8_t>(s.accumulator & 0xFF));
        s.accumulator >>= 8;
        s.accumulatedBits -= 8;
    }
    if (s.clearPending)
    {
        s.bits = s.initBits;
        s.maxCode = (1 << s.bits) - 1;
        s.clearPending = false;
    }
    else if (s.freeCode > s.maxCode)
    {
        // The code just written had the old width. With 9 bits, maxCode is 511, so once freeCode
        // is 512 the following codes take 10 bits. At 12 bits maxCode becomes 4096, which freeCode
        // cannot exceed, so the width stops there.
        ++s.bits;
        s.maxCode = s.bits == kMaxBits ? kMaxMaxCode : (1 << s.bits) - 1;
    }
    if (code == s.endCode)
    {
        // The last partial byte goes out with zeros in its unused high bits.
        if (s.accumulatedBits > 0)
            PutByte(s, static_cast<uint8_t>(s.accumulator & 0xFF));
        s.accumulatedBits = 0;
        FlushBlock(s);
        fflush(s.file);
    }
}

// The next pixel left to right, rows top to bottom; -1 after the last.
int NextPixel(BKGIFState& s, BKGIFPixelFunc getPixel)
{
    if (s.pixelsLeft == 0)
        return -1;
    --s.pixelsLeft;
    const int pixel = getPixel(s, s.column, s.row);
    if (++s.column == s.width)
    {
        s.column = 0;
        ++s.row;
    }
    return pixel;
}

// LZW: code stands for the longest string matched so far and c is the next pixel. If code plus c
// is known, its code replaces code; otherwise code is written, the longer string is entered and
// matching restarts at c. Needs at least one pixel, which the caller's size check ensures.
bool BKGIFCompress(BKGIFState& s, int initBits, FILE* file, BKGIFPixelFunc getPixel)
{
    s.file = file;
    s.initBits = initBits;
    s.bits = initBits;
    // For 8-bit pixels initBits is 9: maxCode 511, clear code 256, end code 257 and first free
    // code 258.
    s.maxCode = (1 << s.bits) - 1;
    s.clearCode = 1 << (initBits - 1);
    s.endCode = s.clearCode + 1;
    s.freeCode = s.clearCode + 2;
    s.clearPending = false;
    s.accumulator = 0;
    s.accumulatedBits = 0;
    s.blockCount = 0;

    // The first probe is (pixel << shift) XOR code, which stays below the table size.
    int shift = 0;
    for (long f = kHashSize; f < 65536; f *= 2)
        ++shift;
    // The loop doubles 5003 four times before passing 65536, so shift becomes 4 and the probe at
    // most 4095.
    shift = 8 - shift;

    ClearHash(s);
    Output(s, s.clearCode);
    int code = NextPixel(s, getPixel);
    int c;
    while ((c = NextPixel(s, getPixel)) >= 0)
    {
        const int32_t key = (int32_t(c) << kMaxBits) + code;
        int i = (c << shift) ^ code;
        bool found = false;
        if (s.hashKeys[i] == key)
            found = true;
        else if (s.hashKeys[i] >= 0)
        {
            // Slot 0 needs its own step, since kHashSize - 0 would lead back to the same slot.
            // When the search fails, i rests on a free slot, which the insertion below uses.
            const int step = i == 0 ? 1 : kHashSize - i;
            do
            {
                i -= step;
                if (i < 0)
                    i += kHashSize;
                if (s.hashKeys[i] == key)
                {
                    found = true;
                    break;
                }
            } while (s.hashKeys[i] >= 0);
        }
        if (found)
        {
            code = s.hashCodes[i];
            continue;
        }
        Output(s, code);
        code = c;
        if (s.freeCode < kMaxMaxCode)
        {
            s.hashCodes[i] = static_cast<uint16_t>(s.freeCode++);
            s.hashKeys[i] = key;
        }
        else
        {
            // All 4096 codes are taken, so the table starts over. The current pair is not entered,
            // but c carries on as the new prefix.
            ClearHash(s);
            s.freeCode = s.clearCode + 2;
            s.clearPending = true;
            Output(s, s.clearCode);
        }
    }
    Output(s, code);
    Output(s, s.endCode);
    return ferror(file) == 0;
}

void PutLE16(FILE* file, int value)
{
    fputc(value & 0xFF, file);
    fputc((value >> 8) & 0xFF, file);
}

bool BKGIFEncode(BKGIFState& s, FILE* file, int width, int height, int background, int bitsPerPixel,
                 const uint8_t* red, const uint8_t* green, const uint8_t* blue,
                 BKGIFPixelFunc getPixel)
{
    // The three colour arrays must hold this many entries, 256 for 8 bits.
    const int colors = 1 << bitsPerPixel;
    s.pixelsLeft = int64_t(width) * height;
    s.column = 0;
    s.row = 0;

    fwrite("GIF87a", 1, 6, file);
    PutLE16(file, width);
    PutLE16(file, height);
    // Global colour table, colour resolution and table size as bits per pixel.
    fputc(0x80 | ((bitsPerPixel - 1) << 4) | (bitsPerPixel - 1), file);
    fputc(background, file);
    fputc(0, file);
    for (int i = 0; i < colors; ++i)
    {
        fputc(red[i], file);
        fputc(green[i], file);
        fputc(blue[i], file);
    }
    fputc(',', file);
    PutLE16(file, 0);
    PutLE16(file, 0);
    PutLE16(file, width);
    PutLE16(file, height);
    // No local colour table and no interlacing, so rows follow top to bottom.
    fputc(0x00, file);
    // GIF allows no code size below 2, even for two colours. The compressor starts one bit wider
    // to make room for the clear and end codes.
    const int codeSize = bitsPerPixel < 2 ? 2 : bitsPerPixel;
    fputc(codeSize, file);
    if (!BKGIFCompress(s, codeSize + 1, file, getPixel))
        return false;
    // The empty block that ends the image data, followed by the file trailer.
    fputc(0, file);
    fputc(';', file);
    return fflush(file) == 0 && ferror(file) == 0;
}
} // namespace

bool BKImageSaveRGBDataToGIF(const uint8_t* data, const BKIntPair& size, const BKString& fileName)
{
    if (!data || size.first < 1 || size.second < 1 || size.first > kMaxSize ||
        size.second > kMaxSize)
        return false;
    // On the heap, as the hash tables alone take about 30 KB. Both allocations come before the
    // file is opened, so running out of memory creates no file.
    std::unique_ptr<BKGIFState> state(new (std::nothrow) BKGIFState);
    std::unique_ptr<uint8_t[]> indices(new (std::nothrow) uint8_t[size_t(size.first)]);
    if (!state || !indices)
        return BKReportAllocError("BKImageSaveRGBDataToGIF()", kSourceFile, __LINE__);
    state->data = data;
    state->width = size.first;
    state->height = size.second;
    state->indices = indices.get();
    state->preparedRow = -1;

    FILE* file = fileName.OpenFile(BKFILE_WRITE);
    if (!file)
        return BKReportDebugError("BKImageSaveRGBDataToGIF()", kSourceFile, __LINE__,
                                  "Cannot create file: %s", fileName.GetText());

    uint8_t red[256], green[256], blue[256];
    for (int i = 0; i < 256; ++i)
    {
        // Undoes the index layout of the dither tables: index 10 is red level 2 and green level 1,
        // giving 72, 36, 0.
        red[i] = static_cast<uint8_t>((i % 8) * 255 / 7);
        green[i] = static_cast<uint8_t>(((i / 8) % 8) * 255 / 7);
        blue[i] = static_cast<uint8_t>((i / 64) * 85);
    }
    if (!BKGIFEncode(*state, file, size.first, size.second, 0, 8, red, green, blue, BKGIFGetPixel))
    {
        fclose(file);
        return false;
    }
    if (fclose(file) != 0)
        return BKReportDebugError("BKImageSaveRGBDataToGIF()", kSourceFile, __LINE__,
                                  "Cannot close file: %s", fileName.GetText());
    return true;
}
