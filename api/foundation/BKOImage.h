// The library's pixel image: reference counted, rows bottom-up (as OpenGL reads and draws
// them), each row width x bytes-per-pixel bytes without padding, channels interleaved.
// BKRGBImage holds R, G, B; BKRGBAImage adds alpha. Loading and saving go through the
// readers and writers of the render layer, chosen by a format number.
#pragma once

#include "BKOError.h"
#include "BKOObject.h"
#include "BKOString.h"
#include "BKOValues.h"

#include <cstdint>

class BKDIBSection;

// Image file formats; 0 asks the loader to detect the format. 900 to 999 belong to the Qt
// glue's image class.
enum : int
{
    BK_IMAGE_FORMAT_DETECT = 0,
    BK_IMAGE_FORMAT_PPM = 1,
    BK_IMAGE_FORMAT_SGI = 2,
    BK_IMAGE_FORMAT_TIFF = 3,
    BK_IMAGE_FORMAT_BMP = 4,
    BK_IMAGE_FORMAT_GIF = 5,
    BK_IMAGE_FORMAT_EPS = 6
};

// Largest pixel buffer an image holds, in bytes; sizes are computed in 64 bits against it.
inline constexpr int64_t BK_IMAGE_MAX_DATA_SIZE = 0x7fffffff;

// The OpenGL calls behind the frame-buffer capture and the mipmap upload, installed by the
// render layer; while one is missing its operation fails.
struct BKImageGLFunctions
{
    // Reads width x height RGB pixels (pack alignment 1, rows bottom-up) from the front or
    // the back buffer into rgb, restoring the pack alignment and read buffer afterwards.
    bool (*readPixelsRGB)(int x, int y, int width, int height, bool front, uint8_t* rgb) = nullptr;
    // Builds the mipmaps of the bound 2D texture from RGB (3) or RGBA (4) bytes.
    bool (*buildMipmaps)(int components, int width, int height, const uint8_t* pixels) = nullptr;
};

class BKRGBImage : public BKRefCountClass, public BKErrorBase
{
public:
    BKRGBImage();
    BKRGBImage(const BKRGBImage&) = delete;
    BKRGBImage& operator=(const BKRGBImage&) = delete;
    ~BKRGBImage() override;

    // 0 when the name is blank or unreadable, BMP or SGI when the file is one, else 0.
    virtual int DetectFileFormat(const BKString& name);
    // outFormat (may be null) is set to 0, and to 4 after a BMP file was loaded.
    virtual bool Load(const BKString& name, int format, int* outFormat);
    virtual bool Save(int format, const BKString& name);

    void SetID(int id) { m_iID = id; }
    // -1 for a null image.
    static int GetID(const BKRGBImage* image);
    void SetName(const BKString& name) { m_strName = name; }
    BKString GetName() const { return m_strName; }
    // 99 at construction, 1 once Load knew the file's format.
    int GetLoadMarker() const { return m_iLoadMarker; }
    int GetRegistryIndex() const { return m_iRegistryIndex; }
    void SetRegistryIndex(int index) { m_iRegistryIndex = index; }

    BKIntPair GetSize() const { return BKIntPair(m_iWidth, m_iHeight); }
    int GetWidth() const { return m_iWidth; }
    int GetHeight() const { return m_iHeight; }
    int GetBytesPerPixel() const { return m_iBytesPerPixel; }
    int GetDataSize() const;
    uint8_t* GetData() { return m_pData; }
    const uint8_t* GetData() const { return m_pData; }

    int GetChangeCount() const { return m_iChangeCount; }
    void SetChangeCount(int count) { m_iChangeCount = count; }
    void Touch() { ++m_iChangeCount; }

    // Pixels outside the image read as black (alpha 0; a 3-byte image always answers alpha
    // 255); writes outside it are ignored.
    BKRGBColor GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const BKRGBColor& color);
    void SetAlpha(int x, int y, uint8_t alpha);
    uint8_t GetAlpha(int x, int y) const;
    void Fill(const BKRGBColor& color);

    void FreeData();
    // Keeps the buffer when the size is unchanged. Negative sizes and buffers above
    // BK_IMAGE_MAX_DATA_SIZE give code 1002.
    bool Alloc(int width, int height, bool zero);
    // Makes the image 3 bytes per pixel and copies width x height x 3 bytes (null data
    // leaves the pixels zero).
    bool SetRGBData(const uint8_t* data, int width, int height);

    // Copies a rectangle (by default all) of another image with the same bytes per pixel;
    // the rectangle is cut at the source's edge. A refused copy keeps this image's pixels.
    bool Set(const BKRGBImage* source, const BKIntPair* position = nullptr,
             const BKIntPair* size = nullptr);
    // The same from a bitmap, converted to 24 bits first when it has a colour table.
    bool Set(const BKDIBSection* source, const BKIntPair* position = nullptr,
             const BKIntPair* size = nullptr);
    // Id, name, load marker and the whole pixel image.
    bool Assign(const BKRGBImage& source);
    bool IsEqual(const BKRGBImage& other) const;
    // Reverses the row order.
    bool Scale();
    // Copies the whole source into this image at a position; a source that does not fit
    // is refused with code 1005.
    bool Insert(const BKRGBImage& source, const BKIntPair& position);
    // Joins another 3-byte image to the right of (horizontal) or below this one, gap
    // pixels apart, on a background; this image keeps its pixels when it fails.
    bool Append(const BKRGBImage& other, bool horizontal, int gap, const BKRGBColor& background);

    // Reads the current context's frame buffer; a 4-byte image gets alpha 255.
    bool CaptureFramebuffer(const BKIntPair& position, const BKIntPair& size, bool front);
    // Into the bound 2D texture; false for null, empty or other than 3- or 4-byte images.
    static bool BuildMipmaps(const BKRGBImage* image);
    static void SetGLFunctions(const BKImageGLFunctions& functions);

protected:
    explicit BKRGBImage(int bytesPerPixel);

private:
    // Bytes of a width x height buffer at bytesPerPixel, or -1 when negative or too large.
    static int64_t ComputeDataSize(int64_t width, int64_t height, int bytesPerPixel);
    bool CutRectangle(int sourceWidth, int sourceHeight, const BKIntPair* position,
                      const BKIntPair* size, int& x, int& y, int& w, int& h);
    bool CopyFromDIB(const BKDIBSection& dib, const BKIntPair* position, const BKIntPair* size);
    bool LoadSGI(const BKString& name);

    int32_t m_iID = -1;
    BKString m_strName;
    int32_t m_iLoadMarker = 99;
    int32_t m_iWidth = 0;
    int32_t m_iHeight = 0;
    uint8_t* m_pData = nullptr;
    int32_t m_iBytesPerPixel = 3;
    int32_t m_iChangeCount = 0;
    int32_t m_iRegistryIndex = -1;
};

class BKRGBAImage : public BKRGBImage
{
public:
    BKRGBAImage();
};

// Widens count 3-byte pixels at the start of data to 4-byte pixels with alpha 255, in
// place; data must hold count x 4 bytes.
void BKExpandRGBToRGBA(uint8_t* data, int64_t count);
