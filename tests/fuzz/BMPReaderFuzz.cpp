// Fuzz target of the BMP reader: the input is the content of a file, loaded into a bitmap
// and copied out into images of both pixel sizes.
#include "BKOImage.h"
#include "BKOImageDIB.h"
#include "BKOString.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace
{
// The reader takes file names: the input goes to a file of this process.
const std::string& InputPath()
{
    static const std::string path = "bmp-fuzz-input-" + std::to_string(getpid()) + ".bmp";
    return path;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* file = fopen(InputPath().c_str(), "wb");
    if (!file)
        return 0;
    const bool written = fwrite(data, 1, size, file) == size;
    if (fclose(file) != 0 || !written)
        return 0;

    const BKString name(InputPath().c_str());
    BKIsBMPFile(name);
    BKDIBSection dib;
    if (dib.Load(name))
    {
        BKRGBImage rgb;
        rgb.Set(&dib);
        BKRGBAImage rgba;
        rgba.Set(&dib);
        // Matching to a palette costs a table search per pixel: only for small bitmaps.
        const BKBitmapInfoHeader& h = dib.GetHeader();
        if (int64_t(h.biWidth) * h.biHeight <= 4096)
        {
            BKDIBSection eight;
            eight.CreateFromDIB(dib, 8, nullptr);
        }
    }
    remove(InputPath().c_str());
    return 0;
}
