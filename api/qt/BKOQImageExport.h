// Off-screen export of a view at any size through the library's image exporter, and
// saving images by format name: the library's writers for "TIF BMP GIF EPS PPM RGB", Qt's
// for every other format.
#pragma once

#include "BKOArray.h"
#include "BKOString.h"
#include "BKOValues.h"

class BKExportableView;
class BKQRGBImage;

// Renders the view into image at size (null: the view's viewport size) on the p-buffer or
// the DIB-section path. On failure the error text (when given) says why.
bool BKQRenderViewOffScreen(BKQRGBImage& image, BKExportableView& view, const BKIntPair* size,
                            BKString* errorText, bool usePBuffer);
// Renders the view and writes it. The format decides the writer, also when the file name's
// extension differs; the extension decides only without a format, and a file name without
// one gets the format as its extension. Qt's formats go through a temporary file that
// replaces the target once complete; an existing target that is no regular file is refused.
bool BKQRenderViewToFile(const BKString& fileName, const BKString& format, BKExportableView& view,
                         const BKIntPair* size, BKString* errorText, bool usePBuffer);
// The file those exports write: the name, with the format as its extension when it has none.
BKString BKQImageFileName(const BKString& fileName, const BKString& format);
// Writes an image with the same format choice; false at once for a null image.
bool BKQSaveImage(BKQRGBImage* image, const BKString& fileName, const BKString& format,
                  BKString* errorText);
// Every format Qt writes, upper-cased, and the library's own, sorted.
BKStringArray BKQGetImageFormatList(bool removeDuplicates);
