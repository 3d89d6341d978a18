// Fuzz target of the SGI RGB reader: the input is the content of a file.
#include "BKOImage.h"
#include "BKOImageImpExp.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BKRGBImage image;
    BKReadSGIImageFromMemory(data, size, image);
    return 0;
}
