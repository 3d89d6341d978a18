/*
 * Reads the colour buffer in bands and builds texture mipmaps, both on the current render context.
 * Two small adapters fit these operations to the unpadded rows of BKRGBImage and are handed to it
 * as function pointers. GL state changed on the way is put back before returning.
 */
#include "BKOImageGL.h"

#include "BKOImage.h"
#include "BKORenderContextWin.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>

namespace
{
// The bytes one read may cover; the software driver converts each read through a copy of
// its size.
constexpr int64_t kReadBandBytes = int64_t(4) << 20;

// Bytes per pixel of the three- and four-byte formats; 0 for the others, which are read at
// once.
int PackedPixelBytes(unsigned int format)
{
    switch (format)
    {
    case GL_RGB:
    case GL_BGR:
        return 3;
    case GL_RGBA:
    case GL_BGRA:
        return 4;
    default:
        return 0;
    }
}

bool ReadPixelsRGB(int x, int y, int width, int height, bool front, uint8_t* rgb)
{
    return BKReadPixels(x, y, width, height, front, GL_RGB, 1, rgb);
}

bool BuildMipmaps(int components, int width, int height, const uint8_t* pixels)
{
    if (!BKGetCurrentRenderContext())
        return false;
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // Image rows have no padding: 5 RGB pixels take 15 bytes, but the default alignment of 4 would
    // make GL step 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLenum format = components == 4 ? GL_RGBA : GL_RGB;
    const int result = gluBuild2DMipmaps(GL_TEXTURE_2D, components, width, height, format,
                                         GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    return result == 0;
}
} // namespace

bool BKReadPixels(int x, int y, int width, int height, bool front, unsigned int format,
                  int alignment, uint8_t* pixels)
{
    if (!BKGetCurrentRenderContext() || !pixels)
        return false;
    // Errors of earlier calls would be taken for this read's.
    for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i)
    {
    }
    GLint packAlignment = 4;
    GLint readBuffer = GL_FRONT;
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glReadBuffer(front ? GL_FRONT : GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    const int pixelBytes = PackedPixelBytes(format);
    bool read = true;
    // Without a known pixel size or with odd arguments no band can be computed, so GL gets the
    // request whole and judges it.
    if (pixelBytes == 0 || width < 1 || height < 1 || alignment < 1)
    {
        glReadPixels(x, y, width, height, format, GL_UNSIGNED_BYTE, pixels);
        read = glGetError() == GL_NO_ERROR;
    }
    else
    {
        // Must equal GL's own row step, or bands would land in the wrong place: 5 BGR pixels at
        // alignment 4 give 16.
        const int64_t stride =
            (int64_t(width) * pixelBytes + alignment - 1) / alignment * alignment;
        // Counted at 4 bytes a pixel for either size: width 1920 gives 546 rows. Very wide images
        // still get one row.
        const int band =
            static_cast<int>(std::clamp<int64_t>(kReadBandBytes / (int64_t(width) * 4), 1, height));
        for (int row = 0; row < height && read; row += band)
        {
            glReadPixels(x, y + row, width, std::min(band, height - row), format, GL_UNSIGNED_BYTE,
                         pixels + row * stride);
            read = glGetError() == GL_NO_ERROR;
        }
    }
    // Reached after a failed band too, so the caller's state returns either way.
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    glReadBuffer(static_cast<GLenum>(readBuffer));
    return read;
}

void BKInstallImageGLFunctions()
{
    BKImageGLFunctions functions;
    functions.readPixelsRGB = ReadPixelsRGB;
    functions.buildMipmaps = BuildMipmaps;
    BKRGBImage::SetGLFunctions(functions);
}
