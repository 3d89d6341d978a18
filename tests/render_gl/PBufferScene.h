// A square p-buffer made current through a draw context, in its default state, with the
// viewport over all of it and a projection of the window at the given near plane; the
// model sits 100 units in front of the eye. Shared by the gl tests that draw a scene and
// read its pixels back.
#pragma once

#include "BKODrawContext.h"
#include "BKORenderContextWin.h"

#include <GL/gl.h>

namespace kavtest
{
// False at the first step that fails; the caller checks p-buffers exist first (and skips).
inline bool MakePBufferScene(BKRenderContextWin& context, BKDrawContext& dc, int size,
                             const BKFloatRect& window, bool perspective)
{
    if (!context.CreatePBuffer(BKIntPair(size, size)))
        return false;
    context.SetAutoDelete(false);
    dc.SetRenderContext(&context);
    if (!dc.MakeCurrent())
        return false;
    dc.SetDefaultState();
    if (!dc.SetViewport(0, 0, size, size, 1) || !dc.SetProjection(1, 200, perspective, window, 1))
        return false;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0, 0, -100);
    dc.UpdateModelviewMatrix();
    return true;
}
} // namespace kavtest
