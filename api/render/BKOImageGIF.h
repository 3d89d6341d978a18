// GIF87a writer: pixels mapped to a fixed 8 x 8 x 4 palette with gamma correction and
// ordered dithering, compressed with variable-length LZW.
#pragma once

#include "BKOValues.h"

#include <cstdint>

class BKString;

// Pixels as BKRGBImage holds them (rows bottom-up, 3 bytes R, G, B, no padding). False
// when a size is not 1 to 65535, a buffer cannot be allocated, or the file cannot be
// created, written or closed.
bool BKImageSaveRGBDataToGIF(const uint8_t* data, const BKIntPair& size, const BKString& fileName);
