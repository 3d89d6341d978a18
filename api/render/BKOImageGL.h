// Pixel transfers between images and OpenGL: reads of the colour buffer and mipmap
// uploads, installed into BKRGBImage by every render context made.
#pragma once

#include <cstdint>

// Reads width x height pixels of a GL format (GL_RGB, GL_BGR) as unsigned bytes, rows
// bottom-up at the pack alignment, from the front or back buffer of the current context;
// pack alignment and read buffer are restored. False without a current context or on a
// GL error, such as a buffer the drawable does not have. Large reads go in bands of rows, so
// the driver's conversion copy of a read stays small.
bool BKReadPixels(int x, int y, int width, int height, bool front, unsigned int format,
                  int alignment, uint8_t* pixels);

void BKInstallImageGLFunctions();
