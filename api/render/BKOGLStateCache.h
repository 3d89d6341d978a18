// The GL entry points the draw context's state, viewport and projection caches call, as one
// table of function pointers (the GL 1.1 and GLU entry points by default, a recorder in tests),
// and the line and polygon stipple tables of the state cache.
#pragma once

#include <cstdint>

// Argument types as <GL/gl.h> defines them on this platform, so the real entry points fit
// without wrappers: GLenum = unsigned int, GLboolean = unsigned char, GLint = int.
struct BKGLCallTable
{
    void (*enable)(unsigned int cap);
    void (*disable)(unsigned int cap);
    void (*shadeModel)(unsigned int mode);
    void (*lightModeli)(unsigned int pname, int param);
    void (*depthMask)(unsigned char flag);
    void (*colorMask)(unsigned char r, unsigned char g, unsigned char b, unsigned char a);
    void (*blendFunc)(unsigned int src, unsigned int dst);
    void (*polygonOffset)(float factor, float units);
    void (*texGeniv)(unsigned int coord, unsigned int pname, const int* params);
    void (*texEnvf)(unsigned int target, unsigned int pname, float param);
    void (*frontFace)(unsigned int mode);
    void (*pointSize)(float size);
    void (*lineWidth)(float width);
    void (*colorMaterial)(unsigned int face, unsigned int mode);
    void (*depthFunc)(unsigned int func);
    void (*lineStipple)(int factor, unsigned short pattern);
    void (*polygonStipple)(const unsigned char* mask);
    void (*materialfv)(unsigned int face, unsigned int pname, const float* params);
    void (*materialf)(unsigned int face, unsigned int pname, float param);
    void (*viewport)(int x, int y, int width, int height);
    void (*getIntegerv)(unsigned int pname, int* params);
    void (*getFloatv)(unsigned int pname, float* params);
    void (*getDoublev)(unsigned int pname, double* params);
    void (*matrixMode)(unsigned int mode);
    void (*loadIdentity)();
    void (*pushMatrix)();
    void (*popMatrix)();
    void (*frustum)(double left, double right, double bottom, double top, double zNear,
                    double zFar);
    void (*ortho)(double left, double right, double bottom, double top, double zNear, double zFar);
    int (*project)(double objX, double objY, double objZ, const double* model,
                   const double* projection, const int* viewport, double* winX, double* winY,
                   double* winZ);
    // Immediate-mode services of the draw context.
    void (*color3ubv)(const unsigned char* v);
    void (*color3fv)(const float* v);
    void (*color4fv)(const float* v);
    void (*normal3fv)(const float* v);
    void (*begin)(unsigned int mode);
    void (*end)();
    void (*vertex3fv)(const float* v);
    void (*rasterPos2f)(float x, float y);
    void (*rasterPos3fv)(const float* v);
    void (*clearDepth)(double depth);
    void (*clearColor)(float r, float g, float b, float a);
    void (*clear)(unsigned int mask);
    void (*clipPlane)(unsigned int plane, const double* equation);
};

// The table of the real entry points.
const BKGLCallTable& BKGetDefaultGLCallTable();

enum : int
{
    BK_LINE_STIPPLE_COUNT = 9,     // index 0 is "off"
    BK_POLYGON_STIPPLE_COUNT = 17, // mask k lets k of 16 pixels through
    BK_POLYGON_STIPPLE_OFF = 99,
};

struct BKLineStipple
{
    int factor;
    uint16_t pattern;
};

// Line stipple of an index 0 to 8 (entry 0 is never issued).
extern const BKLineStipple g_aBKLineStipples[BK_LINE_STIPPLE_COUNT];

// The 32 x 32 bit mask of glPolygonStipple of an index 0 to 16: 128 bytes, 4 per row.
const uint8_t* BKGetPolygonStippleMask(int index);
