// JPEG decoding of bytes held in memory (images inside result files) into a BKRGBImage,
// through a small memory stream with file-like operations and a libjpeg source manager
// reading from it.
#pragma once

#include <cstddef>
#include <cstdint>

class BKRGBImage;
struct jpeg_decompress_struct;

// A stream over caller bytes (not owned, read only) or over a buffer it grows itself.
struct BKMemStream
{
    bool bOwned;
    int iLength;
    int iCapacity;
    int iPosition;
    uint8_t* pData;
};

// Stream operations in the manner of fread, fwrite, fseek and ftell.
struct BKMemStreamOps
{
    size_t (*read)(void* destination, size_t itemSize, size_t itemCount, BKMemStream* stream);
    size_t (*write)(const void* source, size_t itemSize, size_t itemCount, BKMemStream* stream);
    int (*seek)(BKMemStream* stream, long offset, int origin);
    long (*tell)(BKMemStream* stream);
};

// Over bytes when they are given with a non-zero size (sizes above the int range give
// null), else an empty owned stream; null when it cannot be allocated.
BKMemStream* BKMemStreamOpen(const uint8_t* bytes, size_t size);
// Whole items only; a partial item moves the position to the end and stops.
size_t BKMemStreamRead(void* destination, size_t itemSize, size_t itemCount, BKMemStream* stream);
// Owned streams only: the item count, or 0 when the buffer cannot grow or the stream is
// over caller bytes. A gap left by seeking past the end reads as zeros.
size_t BKMemStreamWrite(const void* source, size_t itemSize, size_t itemCount, BKMemStream* stream);
// Origin 0 start, 1 current, 2 end. A target below 0 or beyond the int range gives -1 and
// no move; otherwise 0 (also past the end).
int BKMemStreamSeek(BKMemStream* stream, long offset, int origin);
long BKMemStreamTell(BKMemStream* stream);
// Null-safe.
void BKMemStreamClose(BKMemStream* stream);
void BKMemStreamInitOps(BKMemStreamOps& ops);

// Installs the stream source manager (made on first use in the decompressor's permanent
// pool, reused afterwards).
void BKJpegSetStreamSource(jpeg_decompress_struct* cinfo, BKMemStream* stream,
                           const BKMemStreamOps* ops);

// Largest decoded image accepted, in pixels; larger declared sizes fail before anything
// is allocated.
inline constexpr int64_t BK_JPEG_MAX_PIXELS = int64_t(1) << 26;

// Decodes a 3-component JPEG into image (bottom-up rows like every image; a 4-byte image
// gets alpha 255). False for other component counts, sizes above the cap and any error
// of the data; the image then holds no pixels, or its old ones when nothing was decoded.
bool BKReadJPEG(const BKMemStreamOps* ops, BKMemStream* stream, BKRGBImage& image);
bool BKReadJPEGFromMemory(BKRGBImage& image, const uint8_t* bytes, size_t size);
