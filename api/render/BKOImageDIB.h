// A device-independent bitmap in memory: the bitmap header, a 256-entry colour table and
// owned pixel rows (bottom-up, each row padded to 4 bytes, 24-bit pixels stored B, G, R),
// with a logical palette for it. Loads and saves uncompressed Windows bitmap (BMP) files.
#pragma once

#include "BKOError.h"
#include "BKOObject.h"
#include "BKOValues.h"

#include <cstdint>
#include <memory>

class BKString;

// Compression values of the bitmap header.
enum : uint32_t
{
    BK_BI_RGB = 0,
    BK_BI_RLE8 = 1,
    BK_BI_RLE4 = 2,
    BK_BI_BITFIELDS = 3
};

// Colour usage: the colour table holds RGB values.
inline constexpr int BK_DIB_RGB_COLORS = 0;

struct BKBitmapInfoHeader
{
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight;
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
};

struct BKRGBQuad
{
    uint8_t rgbBlue;
    uint8_t rgbGreen;
    uint8_t rgbRed;
    uint8_t rgbReserved;
};

// The header and the colour table; with bit-field compression the first three entries
// hold the red, green and blue masks as little-endian 32-bit values.
struct BKBitmapInfo
{
    BKBitmapInfoHeader bmiHeader;
    BKRGBQuad bmiColors[256];
};

struct BKPaletteEntry
{
    uint8_t peRed;
    uint8_t peGreen;
    uint8_t peBlue;
    uint8_t peFlags;
};

struct BKLogPalette
{
    uint16_t palVersion;
    uint16_t palNumEntries;
    BKPaletteEntry palPalEntry[256];
};

// Bytes per row padded to 4 bytes; -1 for a negative width or an unknown bit count.
int64_t BKDIBRowStride(int64_t width, int bitsPerPixel);
// Colour-table entries of a depth: 2, 16, 256 for 1, 4, 8 bits, else 0.
int BKDIBColorCount(int bitsPerPixel);
// Entries a header needs: its colours-used field, else those of its depth, 3 masks for
// 16 and 32 bits with bit fields, else 0. Not capped: callers keep to 256.
uint32_t BKBitmapInfoColorCount(const BKBitmapInfoHeader& header);

// One channel of a masked pixel as 8 bits: narrower channels repeat their bits (5 bits c
// give c*8 + c/4, 6 bits c*4 + c/16), wider ones keep their top 8 bits.
class BKDIBChannel
{
public:
    explicit BKDIBChannel(uint32_t mask = 0);
    uint8_t Extract(uint32_t pixel) const
    {
        if (!m_iWidth)
            return 0;
        const uint32_t c = (pixel & m_uMask) >> m_iShift;
        if (m_iWidth >= 8)
            return static_cast<uint8_t>(c >> (m_iWidth - 8));
        uint32_t wide = 0;
        int bits = 0;
        while (bits < 8)
        {
            wide = (wide << m_iWidth) | c;
            bits += m_iWidth;
        }
        return static_cast<uint8_t>(wide >> (bits - 8));
    }

private:
    uint32_t m_uMask;
    int m_iShift = 0;
    int m_iWidth = 0;
};

class BKDIBSection : public BKObject
{
public:
    BKDIBSection();
    BKDIBSection(const BKDIBSection&) = delete;
    BKDIBSection& operator=(const BKDIBSection&) = delete;
    ~BKDIBSection() override;

    // Frees pixels and palette, zeroes header and colour table.
    void Clear();
    bool CreateRGB24(const BKIntPair& size);
    // Positive width and height, 1, 4, 8, 16, 24 or 32 bits, uncompressed or (16 and 32
    // bits) bit fields. Copies the header's image size in bytes (stride x height when 0,
    // at most stride x height) from bits; the stored image size is stride x height.
    bool CreateFromBitmapInfo(const BKBitmapInfo& info, const void* bits);
    // Converts source to bitsPerPixel (0: the source's). Up to 8 bits the pixels are
    // matched to the nearest colour of colorTable (256 entries) or of the depth's default.
    bool CreateFromDIB(const BKDIBSection& source, int bitsPerPixel, const BKRGBQuad* colorTable);
    // The colour table as a palette, or the fixed halftone palette for true colour.
    bool CreatePalette();
    const BKLogPalette* GetPalette() const { return m_pPalette.get(); }

    // Codes 1102 and 1106.
    bool Save(const BKString& fileName);
    // Codes 1002, 1104, 1105, 1108 and 1109; a failed load leaves the bitmap empty.
    bool Load(const BKString& fileName);

    const BKBitmapInfo& GetBitmapInfo() const { return m_BitmapInfo; }
    const BKBitmapInfoHeader& GetHeader() const { return m_BitmapInfo.bmiHeader; }
    // Mask of channel 0 red, 1 green, 2 blue from the colour table (bit fields).
    uint32_t GetColorMask(int channel) const;
    // Red, green and blue masks of 16-, 24- and 32-bit pixels read as little-endian
    // numbers: the bit fields, else 5-5-5 for 16 bits and 8-8-8 for 24 and 32 bits.
    void GetPixelMasks(uint32_t masks[3]) const;
    uint8_t* GetBits() { return m_pBits.get(); }
    const uint8_t* GetBits() const { return m_pBits.get(); }
    int64_t GetStride() const;
    int GetUsage() const { return m_iUsage; }
    // Colour-table entries in use.
    int GetNumColors() const { return m_nColors; }
    BKErrorBase& GetErrorBase() { return m_Error; }

private:
    // Takes over validated header, table and a pixel buffer of stride x height bytes.
    bool Adopt(const BKBitmapInfo& info, std::unique_ptr<uint8_t[]> bits);

    BKBitmapInfo m_BitmapInfo;
    std::unique_ptr<uint8_t[]> m_pBits;
    int m_iUsage = BK_DIB_RGB_COLORS;
    int m_nColors = 0;
    std::unique_ptr<BKLogPalette> m_pPalette;
    BKErrorBase m_Error;
};

// True when the file starts with a BMP file header ("BM", reserved fields 0) whose size
// field equals the file's length.
bool BKIsBMPFile(const BKString& fileName);
// Replaces palette by the fixed halftone palette of entries entries (outside 1..256: 256).
bool BKCreateHalftonePalette(std::unique_ptr<BKLogPalette>& palette, int entries);
