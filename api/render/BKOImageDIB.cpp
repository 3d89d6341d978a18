#include "BKOImageDIB.h"

#include "BKOFile.h"
#include "BKOString.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <new>

namespace
{
constexpr int kNoData = 1006;
constexpr int kCreateError = 1102;
constexpr int kOpenError = 1104;
constexpr int kReadError = 1105;
constexpr int kWriteError = 1106;
constexpr int kPositionError = 1108;
constexpr int kUnsupportedFormat = 1109;

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
constexpr int64_t kMaxPixelBytes = 0x7fffffff;

// The first 16 entries of the stock default palette, as red, green, blue.
constexpr uint8_t kDefaultPalette16[16][3] = {
    {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},
    {0, 0, 128},     {128, 0, 128},   {0, 128, 128},   {192, 192, 192},
    {192, 220, 192}, {166, 202, 240}, {255, 251, 240}, {160, 160, 164},
    {128, 128, 128}, {255, 0, 0},     {0, 255, 0},     {255, 255, 0}};

// The 16 fixed colours that start the halftone palette.
constexpr uint8_t kHalftoneFixed16[16][3] = {
    {0, 0, 0},     {255, 255, 255}, {0, 0, 255},     {0, 255, 0},    {0, 255, 255}, {255, 0, 0},
    {255, 0, 255}, {255, 255, 0},   {0, 0, 128},     {0, 128, 0},    {0, 128, 128}, {128, 0, 0},
    {128, 0, 128}, {128, 128, 0},   {128, 128, 128}, {192, 192, 192}};

bool IsValidBitCount(int bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

uint16_t Get16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t Get32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

void Put16(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void Put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

void DecodeInfoHeader(const uint8_t* p, BKBitmapInfoHeader& h)
{
    h.biSize = Get32(p);
    h.biWidth = static_cast<int32_t>(Get32(p + 4));
    h.biHeight = static_cast<int32_t>(Get32(p + 8));
    h.biPlanes = Get16(p + 12);
    h.biBitCount = Get16(p + 14);
    h.biCompression = Get32(p + 16);
    h.biSizeImage = Get32(p + 20);
    h.biXPelsPerMeter = static_cast<int32_t>(Get32(p + 24));
    h.biYPelsPerMeter = static_cast<int32_t>(Get32(p + 28));
    h.biClrUsed = Get32(p + 32);
    h.biClrImportant = Get32(p + 36);
}

void EncodeInfoHeader(const BKBitmapInfoHeader& h, uint8_t* p)
{
    Put32(p, h.biSize);
    Put32(p + 4, static_cast<uint32_t>(h.biWidth));
    Put32(p + 8, static_cast<uint32_t>(h.biHeight));
    Put16(p + 12, h.biPlanes);
    Put16(p + 14, h.biBitCount);
    Put32(p + 16, h.biCompression);
    Put32(p + 20, h.biSizeImage);
    Put32(p + 24, static_cast<uint32_t>(h.biXPelsPerMeter));
    Put32(p + 28, static_cast<uint32_t>(h.biYPelsPerMeter));
    Put32(p + 32, h.biClrUsed);
    Put32(p + 36, h.biClrImportant);
}

// Pixel bytes of a header the sections can hold (positive size, known depth, uncompressed
// or bit fields at 16 and 32 bits, at most kMaxPixelBytes), else -1.
int64_t SectionPixelBytes(const BKBitmapInfoHeader& h)
{
    if (h.biWidth < 1 || h.biHeight < 1 || !IsValidBitCount(h.biBitCount))
        return -1;
    const bool fields =
        h.biCompression == BK_BI_BITFIELDS && (h.biBitCount == 16 || h.biBitCount == 32);
    if (h.biCompression != BK_BI_RGB && !fields)
        return -1;
    const int64_t stride = BKDIBRowStride(h.biWidth, h.biBitCount);
    if (stride > kMaxPixelBytes / h.biHeight)
        return -1;
    return stride * h.biHeight;
}

std::unique_ptr<uint8_t[]> AllocPixels(int64_t bytes)
{
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[static_cast<size_t>(bytes)]());
}

struct Rgb
{
    uint8_t r, g, b;
};

// Reads the pixels of one bitmap as RGB, whatever its depth.
class PixelReader
{
public:
    explicit PixelReader(const BKDIBSection& dib) : m_Info(dib.GetBitmapInfo())
    {
        m_iBits = m_Info.bmiHeader.biBitCount;
        m_pBits = dib.GetBits();
        m_llStride = dib.GetStride();
        uint32_t masks[3];
        dib.GetPixelMasks(masks);
        for (int c = 0; c < 3; ++c)
            m_Channels[c] = BKDIBChannel(masks[c]);
    }

    Rgb Get(int x, int y) const
    {
        const uint8_t* row = m_pBits + y * m_llStride;
        switch (m_iBits)
        {
        case 1:
            return Entry((row[x >> 3] >> (7 - (x & 7))) & 1);
        case 4:
            return Entry((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15);
        case 8:
            return Entry(row[x]);
        case 16:
            return Split(Get16(row + 2 * int64_t(x)));
        case 24:
        {
            const uint8_t* p = row + 3 * int64_t(x);
            return {p[2], p[1], p[0]};
        }
        default:
            return Split(Get32(row + 4 * int64_t(x)));
        }
    }

private:
    Rgb Entry(int index) const
    {
        const BKRGBQuad& q = m_Info.bmiColors[index];
        return {q.rgbRed, q.rgbGreen, q.rgbBlue};
    }
    Rgb Split(uint32_t pixel) const
    {
        return {m_Channels[0].Extract(pixel), m_Channels[1].Extract(pixel),
                m_Channels[2].Extract(pixel)};
    }

    const BKBitmapInfo& m_Info;
    int m_iBits = 0;
    const uint8_t* m_pBits = nullptr;
    int64_t m_llStride = 0;
    BKDIBChannel m_Channels[3];
};

// Nearest colour of a table by squared distance (the lowest index on ties), remembering
// the last answer since neighbouring pixels mostly repeat.
class NearestColor
{
public:
    NearestColor(const BKRGBQuad* table, int count) : m_pTable(table), m_nCount(count) {}

    int Find(const Rgb& c)
    {
        const uint32_t key = (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
        if (m_bHasLast && key == m_uLastKey)
            return m_iLast;
        int best = 0;
        int bestDistance = INT32_MAX;
        for (int i = 0; i < m_nCount && bestDistance; ++i)
        {
            const int dr = c.r - m_pTable[i].rgbRed;
            const int dg = c.g - m_pTable[i].rgbGreen;
            const int db = c.b - m_pTable[i].rgbBlue;
            const int d = dr * dr + dg * dg + db * db;
            if (d < bestDistance)
            {
                bestDistance = d;
                best = i;
            }
        }
        m_bHasLast = true;
        m_uLastKey = key;
        m_iLast = best;
        return best;
    }

private:
    const BKRGBQuad* m_pTable;
    int m_nCount;
    bool m_bHasLast = false;
    uint32_t m_uLastKey = 0;
    int m_iLast = 0;
};

void SetQuad(BKRGBQuad& q, uint8_t r, uint8_t g, uint8_t b)
{
    q.rgbRed = r;
    q.rgbGreen = g;
    q.rgbBlue = b;
    q.rgbReserved = 0;
}

// Closes the stream of a failed load or save and records the error.
bool FailFile(FILE* file, BKErrorBase& error, const BKString& location, int code, const char* what)
{
    fclose(file);
    return error.SetError(location, code, "%S", what);
}
} // namespace

int64_t BKDIBRowStride(int64_t width, int bitsPerPixel)
{
    if (width < 0 || !IsValidBitCount(bitsPerPixel))
        return -1;
    return (width * bitsPerPixel + 31) / 32 * 4;
}

int BKDIBColorCount(int bitsPerPixel)
{
    switch (bitsPerPixel)
    {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

uint32_t BKBitmapInfoColorCount(const BKBitmapInfoHeader& header)
{
    if (header.biClrUsed)
        return header.biClrUsed;
    if (header.biBitCount <= 8)
        return static_cast<uint32_t>(BKDIBColorCount(header.biBitCount));
    if ((header.biBitCount == 16 || header.biBitCount == 32) && header.biCompression != BK_BI_RGB)
        return 3;
    return 0;
}

BKDIBSection::BKDIBSection()
{
    SetClassName("BKDIBSection");
    Clear();
}

BKDIBSection::~BKDIBSection() = default;

void BKDIBSection::Clear()
{
    m_pBits.reset();
    m_pPalette.reset();
    std::memset(&m_BitmapInfo, 0, sizeof(m_BitmapInfo));
    m_iUsage = BK_DIB_RGB_COLORS;
    m_nColors = 0;
}

int64_t BKDIBSection::GetStride() const
{
    return std::max<int64_t>(
        0, BKDIBRowStride(m_BitmapInfo.bmiHeader.biWidth, m_BitmapInfo.bmiHeader.biBitCount));
}

BKDIBChannel::BKDIBChannel(uint32_t mask) : m_uMask(mask)
{
    if (mask)
    {
        m_iShift = std::countr_zero(mask);
        m_iWidth = std::bit_width(mask >> m_iShift);
    }
}

void BKDIBSection::GetPixelMasks(uint32_t masks[3]) const
{
    if (m_BitmapInfo.bmiHeader.biCompression == BK_BI_BITFIELDS)
    {
        for (int c = 0; c < 3; ++c)
            masks[c] = GetColorMask(c);
    }
    else if (m_BitmapInfo.bmiHeader.biBitCount == 16)
    {
        masks[0] = 0x7c00;
        masks[1] = 0x03e0;
        masks[2] = 0x001f;
    }
    else
    {
        masks[0] = 0xff0000;
        masks[1] = 0x00ff00;
        masks[2] = 0x0000ff;
    }
}

uint32_t BKDIBSection::GetColorMask(int channel) const
{
    if (channel < 0 || channel > 2)
        return 0;
    const BKRGBQuad& q = m_BitmapInfo.bmiColors[channel];
    return uint32_t(q.rgbBlue) | (uint32_t(q.rgbGreen) << 8) | (uint32_t(q.rgbRed) << 16) |
           (uint32_t(q.rgbReserved) << 24);
}

bool BKDIBSection::Adopt(const BKBitmapInfo& info, std::unique_ptr<uint8_t[]> bits)
{
    m_BitmapInfo = info;
    BKBitmapInfoHeader& h = m_BitmapInfo.bmiHeader;
    h.biSize = kInfoHeaderSize;
    h.biPlanes = 1;
    h.biSizeImage = static_cast<uint32_t>(SectionPixelBytes(h));
    h.biClrUsed = std::min<uint32_t>(h.biClrUsed, 256);
    m_nColors = static_cast<int>(std::min<uint32_t>(BKBitmapInfoColorCount(h), 256));
    m_iUsage = BK_DIB_RGB_COLORS;
    m_pBits = std::move(bits);
    CreatePalette();
    return true;
}

bool BKDIBSection::CreateRGB24(const BKIntPair& size)
{
    Clear();
    BKBitmapInfo info;
    std::memset(&info, 0, sizeof(info));
    info.bmiHeader.biWidth = size.first;
    info.bmiHeader.biHeight = size.second;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BK_BI_RGB;
    const int64_t bytes = SectionPixelBytes(info.bmiHeader);
    if (bytes < 0)
        return false;
    std::unique_ptr<uint8_t[]> bits = AllocPixels(bytes);
    if (!bits)
        return false;
    return Adopt(info, std::move(bits));
}

bool BKDIBSection::CreateFromBitmapInfo(const BKBitmapInfo& info, const void* bits)
{
    // Header and pixels are copied before this section is cleared: they may be its own.
    const BKBitmapInfo copy = info;
    const int64_t bytes = SectionPixelBytes(copy.bmiHeader);
    std::unique_ptr<uint8_t[]> pixels = bytes < 0 ? nullptr : AllocPixels(bytes);
    if (pixels && bits)
    {
        const uint32_t given = copy.bmiHeader.biSizeImage;
        const int64_t n = given ? std::min<int64_t>(given, bytes) : bytes;
        std::memcpy(pixels.get(), bits, static_cast<size_t>(n));
    }
    Clear();
    if (!pixels)
        return false;
    return Adopt(copy, std::move(pixels));
}

bool BKDIBSection::CreateFromDIB(const BKDIBSection& source, int bitsPerPixel,
                                 const BKRGBQuad* colorTable)
{
    const BKBitmapInfoHeader& sh = source.GetHeader();
    const int depth = bitsPerPixel ? bitsPerPixel : sh.biBitCount;
    BKBitmapInfo info;
    std::memset(&info, 0, sizeof(info));
    BKBitmapInfoHeader& h = info.bmiHeader;
    h.biWidth = sh.biWidth;
    h.biHeight = sh.biHeight;
    h.biBitCount = static_cast<uint16_t>(depth);
    h.biCompression = BK_BI_RGB;
    const int64_t bytes = source.GetBits() ? SectionPixelBytes(h) : -1;
    if (bytes < 0)
    {
        Clear();
        return false;
    }

    const int entries = BKDIBColorCount(depth);
    if (colorTable && entries)
        std::memcpy(info.bmiColors, colorTable, sizeof(info.bmiColors));
    else if (depth == 1)
        SetQuad(info.bmiColors[1], 255, 255, 255);
    else if (depth == 4 && sh.biBitCount == 4)
        std::memcpy(info.bmiColors, source.GetBitmapInfo().bmiColors, 16 * sizeof(BKRGBQuad));
    else if (depth == 4)
    {
        for (int i = 0; i < 16; ++i)
            SetQuad(info.bmiColors[i], kDefaultPalette16[i][0], kDefaultPalette16[i][1],
                    kDefaultPalette16[i][2]);
    }
    else if (depth == 8 && sh.biBitCount <= 8)
        std::memcpy(info.bmiColors, source.GetBitmapInfo().bmiColors, sizeof(info.bmiColors));
    else if (depth == 8)
    {
        std::unique_ptr<BKLogPalette> halftone;
        if (!BKCreateHalftonePalette(halftone, 256))
        {
            Clear();
            return false;
        }
        for (int i = 0; i < 256; ++i)
        {
            const BKPaletteEntry& e = halftone->palPalEntry[i];
            SetQuad(info.bmiColors[i], e.peRed, e.peGreen, e.peBlue);
        }
    }

    std::unique_ptr<uint8_t[]> pixels = AllocPixels(bytes);
    if (!pixels)
    {
        Clear();
        return false;
    }
    const int64_t stride = BKDIBRowStride(h.biWidth, depth);
    const PixelReader reader(source);
    NearestColor nearest(info.bmiColors, entries);
    for (int y = 0; y < h.biHeight; ++y)
    {
        uint8_t* row = pixels.get() + y * stride;
        for (int x = 0; x < h.biWidth; ++x)
        {
            const Rgb c = reader.Get(x, y);
            switch (depth)
            {
            case 1:
                row[x >> 3] |= static_cast<uint8_t>(nearest.Find(c) << (7 - (x & 7)));
                break;
            case 4:
                row[x >> 1] |= static_cast<uint8_t>(nearest.Find(c) << ((x & 1) ? 0 : 4));
                break;
            case 8:
                row[x] = static_cast<uint8_t>(nearest.Find(c));
                break;
            case 16:
                Put16(row + 2 * int64_t(x), ((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3));
                break;
            case 24:
            {
                uint8_t* p = row + 3 * int64_t(x);
                p[0] = c.b;
                p[1] = c.g;
                p[2] = c.r;
                break;
            }
            default:
                Put32(row + 4 * int64_t(x), (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b);
                break;
            }
        }
    }
    Clear();
    return Adopt(info, std::move(pixels));
}

bool BKDIBSection::CreatePalette()
{
    m_pPalette.reset();
    if (!m_pBits)
        return false;
    const int bits = m_BitmapInfo.bmiHeader.biBitCount;
    if (bits > 8 || m_nColors < 1)
        return BKCreateHalftonePalette(m_pPalette, bits > 8 ? 256 : m_nColors);
    std::unique_ptr<BKLogPalette> palette(new (std::nothrow) BKLogPalette());
    if (!palette)
        return BKCreateHalftonePalette(m_pPalette, m_nColors);
    palette->palVersion = 0x300;
    palette->palNumEntries = static_cast<uint16_t>(m_nColors);
    // Only the entries the depth can index come from the table; the rest stay 0.
    const int readable = std::min(m_nColors, BKDIBColorCount(bits));
    for (int i = 0; i < readable; ++i)
    {
        const BKRGBQuad& q = m_BitmapInfo.bmiColors[i];
        palette->palPalEntry[i] = {q.rgbRed, q.rgbGreen, q.rgbBlue, 0};
    }
    m_pPalette = std::move(palette);
    return true;
}

bool BKCreateHalftonePalette(std::unique_ptr<BKLogPalette>& palette, int entries)
{
    if (entries < 1 || entries > 256)
        entries = 256;
    palette.reset(new (std::nothrow) BKLogPalette());
    if (!palette)
        return false;
    palette->palVersion = 0x300;
    palette->palNumEntries = static_cast<uint16_t>(entries);
    int n = 0;
    auto add = [&](int r, int g, int b)
    {
        if (n < entries)
            palette->palPalEntry[n++] = {static_cast<uint8_t>(r), static_cast<uint8_t>(g),
                                         static_cast<uint8_t>(b), 0};
    };
    for (const auto& c : kHalftoneFixed16)
        add(c[0], c[1], c[2]);
    for (int b = 0; b < 6; ++b)
        for (int g = 0; g < 6; ++g)
            for (int r = 0; r < 6; ++r)
                add(r * 51, g * 51, b * 51);
    for (int k = 0; k < 24; ++k)
        add(k * 255 / 23, k * 255 / 23, k * 255 / 23);
    return true;
}

bool BKDIBSection::Save(const BKString& fileName)
{
    static const char* const kFunction = "BKDIBSection::Save()";
    if (!m_pBits)
        return m_Error.SetError(BK_LOCATION(kFunction), kNoData, "The bitmap has no pixels");
    FILE* file = fileName.OpenFile(BKFILE_WRITE);
    if (!file)
        return m_Error.SetError(BK_LOCATION(kFunction), kCreateError, BKString());

    const uint32_t imageSize = m_BitmapInfo.bmiHeader.biSizeImage;
    const uint32_t tableBytes = 4u * static_cast<uint32_t>(m_nColors);
    uint8_t fileHeader[kFileHeaderSize] = {'B', 'M'};
    Put32(fileHeader + 2, imageSize + tableBytes + kFileHeaderSize + kInfoHeaderSize);
    Put32(fileHeader + 10, kFileHeaderSize + kInfoHeaderSize + tableBytes);
    uint8_t info[kInfoHeaderSize + 4 * 256];
    EncodeInfoHeader(m_BitmapInfo.bmiHeader, info);
    std::memcpy(info + kInfoHeaderSize, m_BitmapInfo.bmiColors, tableBytes);

    if (fwrite(fileHeader, kFileHeaderSize, 1, file) != 1 ||
        fwrite(info, kInfoHeaderSize + tableBytes, 1, file) != 1 ||
        (imageSize && fwrite(m_pBits.get(), imageSize, 1, file) != 1))
        return FailFile(file, m_Error, BK_LOCATION(kFunction), kWriteError, "");
    if (fclose(file) != 0)
        return m_Error.SetError(BK_LOCATION(kFunction), kWriteError, BKString());
    return true;
}

bool BKDIBSection::Load(const BKString& fileName)
{
    static const char* const kFunction = "BKDIBSection::Load()";
    Clear();
    FILE* file = fileName.OpenFile(BKFILE_READ);
    if (!file)
        return m_Error.SetError(BK_LOCATION(kFunction), kOpenError, BKString());
    const int64_t fileSize = BKFileGetLength(file);

    uint8_t fileHeader[kFileHeaderSize];
    if (fread(fileHeader, kFileHeaderSize, 1, file) != 1)
        return FailFile(file, m_Error, BK_LOCATION(kFunction), kReadError,
                        "The file header is incomplete");
    if (fileHeader[0] != 'B' || fileHeader[1] != 'M' || Get16(fileHeader + 6) ||
        Get16(fileHeader + 8))
        return FailFile(file, m_Error, BK_LOCATION(kFunction), kUnsupportedFormat,
                        "Not a BMP file header");
    if (Get32(fileHeader + 2) != fileSize)
        return FailFile(file, m_Error, BK_LOCATION(kFunction), kUnsupportedFormat,
                        "The size in the file header is not the file's size");
    const uint32_t pixelOffset = Get32(fileHeader + 10);

    uint8_t rawHeader[kInfoHeaderSize];
    if (fread(rawHeader, kInfoHeaderSize, 1, file) != 1)
        return FailFile(file, m_Error, BK_LOCATION(kFunction), kReadError,
                        "The bitmap header is incomplete");
    BKBitmapInfo info;
    std::memset(&info, 0, sizeof(info));
    BKBitmapInfoHeader& h = info.bmiHeader;
    DecodeInfoHeader(rawHeader, h);
    if (h.biSize != kInfoHeaderSize || h.biPlanes != 1 || h.biCompression != BK_BI_RGB)
        return FailFile(file, m_Error, BK_LOCATION(kFunction), kUnsupportedFormat,
                        "Only uncompressed bitmaps with a 40-byte header and one plane are read");
    if (!IsValidBitCount(h.biBitCount))
        return FailFile(file, m_Error, BK_LOCATION(kFunction), kUnsupportedFormat,
                        "The bit count is not 1, 4, 8, 16, 24 or 32");
    if (h.biWidth < 1 || h.biHeight < 1)
        return FailFile(file, m_Error, BK_LOCATION(kFunction), kUnsupportedFormat,
                        "Width and height must be positive");
    const int64_t pixelBytes = SectionPixelBytes(h);
    if (pixelBytes < 0)
        return FailFile(file, m_Error, BK_LOCATION(kFunction), kUnsupportedFormat,
                        "The bitmap is too large");

    // The table as declared must lie between the headers and the pixels; at most 256 of
    // its entries are kept.
    const int64_t declared = BKBitmapInfoColorCount(h);
    const int64_t tableEnd = kFileHeaderSize + kInfoHeaderSize + 4 * declared;
    if (tableEnd > fileSize)
        return FailFile(file, m_Error, BK_LOCATION(kFunction), kReadError,
                        "The colour table is incomplete");
    const uint32_t kept = static_cast<uint32_t>(std::min<int64_t>(declared, 256));
    if (kept && fread(info.bmiColors, 4 * kept, 1, file) != 1)
        return FailFile(file, m_Error, BK_LOCATION(kFunction), kReadError,
                        "The colour table is incomplete");
    h.biClrUsed = kept;

    const int64_t start = pixelOffset ? pixelOffset : tableEnd;
    if (start < tableEnd)
        return FailFile(file, m_Error, BK_LOCATION(kFunction), kUnsupportedFormat,
                        "The pixel offset points into the headers or the colour table");
    if (start > fileSize || pixelBytes > fileSize - start)
        return FailFile(file, m_Error, BK_LOCATION(kFunction), kReadError,
                        "The pixel rows are incomplete");

    std::unique_ptr<uint8_t[]> bits = AllocPixels(pixelBytes);
    if (!bits)
    {
        fclose(file);
        return m_Error.SetAllocError(BK_LOCATION(kFunction));
    }
    if (!BKFileSetPos(file, start))
        return FailFile(file, m_Error, BK_LOCATION(kFunction), kPositionError, "");
    if (fread(bits.get(), static_cast<size_t>(pixelBytes), 1, file) != 1)
        return FailFile(file, m_Error, BK_LOCATION(kFunction), kReadError,
                        "The pixel rows are incomplete");
    fclose(file);
    return Adopt(info, std::move(bits));
}

bool BKIsBMPFile(const BKString& fileName)
{
    FILE* file = fileName.OpenFile(BKFILE_READ);
    if (!file)
        return false;
    uint8_t header[kFileHeaderSize];
    const bool read = fread(header, kFileHeaderSize, 1, file) == 1;
    const int64_t fileSize = BKFileGetLength(file);
    fclose(file);
    return read && header[0] == 'B' && header[1] == 'M' && !Get16(header + 6) &&
           !Get16(header + 8) && Get32(header + 2) == fileSize;
}
