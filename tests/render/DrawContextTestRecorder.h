// A GL call table that records every call as text and answers the read-backs from a fake
// GL state, and a render context that only moves the thread's current-context slot.
#pragma once

#include "BKODrawContext.h"
#include "BKOGLStateCache.h"
#include "BKORenderContextWin.h"

#include <GL/gl.h>

#include <charconv>
#include <string>
#include <vector>

namespace kavtest
{
// Locale-free, shortest form of a number.
inline std::string Num(double v)
{
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), v);
    // to_chars writes no terminating zero, so the end of the text comes from result.ptr. The
    // shortest form of a double stays well below 64 characters.
    return std::string(buffer, result.ptr);
}

// Builds the text of one call: Call("glDepthMask", {1}) gives glDepthMask(1), and an empty list
// gives just the brackets, as in glEnd(). The recorder and the tests' expected values both go
// through here, so a number is spelled the same way on both sides of a comparison.
inline std::string Call(const char* name, std::initializer_list<double> args = {})
{
    std::string s = name;
    s += '(';
    bool first = true;
    for (double a : args)
    {
        if (!first)
            s += ',';
        s += Num(a);
        first = false;
    }
    s += ')';
    return s;
}

// State behind the recorder's answers. Only the viewport follows the recorded calls;
// glLoadIdentity, glFrustum and the other matrix calls leave both matrices as they are, so a test
// that needs particular matrices writes them here itself.
struct FakeGL
{
    std::vector<std::string> calls;
    int viewport[4] = {0, 0, 0, 0};
    double projection[16] = {};
    float modelview[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Handed back by the project entry together with window, whatever point it was asked to
    // project.
    int projectResult = GL_TRUE;
    double window[3] = {0, 0, 0};
    int projectViewport[4] = {0, 0, 0, 0};
    // Empty until the first glPolygonStipple, then the 128 bytes of the latest mask.
    std::vector<uint8_t> lastStipple;
};

// The table's lambdas capture nothing, so what they record has to live in a global. Being inline,
// it is one object for all source files that include this header.
inline FakeGL g_fakeGL;

inline void Rec(const char* name, std::initializer_list<double> args = {})
{
    g_fakeGL.calls.push_back(Call(name, args));
}

inline BKGLCallTable MakeRecorderTable()
{
    BKGLCallTable t{};
    // Integer arguments are cast because a braced list of double rejects a non-constant integer as
    // narrowing. Float arguments need no cast; they are widened.
    t.enable = [](unsigned int c) { Rec("glEnable", {double(c)}); };
    t.disable = [](unsigned int c) { Rec("glDisable", {double(c)}); };
    t.shadeModel = [](unsigned int m) { Rec("glShadeModel", {double(m)}); };
    t.lightModeli = [](unsigned int p, int v) { Rec("glLightModeli", {double(p), double(v)}); };
    t.depthMask = [](unsigned char f) { Rec("glDepthMask", {double(f)}); };
    t.colorMask = [](unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
        Rec("glColorMask", {double(r), double(g), double(b), double(a)});
    };
    t.blendFunc = [](unsigned int s, unsigned int d) {
        Rec("glBlendFunc", {double(s), double(d)});
    };
    t.polygonOffset = [](float f, float u) { Rec("glPolygonOffset", {f, u}); };
    // Reads and records only the first element of v, so v needs to hold just one value.
    t.texGeniv = [](unsigned int c, unsigned int p, const int* v) {
        Rec("glTexGeniv", {double(c), double(p), double(v[0])});
    };
    t.texEnvf = [](unsigned int t, unsigned int p, float v) {
        Rec("glTexEnvf", {double(t), double(p), v});
    };
    t.frontFace = [](unsigned int m) { Rec("glFrontFace", {double(m)}); };
    t.pointSize = [](float s) { Rec("glPointSize", {s}); };
    t.lineWidth = [](float w) { Rec("glLineWidth", {w}); };
    t.colorMaterial = [](unsigned int f, unsigned int m) {
        Rec("glColorMaterial", {double(f), double(m)});
    };
    t.depthFunc = [](unsigned int f) { Rec("glDepthFunc", {double(f)}); };
    t.lineStipple = [](int f, unsigned short p) { Rec("glLineStipple", {double(f), double(p)}); };
    t.polygonStipple = [](const unsigned char* m)
    {
        // Keeps a copy, as the caller's pointer need not outlive the call: 32 rows of 32 bits make
        // 128 bytes. The recorded text has no arguments, so a test that cares about the pattern
        // has to look at this copy.
        g_fakeGL.lastStipple.assign(m, m + 128);
        Rec("glPolygonStipple");
    };
    // The values are left out of the text, so two materials that differ only in colour record the
    // same calls.
    t.materialfv = [](unsigned int f, unsigned int p, const float*) {
        Rec("glMaterialfv", {double(f), double(p)});
    };
    t.materialf = [](unsigned int f, unsigned int p, float v) {
        Rec("glMaterialf", {double(f), double(p), v});
    };
    t.viewport = [](int x, int y, int w, int h)
    {
        Rec("glViewport", {double(x), double(y), double(w), double(h)});
        const int v[4] = {x, y, w, h};
        std::copy(v, v + 4, g_fakeGL.viewport);
    };
    // Only GL_VIEWPORT is answered; for another name the caller's buffer keeps its previous
    // content.
    t.getIntegerv = [](unsigned int p, int* out)
    {
        Rec("glGetIntegerv", {double(p)});
        if (p == GL_VIEWPORT)
            std::copy(g_fakeGL.viewport, g_fakeGL.viewport + 4, out);
    };
    t.getFloatv = [](unsigned int p, float* out)
    {
        Rec("glGetFloatv", {double(p)});
        if (p == GL_MODELVIEW_MATRIX)
            std::copy(g_fakeGL.modelview, g_fakeGL.modelview + 16, out);
    };
    // The modelview matrix is stored as float and widened here, so both read-backs give the same
    // numbers.
    t.getDoublev = [](unsigned int p, double* out)
    {
        Rec("glGetDoublev", {double(p)});
        if (p == GL_MODELVIEW_MATRIX)
            std::copy(g_fakeGL.modelview, g_fakeGL.modelview + 16, out);
        else if (p == GL_PROJECTION_MATRIX)
            std::copy(g_fakeGL.projection, g_fakeGL.projection + 16, out);
    };
    t.matrixMode = [](unsigned int m) { Rec("glMatrixMode", {double(m)}); };
    t.loadIdentity = []() { Rec("glLoadIdentity"); };
    t.pushMatrix = []() { Rec("glPushMatrix"); };
    t.popMatrix = []() { Rec("glPopMatrix"); };
    t.frustum = [](double l, double r, double b, double tp, double n, double f) {
        Rec("glFrustum", {l, r, b, tp, n, f});
    };
    t.ortho = [](double l, double r, double b, double tp, double n, double f) {
        Rec("glOrtho", {l, r, b, tp, n, f});
    };
    // Ignores both matrices and keeps the viewport it was given for later inspection. The preset
    // window coordinates are written even when projectResult is GL_FALSE.
    t.project = [](double x, double y, double z, const double*, const double*, const int* vp,
                   double* wx, double* wy, double* wz)
    {
        Rec("gluProject", {x, y, z});
        std::copy(vp, vp + 4, g_fakeGL.projectViewport);
        *wx = g_fakeGL.window[0];
        *wy = g_fakeGL.window[1];
        *wz = g_fakeGL.window[2];
        return g_fakeGL.projectResult;
    };
    // The three colour entries record the first component only, so colours that differ just in the
    // later ones look alike.
    t.color3ubv = [](const unsigned char* v) { Rec("glColor3ubv", {double(v[0])}); };
    t.color3fv = [](const float* v) { Rec("glColor3fv", {v[0]}); };
    t.color4fv = [](const float* v) { Rec("glColor4fv", {v[0]}); };
    t.normal3fv = [](const float* v) { Rec("glNormal3fv", {v[0], v[1], v[2]}); };
    t.begin = [](unsigned int m) { Rec("glBegin", {double(m)}); };
    t.end = []() { Rec("glEnd"); };
    t.vertex3fv = [](const float* v) { Rec("glVertex3fv", {v[0], v[1], v[2]}); };
    t.rasterPos2f = [](float x, float y) { Rec("glRasterPos2f", {x, y}); };
    t.rasterPos3fv = [](const float* v) { Rec("glRasterPos3fv", {v[0], v[1], v[2]}); };
    t.clearDepth = [](double d) { Rec("glClearDepth", {d}); };
    t.clearColor = [](float r, float g, float b, float a) { Rec("glClearColor", {r, g, b, a}); };
    t.clear = [](unsigned int m) { Rec("glClear", {double(m)}); };
    t.clipPlane = [](unsigned int p, const double* e) {
        Rec("glClipPlane", {double(p), e[0], e[1], e[2], e[3]});
    };
    return t;
}

inline const BKGLCallTable& RecorderTable()
{
    // Built on first use and kept until the program ends, so a draw context can be given its
    // address.
    static const BKGLCallTable table = MakeRecorderTable();
    return table;
}

// Answers GL_VERSION for the extension loader.
class FakeGLDriver : public BKGLDriver
{
public:
    // Stores the pointer, not a copy, so the text must outlive the driver. String literals do.
    explicit FakeGLDriver(const char* version) : m_version(version) {}
    const char* GetVersionString() override { return m_version; }
    const char* GetExtensionsString() override { return ""; }
    const char* GetWindowSystemExtensions() override { return ""; }
    void* GetProcAddress(const char*) override
    {
        // Gives the same non-null address for every name, so a lookup appears to succeed. It is
        // the address of an int and must not be called.
        static int dummy;
        return &dummy;
    }

private:
    const char* m_version;
};

class FakeRenderContext : public BKRenderContext
{
public:
    // The optional flag turns true in the destructor, which lets a test see whether an owner
    // deleted the context. It must outlive the context.
    explicit FakeRenderContext(bool* destroyed = nullptr) : m_pDestroyed(destroyed) {}
    ~FakeRenderContext() override
    {
        if (m_pDestroyed)
            *m_pDestroyed = true;
    }
    // Loads the extension flags of the version text.
    void LoadVersion(const char* version)
    {
        FakeGLDriver driver(version);
        GetExtensions()->Load(driver);
    }

    bool IsCreated() const override { return true; }
    void Destroy() override {}
    bool MakeCurrent() override
    {
        // Counted before the refusal below, so failed attempts are included.
        ++makeCurrentCalls;
        if (!canMakeCurrent)
            return false;
        BKSetCurrentRenderContext(this);
        return true;
    }
    void DoneCurrent() override
    {
        // Clears the slot only if this context holds it; another context that is current stays
        // current.
        if (BKGetCurrentRenderContext() == this)
            BKSetCurrentRenderContext(nullptr);
    }
    bool IsCurrent() const override { return BKGetCurrentRenderContext() == this; }
    void SwapBuffers(bool) override {}
    BKHWND GetHWND() const override { return 0; }
    BKHDC GetHDC() const override { return nullptr; }
    bool IsValid() const override { return true; }

    // Set to false to make MakeCurrent fail and leave the slot unchanged.
    bool canMakeCurrent = true;
    int makeCurrentCalls = 0;

private:
    bool* m_pDestroyed;
};

// A draw context on the recorder, attached to a current fake render context.
class RecordedDrawContext
{
public:
    RecordedDrawContext()
    {
        // Drops the calls and state left by an earlier test, since the fake GL is shared.
        g_fakeGL = FakeGL();
        // rc is a member of this object, so nobody else may delete it.
        rc.SetAutoDelete(false);
        dc.SetGLCallTable(&RecorderTable());
        dc.SetRenderContext(&rc);
        rc.MakeCurrent();
    }
    // Runs before the members are destroyed, so dc goes away with no context current.
    ~RecordedDrawContext() { BKSetCurrentRenderContext(nullptr); }

    std::vector<std::string> TakeCalls()
    {
        std::vector<std::string> calls;
        // The swap leaves the recorder empty, so a later take returns only what was recorded in
        // between.
        calls.swap(g_fakeGL.calls);
        return calls;
    }

    // Declared before dc so that it is destroyed after dc, which is attached to it.
    FakeRenderContext rc;
    BKDrawContext dc;
};
} // namespace kavtest
