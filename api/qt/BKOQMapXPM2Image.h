// Mouse cursors cut out of XPM strips: each strip is parsed once per run, with one colour of
// its table made transparent, and its sub-images become cursors with their hot spots.
#pragma once

#include <QCursor>

struct BKQImageMapDescriptor
{
    const char* const* data = nullptr;
    // One sub-image; the strip is as high as its sub-images.
    int width = 0;
    int height = 0;
    // Pixels between neighbouring sub-images.
    int spacing = 0;
    // The colour-table colour that becomes transparent.
    int red = 0;
    int green = 0;
    int blue = 0;
};

struct BKQSubImageDescriptor
{
    const BKQImageMapDescriptor* map = nullptr;
    // Position in the strip, from 0.
    int index = 0;
    int hotX = 0;
    int hotY = 0;
};

class BKQMapXPM2Image
{
public:
    static void DefineImageMap(BKQImageMapDescriptor& descriptor, const char* const* data,
                               int width, int height, int spacing, int red, int green, int blue);
    static void DefineSubImage(BKQSubImageDescriptor& descriptor, const BKQImageMapDescriptor& map,
                               int index, int hotX, int hotY);
    // The default cursor for a descriptor without a strip.
    static QCursor GetCursor(const BKQSubImageDescriptor& subImage);
};

// Qt's busy cursor for the length of a scope.
class BKQWaitCursor
{
public:
    BKQWaitCursor();
    ~BKQWaitCursor();
    BKQWaitCursor(const BKQWaitCursor&) = delete;
    BKQWaitCursor& operator=(const BKQWaitCursor&) = delete;
};
