/*
 * Decodes JPEG data to pixels through libjpeg and supplies the in-memory stream it reads from.
 * BKReadJPEGFromMemory wraps the bytes in a BKMemStream and hands it with a table of stream
 * functions to BKReadJPEG, which sets up error handling and calls Decode. Decode attaches a source
 * manager that pulls blocks from the stream through that table, then writes scanlines straight
 * into the image. A libjpeg error jumps back to the setjmp in Decode, which cleans up and returns
 * false. The stream functions behave much like fread, fwrite, fseek and ftell, with positions and
 * lengths held as int.
 */
#include "BKOImageJPEG.h"

#include "BKOImage.h"
#include "BKOTrace.h"

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include <jerror.h>
#include <jpeglib.h>

namespace
{
constexpr size_t kInputBufferSize = 4096;
// From this capacity on, doubling would exceed INT_MAX, so BKMemStreamWrite goes straight to
// INT_MAX.
constexpr int kMaxGrowCapacity = 1 << 30;
// Each progressive scan passes over the whole image; a stream of tiny scans would take
// unbounded time.
constexpr int kMaxScans = 500;

struct BKJpegSource
{
    // Must stay the first member: libjpeg only knows a pointer to this part, and the callbacks
    // cast it back to the whole struct.
    jpeg_source_mgr pub;
    BKMemStream* stream;
    const BKMemStreamOps* ops;
    JOCTET* buffer;
    boolean startOfFile;
};

struct BKJpegError
{
    // First member for the same reason as in BKJpegSource: the error exit casts cinfo->err back to
    // reach the jump buffer.
    jpeg_error_mgr pub;
    jmp_buf jump;
};

void BKJpegInitSource(j_decompress_ptr cinfo)
{
    reinterpret_cast<BKJpegSource*>(cinfo->src)->startOfFile = TRUE;
}

// Never returns FALSE, so the decoder is never suspended for lack of input: it gets stream bytes,
// a made-up end marker or an error exit.
boolean BKJpegFillInputBuffer(j_decompress_ptr cinfo)
{
    BKJpegSource* src = reinterpret_cast<BKJpegSource*>(cinfo->src);
    size_t n = src->ops->read(src->buffer, 1, kInputBufferSize, src->stream);
    if (n == 0)
    {
        // True only until the first successful fill, so an empty stream is an error while one that
        // ends later is treated as truncated.
        if (src->startOfFile)
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        // A fake end-of-image marker lets the decoder finish a truncated stream.
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        n = 2;
    }
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = n;
    src->startOfFile = FALSE;
    return TRUE;
}

// Skips by using up whole buffers. With 1000 bytes buffered and a count of 5000, the first 1000
// are dropped, a refill brings up to 4096, and 4000 of those are passed over. Past the end of the
// stream each refill yields 2 bytes, so the loop still ends.
void BKJpegSkipInputData(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* src = cinfo->src;
    while (count > static_cast<long>(src->bytes_in_buffer))
    {
        count -= static_cast<long>(src->bytes_in_buffer);
        BKJpegFillInputBuffer(cinfo);
    }
    src->next_input_byte += count;
    src->bytes_in_buffer -= static_cast<size_t>(count);
}

void BKJpegTermSource(j_decompress_ptr) {}

// Messages are formatted and dropped: nothing of the decoder reaches the user or a log.
void BKJpegDiscardMessage(j_common_ptr cinfo)
{
    char buffer[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, buffer);
}

// Returns to the reader, which destroys the decompressor and fails.
[[noreturn]] void BKJpegErrorExit(j_common_ptr cinfo)
{
    (*cinfo->err->output_message)(cinfo);
    std::longjmp(reinterpret_cast<BKJpegError*>(cinfo->err)->jump, 1);
}

// Called by libjpeg while it works. Scan 500 still passes; scan 501 takes the error exit, so
// Decode returns false.
void BKJpegProgressMonitor(j_common_ptr cinfo)
{
    if (cinfo->is_decompressor &&
        reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans)
        ERREXIT(cinfo, JERR_NOTIMPL);
}

// Everything between setjmp and the decompressor's destruction: only trivially
// destructible locals live here, since the error exit jumps over this frame.
bool Decode(jpeg_decompress_struct& cinfo, BKJpegError& jerr, jpeg_progress_mgr& progress,
            const BKMemStreamOps* ops, BKMemStream* stream, BKRGBImage& image)
{
    // Changed after setjmp and read after longjmp; without volatile its value would be
    // indeterminate there.
    volatile bool allocated = false;
    if (setjmp(jerr.jump))
    {
        jpeg_destroy_decompress(&cinfo);
        if (allocated)
            image.FreeData();
        return false;
    }
    jpeg_create_decompress(&cinfo);
    // Set only after the creation, which clears the struct apart from the error manager and client
    // data.
    progress.progress_monitor = BKJpegProgressMonitor;
    cinfo.progress = &progress;
    BKJpegSetStreamSource(&cinfo, stream, ops);
    // Marker saving has to be requested before the header is read, since that call already passes
    // over these markers.
    jpeg_save_markers(&cinfo, JPEG_COM, 0xFFFF);
    for (int i = 0; i < 16; ++i)
        jpeg_save_markers(&cinfo, JPEG_APP0 + i, 0xFFFF);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.scale_num = 1;
    cinfo.scale_denom = 1;
    jpeg_calc_output_dimensions(&cinfo);
    // Greyscale files give 1 component and CMYK files 4, so both are refused here.
    if (cinfo.output_components != 3)
    {
        BKTraceLine("Input JPEG image is not 24 bit.");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // 64 bit, because the product of two JPEG dimensions can exceed an int: 65000 * 65000 is
    // 4225000000. The limit is checked before jpeg_start_decompress, which may allocate for and
    // read through the whole image.
    const int64_t width = cinfo.output_width;
    const int64_t height = cinfo.output_height;
    if (width < 1 || height < 1 || width * height > BK_JPEG_MAX_PIXELS)
    {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_start_decompress(&cinfo);
    if (!image.Alloc(static_cast<int>(width), static_cast<int>(height), true) || !image.GetData())
    {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // From here an error exit, even one from jpeg_finish_decompress, also frees the pixels.
    // Earlier errors leave the image untouched.
    allocated = true;
    const int bytesPerPixel = image.GetBytesPerPixel();
    const size_t rowBytes = static_cast<size_t>(width) * bytesPerPixel;
    // Scanline k goes to row k, so the rows are top-down until the final reversal.
    while (cinfo.output_scanline < cinfo.output_height)
    {
        // The decoder writes width * 3 bytes to the front of the row; in a 4 byte image they are
        // then expanded within the row.
        JSAMPROW row = image.GetData() + cinfo.output_scanline * rowBytes;
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1)
        {
            jpeg_destroy_decompress(&cinfo);
            image.FreeData();
            return false;
        }
        if (bytesPerPixel == 4)
            BKExpandRGBToRGBA(row, width);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}
} // namespace

// Null bytes or a size of 0 give an empty stream that owns its buffer and can be written.
// Otherwise the caller's bytes are used in place and must outlive the stream.
BKMemStream* BKMemStreamOpen(const uint8_t* bytes, size_t size)
{
    if (bytes && size > INT_MAX)
        return nullptr;
    BKMemStream* stream = new (std::nothrow) BKMemStream();
    if (!stream)
        return nullptr;
    stream->bOwned = true;
    if (bytes && size)
    {
        // Streams over caller bytes are only read, never written.
        stream->bOwned = false;
        stream->iLength = static_cast<int>(size);
        stream->iCapacity = static_cast<int>(size);
        stream->pData = const_cast<uint8_t*>(bytes);
    }
    return stream;
}

// Returns whole items only. With 10 bytes left and 3 items of 4 bytes asked for, 2 items are
// copied and the position moves to the end, so the 2 odd bytes are used up.
size_t BKMemStreamRead(void* destination, size_t itemSize, size_t itemCount, BKMemStream* stream)
{
    if (!stream || !destination || !itemSize || !itemCount)
        return 0;
    const int64_t remaining = int64_t(stream->iLength) - stream->iPosition;
    if (remaining <= 0)
        return 0;
    const size_t items = std::min<size_t>(itemCount, static_cast<size_t>(remaining) / itemSize);
    const size_t bytes = items * itemSize;
    std::memcpy(destination, stream->pData + stream->iPosition, bytes);
    stream->iPosition += static_cast<int>(bytes);
    if (items < itemCount)
        stream->iPosition = stream->iLength;
    return items;
}

size_t BKMemStreamWrite(const void* source, size_t itemSize, size_t itemCount, BKMemStream* stream)
{
    if (!stream || !stream->bOwned || !source || !itemSize || !itemCount)
        return 0;
    // Keeps itemSize * itemCount from overflowing; the division is valid because itemSize is not 0
    // here.
    if (itemCount > static_cast<size_t>(INT_MAX) / itemSize)
        return 0;
    const int64_t bytes = static_cast<int64_t>(itemSize * itemCount);
    const int64_t end = int64_t(stream->iPosition) + bytes;
    // Capacity is kept strictly greater than the end of the data. Writing 4096 bytes to an empty
    // stream therefore grows it from 0 to 4096 and on to 8192.
    if (end >= stream->iCapacity)
    {
        int64_t capacity = stream->iCapacity;
        while (capacity <= end)
        {
            if (capacity >= INT_MAX)
                return 0;
            capacity = capacity == 0 ? 4096 : capacity >= kMaxGrowCapacity ? INT_MAX : capacity * 2;
        }
        void* grown = std::realloc(stream->pData, static_cast<size_t>(capacity));
        // A failed realloc leaves the old block valid and still owned by the stream, whose
        // contents and position are unchanged.
        if (!grown)
            return 0;
        stream->pData = static_cast<uint8_t*>(grown);
        stream->iCapacity = static_cast<int>(capacity);
    }
    // A seek may have gone past the end. With length 10 and position 20, bytes 10 to 19 are zeroed
    // so that no uninitialised memory becomes part of the data.
    if (stream->iPosition > stream->iLength)
        std::memset(stream->pData + stream->iLength, 0,
                    static_cast<size_t>(stream->iPosition - stream->iLength));
    std::memcpy(stream->pData + stream->iPosition, source, static_cast<size_t>(bytes));
    stream->iPosition = static_cast<int>(end);
    stream->iLength = std::max(stream->iLength, stream->iPosition);
    return itemCount;
}

// Returns 0, or -1 with the position unchanged. Targets beyond the length are accepted: reads
// there return 0, and a write fills the gap.
int BKMemStreamSeek(BKMemStream* stream, long offset, int origin)
{
    if (!stream)
        return -1;
    int64_t base;
    switch (origin)
    {
    case SEEK_SET:
        base = 0;
        break;
    case SEEK_CUR:
        base = stream->iPosition;
        break;
    case SEEK_END:
        base = stream->iLength;
        break;
    default:
        return -1;
    }
    // Bounds the offset first so that the 64 bit sum below cannot overflow where long has 64 bits.
    if (offset > INT_MAX || offset < -int64_t(INT_MAX))
        return -1;
    const int64_t target = base + offset;
    if (target < 0 || target > INT_MAX)
        return -1;
    stream->iPosition = static_cast<int>(target);
    return 0;
}

long BKMemStreamTell(BKMemStream* stream)
{
    return stream ? stream->iPosition : -1;
}

void BKMemStreamClose(BKMemStream* stream)
{
    if (!stream)
        return;
    // Borrowed bytes stay with the caller; only a buffer grown by BKMemStreamWrite is freed.
    if (stream->bOwned)
        std::free(stream->pData);
    delete stream;
}

void BKMemStreamInitOps(BKMemStreamOps& ops)
{
    ops.read = BKMemStreamRead;
    ops.write = BKMemStreamWrite;
    ops.seek = BKMemStreamSeek;
    ops.tell = BKMemStreamTell;
}

void BKJpegSetStreamSource(jpeg_decompress_struct* cinfo, BKMemStream* stream,
                           const BKMemStreamOps* ops)
{
    // The address of the init callback tells whether the present source is a BKJpegSource, so a
    // repeated call reuses its struct and buffer.
    BKJpegSource* src = reinterpret_cast<BKJpegSource*>(cinfo->src);
    // A source manager of another kind is replaced, never reused.
    if (!src || src->pub.init_source != BKJpegInitSource)
    {
        j_common_ptr common = reinterpret_cast<j_common_ptr>(cinfo);
        // Permanent pool memory lasts until the decompressor is destroyed, which also releases it
        // on the error path.
        src = static_cast<BKJpegSource*>(
            (*cinfo->mem->alloc_small)(common, JPOOL_PERMANENT, sizeof(BKJpegSource)));
        src->buffer = static_cast<JOCTET*>(
            (*cinfo->mem->alloc_small)(common, JPOOL_PERMANENT, kInputBufferSize));
        cinfo->src = &src->pub;
    }
    src->pub.init_source = BKJpegInitSource;
    src->pub.fill_input_buffer = BKJpegFillInputBuffer;
    src->pub.skip_input_data = BKJpegSkipInputData;
    src->pub.resync_to_restart = jpeg_resync_to_restart;
    src->pub.term_source = BKJpegTermSource;
    src->pub.next_input_byte = nullptr;
    // Zero bytes buffered makes the decoder's first access call the fill function.
    src->pub.bytes_in_buffer = 0;
    src->stream = stream;
    src->ops = ops;
    src->startOfFile = TRUE;
}

bool BKReadJPEG(const BKMemStreamOps* ops, BKMemStream* stream, BKRGBImage& image)
{
    if (!ops || !stream)
        return false;
    jpeg_decompress_struct cinfo;
    BKJpegError jerr;
    jpeg_progress_mgr progress;
    // Zeroed first, so that a failure inside the creation destroys nothing undefined.
    std::memset(&cinfo, 0, sizeof(cinfo));
    std::memset(&progress, 0, sizeof(progress));
    // Fills in the whole default error manager, so the two replacements must follow it. The
    // default error_exit would end the process.
    cinfo.err = jpeg_std_error(&jerr.pub);
    jerr.pub.error_exit = BKJpegErrorExit;
    jerr.pub.output_message = BKJpegDiscardMessage;
    if (!Decode(cinfo, jerr, progress, ops, stream, image))
        return false;
    // A successful decode can still end in false here, as the result of Scale is passed on.
    return image.Scale();
}

bool BKReadJPEGFromMemory(BKRGBImage& image, const uint8_t* bytes, size_t size)
{
    BKMemStream* stream = BKMemStreamOpen(bytes, size);
    if (!stream)
        return false;
    BKMemStreamOps ops;
    BKMemStreamInitOps(ops);
    const bool result = BKReadJPEG(&ops, stream, image);
    // Reached after decode errors too, since the error jump lands inside Decode and goes no
    // further up.
    BKMemStreamClose(stream);
    return result;
}
