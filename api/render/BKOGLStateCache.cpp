#include "BKOGLStateCache.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <array>

const BKGLCallTable& BKGetDefaultGLCallTable()
{
    static const BKGLCallTable table = {
        &glEnable,      &glDisable,        &glShadeModel,    &glLightModeli,   &glDepthMask,
        &glColorMask,   &glBlendFunc,      &glPolygonOffset, &glTexGeniv,      &glTexEnvf,
        &glFrontFace,   &glPointSize,      &glLineWidth,     &glColorMaterial, &glDepthFunc,
        &glLineStipple, &glPolygonStipple, &glMaterialfv,    &glMaterialf,     &glViewport,
        &glGetIntegerv, &glGetFloatv,      &glGetDoublev,    &glMatrixMode,    &glLoadIdentity,
        &glPushMatrix,  &glPopMatrix,      &glFrustum,       &glOrtho,         &gluProject,
        &glColor3ubv,   &glColor3fv,       &glColor4fv,      &glNormal3fv,     &glBegin,
        &glEnd,         &glVertex3fv,      &glRasterPos2f,   &glRasterPos3fv,  &glClearDepth,
        &glClearColor,  &glClear,          &glClipPlane,
    };
    return table;
}

const BKLineStipple g_aBKLineStipples[BK_LINE_STIPPLE_COUNT] = {
    {1, 0xFFFF}, {1, 0x8888}, {1, 0x3333}, {1, 0x0F0F}, {1, 0x00FF},
    {1, 0x07C1}, {1, 0x1F11}, {2, 0x1C47}, {1, 0xAAAA},
};

namespace
{
// 4 x 4 ordered dither: mask k sets the pixels whose threshold is below k.
constexpr int kDither[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

using StippleMasks = std::array<std::array<uint8_t, 128>, BK_POLYGON_STIPPLE_COUNT>;

constexpr StippleMasks MakeStippleMasks()
{
    StippleMasks masks{};
    for (int k = 0; k < BK_POLYGON_STIPPLE_COUNT; ++k)
        for (int r = 0; r < 32; ++r)
            for (int c = 0; c < 32; ++c)
                if (kDither[r % 4][c % 4] < k)
                    masks[k][r * 4 + c / 8] |= static_cast<uint8_t>(0x80u >> (c % 8));
    return masks;
}

constexpr StippleMasks kStippleMasks = MakeStippleMasks();
} // namespace

const uint8_t* BKGetPolygonStippleMask(int index)
{
    if (index < 0 || index >= BK_POLYGON_STIPPLE_COUNT)
        return nullptr;
    return kStippleMasks[index].data();
}
