// Image file writers (PPM, SGI RGB, TIFF, BMP, EPS) and the SGI RGB reader, all without an
// image library.
//
// Every writer takes the pixels as BKRGBImage holds them: rows bottom-up, each row width
// pixels without padding, 3 bytes R, G, B per pixel (the EPS writer: bytesPerPixel bytes).
// Writers create or truncate the file, write it whole and close it; false when the file
// cannot be created, a size is out of range, a buffer cannot be allocated or a write fails.
#pragma once

#include "BKOValues.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

class BKString;
class BKRGBImage;

bool BKImageSaveRGBDataToPPM(const uint8_t* data, const BKIntPair& size, const BKString& fileName);
bool BKImageSaveRGBDataToBMP(const uint8_t* data, const BKIntPair& size, const BKString& fileName);
bool BKImageSaveRGBDataToEPS(const uint8_t* data, const BKIntPair& size, const BKString& fileName,
                             int bytesPerPixel);
bool BKImageSaveRGBDataToTIFF(const uint8_t* data, const BKIntPair& size, const BKString& fileName);
// Run-length compressed, 3 channels of 1 byte; sizes above 65535 are refused.
bool BKImageSaveRGBDataToSGIRGB(const uint8_t* data, const BKIntPair& size,
                                const BKString& fileName);

// An open SGI RGB file. Only files of 1 byte per channel with at least 3 channels, whose
// tables and rows lie inside the file, are read; anything else gives null or false.
class BKRawSGIImage
{
public:
    BKRawSGIImage(const BKRawSGIImage&) = delete;
    BKRawSGIImage& operator=(const BKRawSGIImage&) = delete;

    // One channel row (x size bytes) into buffer; false when the row cannot be read or does
    // not decode to exactly x size bytes.
    bool ReadRow(uint8_t* buffer, int row, int channel);
    // Null-safe: closes the file and deletes the reader.
    static void Close(BKRawSGIImage* image);

    int GetWidth() const { return m_usXSize; }
    int GetHeight() const { return m_usYSize; }

private:
    BKRawSGIImage() = default;
    ~BKRawSGIImage();
    friend BKRawSGIImage* BKRawSGIImageOpenStream(FILE* file, bool probe);
    friend bool BKRawSGIImageGetData(BKRawSGIImage* reader, BKRGBImage& image);

    FILE* m_pFile = nullptr;
    uint16_t m_usMagic = 0;
    uint8_t m_ucStorage = 0;
    uint8_t m_ucBytesPerChannel = 0;
    uint16_t m_usDimension = 0;
    uint16_t m_usXSize = 0;
    uint16_t m_usYSize = 0;
    uint16_t m_usZSize = 0;
    int64_t m_llFileLength = 0;
    // Run-length input of one channel row; holds the longest useful packet data of a row.
    uint8_t* m_pInput = nullptr;
    size_t m_nInputSize = 0;
    // Red, green and blue row of x size bytes each, filled by BKRawSGIImageGetData.
    uint8_t* m_pRows = nullptr;
    // Start and length of each channel row read (channels 0 to 2), for run-length files.
    uint32_t* m_pStartTable = nullptr;
    uint32_t* m_pLengthTable = nullptr;
};

// Opens the named file and reads its header; with probe, the returned reader only holds
// the header (the file is closed again) and says that the magic is that of an SGI file.
// Null when the file cannot be opened or is not an SGI file that can be read.
BKRawSGIImage* BKRawSGIImageOpen(const BKString& fileName, bool probe);
// The same on an open stream, which the reader takes over (closed on failure as well).
BKRawSGIImage* BKRawSGIImageOpenStream(FILE* file, bool probe);
// Sizes the image to x size by y size (3 bytes per pixel) and fills it; false when the
// image cannot be allocated or a row cannot be read.
bool BKRawSGIImageGetData(BKRawSGIImage* reader, BKRGBImage& image);

bool BKReadSGIImage(const BKString& fileName, BKRGBImage& image);
// Reads an SGI file held in memory (the bytes are not copied; they must outlive the call).
bool BKReadSGIImageFromMemory(const uint8_t* bytes, size_t length, BKRGBImage& image);
bool BKIsSGIFile(const BKString& fileName);
