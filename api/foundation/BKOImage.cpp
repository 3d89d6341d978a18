#include "BKOImage.h"

#include "BKOFile.h"
#include "BKOImageDIB.h"
#include "BKOImageGIF.h"
#include "BKOImageImpExp.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace
{
constexpr int kNoData = 1006;
constexpr int kParameterRange = 1005;
constexpr int kNoFileName = 1103;
constexpr int kFormatNotDetected = 1303;
constexpr int kUnsupportedFormat = 1805;

BKImageGLFunctions& GLFunctions()
{
    static BKImageGLFunctions functions;
    return functions;
}

} // namespace

void BKExpandRGBToRGBA(uint8_t* data, int64_t count)
{
    // From the last pixel down, so no source byte is overwritten before it is read.
    for (int64_t i = count - 1; i >= 0; --i)
    {
        const uint8_t r = data[3 * i];
        const uint8_t g = data[3 * i + 1];
        const uint8_t b = data[3 * i + 2];
        data[4 * i] = r;
        data[4 * i + 1] = g;
        data[4 * i + 2] = b;
        data[4 * i + 3] = 255;
    }
}

BKRGBImage::BKRGBImage() : BKRGBImage(3) {}

BKRGBImage::BKRGBImage(int bytesPerPixel) : BKErrorBase(false), m_iBytesPerPixel(bytesPerPixel)
{
    SetClassName(bytesPerPixel == 4 ? "BKRGBAImage" : "BKRGBImage");
}

BKRGBImage::~BKRGBImage()
{
    FreeData();
}

BKRGBAImage::BKRGBAImage() : BKRGBImage(4) {}

int BKRGBImage::GetID(const BKRGBImage* image)
{
    return image ? image->m_iID : -1;
}

int64_t BKRGBImage::ComputeDataSize(int64_t width, int64_t height, int bytesPerPixel)
{
    if (width < 0 || height < 0 || bytesPerPixel < 1)
        return -1;
    if (width > 0 && height > BK_IMAGE_MAX_DATA_SIZE / width)
        return -1;
    const int64_t pixels = width * height;
    if (pixels > BK_IMAGE_MAX_DATA_SIZE / bytesPerPixel)
        return -1;
    return pixels * bytesPerPixel;
}

int BKRGBImage::GetDataSize() const
{
    return static_cast<int>(
        std::max<int64_t>(0, ComputeDataSize(m_iWidth, m_iHeight, m_iBytesPerPixel)));
}

BKRGBColor BKRGBImage::GetPixel(int x, int y) const
{
    if (!m_pData || x < 0 || y < 0 || x >= m_iWidth || y >= m_iHeight)
        return BKRGBColor();
    const uint8_t* p = m_pData + (int64_t(y) * m_iWidth + x) * m_iBytesPerPixel;
    return BKRGBColor(p[0], p[1], p[2]);
}

void BKRGBImage::SetPixel(int x, int y, const BKRGBColor& color)
{
    if (!m_pData || x < 0 || y < 0 || x >= m_iWidth || y >= m_iHeight)
        return;
    uint8_t* p = m_pData + (int64_t(y) * m_iWidth + x) * m_iBytesPerPixel;
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    Touch();
}

void BKRGBImage::SetAlpha(int x, int y, uint8_t alpha)
{
    if (m_iBytesPerPixel != 4 || !m_pData || x < 0 || y < 0 || x >= m_iWidth || y >= m_iHeight)
        return;
    m_pData[(int64_t(y) * m_iWidth + x) * 4 + 3] = alpha;
    Touch();
}

uint8_t BKRGBImage::GetAlpha(int x, int y) const
{
    if (m_iBytesPerPixel != 4)
        return 255;
    if (!m_pData || x < 0 || y < 0 || x >= m_iWidth || y >= m_iHeight)
        return 0;
    return m_pData[(int64_t(y) * m_iWidth + x) * 4 + 3];
}

void BKRGBImage::Fill(const BKRGBColor& color)
{
    if (!m_pData)
        return;
    const int64_t pixels = int64_t(m_iWidth) * m_iHeight;
    uint8_t* p = m_pData;
    for (int64_t i = 0; i < pixels; ++i, p += m_iBytesPerPixel)
    {
        p[0] = color.r;
        p[1] = color.g;
        p[2] = color.b;
        if (m_iBytesPerPixel == 4)
            p[3] = 255;
    }
    Touch();
}

void BKRGBImage::FreeData()
{
    delete[] m_pData;
    m_pData = nullptr;
    m_iWidth = 0;
    m_iHeight = 0;
    Touch();
}

bool BKRGBImage::Alloc(int width, int height, bool zero)
{
    Touch();
    if (width != m_iWidth || height != m_iHeight)
    {
        FreeData();
        if (width < 0 || height < 0)
            return SetAllocError(BK_LOCATION("BKRGBImage::Alloc()"));
        if (width != 0 && height != 0)
        {
            const int64_t bytes = ComputeDataSize(width, height, m_iBytesPerPixel);
            if (bytes < 1)
                return SetAllocError(BK_LOCATION("BKRGBImage::Alloc()"));
            m_pData = new (std::nothrow) uint8_t[static_cast<size_t>(bytes)];
            if (!m_pData)
                return SetAllocError(BK_LOCATION("BKRGBImage::Alloc()"));
        }
        m_iWidth = width;
        m_iHeight = height;
    }
    if (zero && m_pData)
        std::memset(m_pData, 0, static_cast<size_t>(GetDataSize()));
    return true;
}

bool BKRGBImage::SetRGBData(const uint8_t* data, int width, int height)
{
    if (m_iBytesPerPixel != 3)
    {
        // The old buffer was sized for other pixels.
        FreeData();
        m_iBytesPerPixel = 3;
    }
    if (!Alloc(width, height, true))
        return false;
    if (m_pData && data)
        std::memcpy(m_pData, data, static_cast<size_t>(GetDataSize()));
    return true;
}

bool BKRGBImage::CutRectangle(int sourceWidth, int sourceHeight, const BKIntPair* position,
                              const BKIntPair* size, int& x, int& y, int& w, int& h)
{
    x = position ? position->first : 0;
    y = position ? position->second : 0;
    w = size ? size->first : sourceWidth;
    h = size ? size->second : sourceHeight;
    if (x < 0 || x >= sourceWidth || y < 0 || y >= sourceHeight || w < 1 || h < 1)
        return SetError(BK_LOCATION("BKRGBImage::Set()"), kParameterRange, BKString());
    w = static_cast<int>(std::min<int64_t>(w, int64_t(sourceWidth) - x));
    h = static_cast<int>(std::min<int64_t>(h, int64_t(sourceHeight) - y));
    return true;
}

bool BKRGBImage::Set(const BKRGBImage* source, const BKIntPair* position, const BKIntPair* size)
{
    if (!source || source == this || source->m_iBytesPerPixel != m_iBytesPerPixel)
        return false;
    // Everything is checked before this image's pixels are given up.
    if (source->m_iWidth < 1 || source->m_iHeight < 1 || !source->m_pData)
        return SetError(BK_LOCATION("BKRGBImage::Set()"), kNoData, BKString());
    int x, y, w, h;
    if (!CutRectangle(source->m_iWidth, source->m_iHeight, position, size, x, y, w, h))
        return false;
    if (!Alloc(w, h, true))
        return false;
    const size_t rowBytes = size_t(w) * m_iBytesPerPixel;
    for (int i = 0; i < h; ++i)
    {
        const uint8_t* from =
            source->m_pData + (int64_t(y + i) * source->m_iWidth + x) * m_iBytesPerPixel;
        std::memcpy(m_pData + i * rowBytes, from, rowBytes);
    }
    return true;
}

bool BKRGBImage::Set(const BKDIBSection* source, const BKIntPair* position, const BKIntPair* size)
{
    if (!source)
        return false;
    const BKBitmapInfoHeader& header = source->GetHeader();
    const bool masked =
        header.biCompression == BK_BI_RGB || header.biCompression == BK_BI_BITFIELDS;
    if (masked && header.biBitCount >= 16)
        return CopyFromDIB(*source, position, size);
    BKDIBSection converted;
    if (!converted.CreateFromDIB(*source, 24, nullptr))
        return false;
    return CopyFromDIB(converted, position, size);
}

bool BKRGBImage::CopyFromDIB(const BKDIBSection& dib, const BKIntPair* position,
                             const BKIntPair* size)
{
    const BKBitmapInfoHeader& header = dib.GetHeader();
    const int bits = header.biBitCount;
    if (header.biWidth < 1 || header.biHeight < 1 || !dib.GetBits() ||
        (bits != 16 && bits != 24 && bits != 32))
        return SetError(BK_LOCATION("BKRGBImage::Set()"), kNoData, BKString());
    int x, y, w, h;
    if (!CutRectangle(header.biWidth, header.biHeight, position, size, x, y, w, h))
        return false;
    if (!Alloc(w, h, true))
        return false;

    const int64_t stride = dib.GetStride();
    const int sourceBytes = bits / 8;
    const uint8_t* bitsStart = dib.GetBits();
    const bool fields = header.biCompression == BK_BI_BITFIELDS;
    if (!fields && bits == 24)
    {
        for (int i = 0; i < h; ++i)
        {
            const uint8_t* from = bitsStart + (y + i) * stride + int64_t(x) * 3;
            uint8_t* to = m_pData + int64_t(i) * w * m_iBytesPerPixel;
            for (int j = 0; j < w; ++j, from += 3, to += m_iBytesPerPixel)
            {
                to[0] = from[2];
                to[1] = from[1];
                to[2] = from[0];
            }
        }
        return true;
    }

    uint32_t masks[3];
    dib.GetPixelMasks(masks);
    const BKDIBChannel red(masks[0]), green(masks[1]), blue(masks[2]);
    for (int i = 0; i < h; ++i)
    {
        const uint8_t* from = bitsStart + (y + i) * stride + int64_t(x) * sourceBytes;
        uint8_t* to = m_pData + int64_t(i) * w * m_iBytesPerPixel;
        for (int j = 0; j < w; ++j, from += sourceBytes, to += m_iBytesPerPixel)
        {
            uint32_t pixel = 0;
            for (int k = sourceBytes - 1; k >= 0; --k)
                pixel = (pixel << 8) | from[k];
            to[0] = red.Extract(pixel);
            to[1] = green.Extract(pixel);
            to[2] = blue.Extract(pixel);
        }
    }
    return true;
}

bool BKRGBImage::Assign(const BKRGBImage& source)
{
    m_iID = source.m_iID;
    m_strName = source.m_strName;
    m_iLoadMarker = source.m_iLoadMarker;
    return Set(&source);
}

bool BKRGBImage::IsEqual(const BKRGBImage& other) const
{
    if (m_iWidth != other.m_iWidth || m_iHeight != other.m_iHeight ||
        m_iBytesPerPixel != other.m_iBytesPerPixel)
        return false;
    if (!m_pData || !other.m_pData)
        return !m_pData && !other.m_pData;
    return std::memcmp(m_pData, other.m_pData, static_cast<size_t>(GetDataSize())) == 0;
}

bool BKRGBImage::Scale()
{
    if ((m_iWidth == 0 && m_iHeight == 0) || !m_pData)
        return true;
    // Swapping rows in place needs no second buffer, so the reversal cannot fail.
    const size_t rowBytes = size_t(m_iWidth) * m_iBytesPerPixel;
    for (int i = 0, j = m_iHeight - 1; i < j; ++i, --j)
    {
        uint8_t* a = m_pData + i * rowBytes;
        std::swap_ranges(a, a + rowBytes, m_pData + j * rowBytes);
    }
    Touch();
    return true;
}

bool BKRGBImage::Insert(const BKRGBImage& source, const BKIntPair& position)
{
    if (&source == this || source.m_iBytesPerPixel != m_iBytesPerPixel)
        return false;
    if (source.m_iWidth < 1 || source.m_iHeight < 1 || !source.m_pData)
        return SetError(BK_LOCATION("BKRGBImage::Insert()"), kNoData, BKString());
    const int x = position.first;
    const int y = position.second;
    if (x < 0 || y < 0 || x >= m_iWidth || y >= m_iHeight ||
        int64_t(x) + source.m_iWidth > m_iWidth || int64_t(y) + source.m_iHeight > m_iHeight)
        return SetError(BK_LOCATION("BKRGBImage::Insert()"), kParameterRange, BKString());
    const size_t rowBytes = size_t(source.m_iWidth) * m_iBytesPerPixel;
    for (int i = 0; i < source.m_iHeight; ++i)
    {
        uint8_t* to = m_pData + (int64_t(y + i) * m_iWidth + x) * m_iBytesPerPixel;
        std::memcpy(to, source.m_pData + i * rowBytes, rowBytes);
    }
    Touch();
    return true;
}

bool BKRGBImage::Append(const BKRGBImage& other, bool horizontal, int gap,
                        const BKRGBColor& background)
{
    if (m_iBytesPerPixel != 3 || other.m_iBytesPerPixel != 3)
        return false;
    const int64_t width =
        horizontal ? int64_t(m_iWidth) + gap + other.m_iWidth : std::max(m_iWidth, other.m_iWidth);
    const int64_t height = horizontal ? std::max(m_iHeight, other.m_iHeight)
                                      : int64_t(m_iHeight) + gap + other.m_iHeight;
    if (width < 1 || height < 1 || width > INT32_MAX || height > INT32_MAX)
        return false;
    BKRGBImage joined;
    if (!joined.Alloc(static_cast<int>(width), static_cast<int>(height), true))
        return false;
    joined.Fill(background);
    const int h = static_cast<int>(height);
    if (!joined.Insert(*this, BKIntPair(0, h - m_iHeight)))
        return false;
    const BKIntPair otherAt =
        horizontal ? BKIntPair(m_iWidth + gap, h - other.m_iHeight) : BKIntPair(0, 0);
    if (!joined.Insert(other, otherAt))
        return false;
    // Taking over the joined pixels is the whole-image assignment without a copy.
    m_iID = joined.m_iID;
    m_strName = joined.m_strName;
    m_iLoadMarker = joined.m_iLoadMarker;
    std::swap(m_pData, joined.m_pData);
    std::swap(m_iWidth, joined.m_iWidth);
    std::swap(m_iHeight, joined.m_iHeight);
    Touch();
    return true;
}

void BKRGBImage::SetGLFunctions(const BKImageGLFunctions& functions)
{
    GLFunctions() = functions;
}

bool BKRGBImage::CaptureFramebuffer(const BKIntPair& position, const BKIntPair& size, bool front)
{
    const int w = size.first;
    const int h = size.second;
    if (w < 1 || h < 1)
        return false;
    const auto readPixels = GLFunctions().readPixelsRGB;
    if (!readPixels)
        return false;
    if (!Alloc(w, h, false))
        return false;
    if (!readPixels(position.first, position.second, w, h, front, m_pData))
        return false;
    if (m_iBytesPerPixel == 4)
        BKExpandRGBToRGBA(m_pData, int64_t(w) * h);
    Touch();
    return true;
}

bool BKRGBImage::BuildMipmaps(const BKRGBImage* image)
{
    if (!image || !image->m_pData || image->m_iWidth < 1 || image->m_iHeight < 1)
        return false;
    if (image->m_iBytesPerPixel != 3 && image->m_iBytesPerPixel != 4)
        return false;
    const auto build = GLFunctions().buildMipmaps;
    return build &&
           build(image->m_iBytesPerPixel, image->m_iWidth, image->m_iHeight, image->m_pData);
}

int BKRGBImage::DetectFileFormat(const BKString& name)
{
    if (name.IsBlank() || !BKFileAccess(name, 0))
        return BK_IMAGE_FORMAT_DETECT;
    if (BKIsBMPFile(name))
        return BK_IMAGE_FORMAT_BMP;
    if (BKIsSGIFile(name))
        return BK_IMAGE_FORMAT_SGI;
    return BK_IMAGE_FORMAT_DETECT;
}

bool BKRGBImage::LoadSGI(const BKString& name)
{
    if (m_iBytesPerPixel == 3)
        return BKReadSGIImage(name, *this);
    // The reader fills 3-byte pixels; a 4-byte image gets them with alpha 255.
    BKRGBImage rgb;
    if (!BKReadSGIImage(name, rgb))
    {
        if (rgb.HasError())
            PropagateError(BK_LOCATION("BKRGBImage::Load()"), &rgb, BKString());
        return false;
    }
    if (!Alloc(rgb.m_iWidth, rgb.m_iHeight, false))
        return false;
    if (m_pData)
    {
        std::memcpy(m_pData, rgb.m_pData, static_cast<size_t>(rgb.GetDataSize()));
        BKExpandRGBToRGBA(m_pData, int64_t(m_iWidth) * m_iHeight);
    }
    return true;
}

bool BKRGBImage::Load(const BKString& name, int format, int* outFormat)
{
    if (outFormat)
        *outFormat = BK_IMAGE_FORMAT_DETECT;
    if (format == BK_IMAGE_FORMAT_DETECT)
    {
        format = DetectFileFormat(name);
        if (format == BK_IMAGE_FORMAT_DETECT)
            return SetError(BK_LOCATION("BKRGBImage::Load()"), kFormatNotDetected, BKString());
    }
    m_iLoadMarker = 1;
    if (format == BK_IMAGE_FORMAT_BMP)
    {
        BKDIBSection dib;
        if (!dib.Load(name))
            return PropagateError(BK_LOCATION("BKRGBImage::Load()"), &dib.GetErrorBase(),
                                  BKString());
        if (!Set(&dib))
            return false;
        if (outFormat)
            *outFormat = BK_IMAGE_FORMAT_BMP;
        return true;
    }
    if (format == BK_IMAGE_FORMAT_SGI)
        return LoadSGI(name);
    return SetError(BK_LOCATION("BKRGBImage::Load()"), kUnsupportedFormat, BKString());
}

bool BKRGBImage::Save(int format, const BKString& name)
{
    if (!m_pData || m_iWidth < 1 || m_iHeight < 1)
        return false;
    if (name.IsBlank())
        return SetError(BK_LOCATION("BKRGBImage::Save()"), kNoFileName, BKString());
    if (format < BK_IMAGE_FORMAT_PPM || format > BK_IMAGE_FORMAT_EPS)
        return false;
    const BKIntPair size = GetSize();
    if (format == BK_IMAGE_FORMAT_EPS)
        return BKImageSaveRGBDataToEPS(m_pData, size, name, m_iBytesPerPixel);

    // The other writers take 3-byte pixels: a 4-byte image is saved without its alpha.
    const uint8_t* rgb = m_pData;
    std::unique_ptr<uint8_t[]> packed;
    if (m_iBytesPerPixel == 4)
    {
        const int64_t pixels = int64_t(m_iWidth) * m_iHeight;
        packed.reset(new (std::nothrow) uint8_t[static_cast<size_t>(pixels * 3)]);
        if (!packed)
            return SetAllocError(BK_LOCATION("BKRGBImage::Save()"));
        for (int64_t i = 0; i < pixels; ++i)
            std::memcpy(&packed[3 * i], m_pData + 4 * i, 3);
        rgb = packed.get();
    }
    switch (format)
    {
    case BK_IMAGE_FORMAT_PPM:
        return BKImageSaveRGBDataToPPM(rgb, size, name);
    case BK_IMAGE_FORMAT_SGI:
        return BKImageSaveRGBDataToSGIRGB(rgb, size, name);
    case BK_IMAGE_FORMAT_TIFF:
        return BKImageSaveRGBDataToTIFF(rgb, size, name);
    case BK_IMAGE_FORMAT_BMP:
        return BKImageSaveRGBDataToBMP(rgb, size, name);
    default:
        return BKImageSaveRGBDataToGIF(rgb, size, name);
    }
}
