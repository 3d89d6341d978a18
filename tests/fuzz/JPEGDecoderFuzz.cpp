// Fuzz target of the JPEG decoding from memory, into images of both pixel sizes.
#include "BKOImage.h"
#include "BKOImageJPEG.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BKRGBImage rgb;
    BKReadJPEGFromMemory(rgb, data, size);
    BKRGBAImage rgba;
    BKReadJPEGFromMemory(rgba, data, size);
    return 0;
}
