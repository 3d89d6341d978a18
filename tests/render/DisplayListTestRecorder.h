// A recorder of the display-list and texture entry points, writing into the same call log as
// the draw context's recorder so that the order of both kinds of call shows.
#pragma once

#include "BKODisplayList.h"
#include "DrawContextTestRecorder.h"

namespace kavtest
{
struct FakeListGL
{
    unsigned int nextList = 7; // first name glGenLists answers; 0 = failure
    unsigned int nextTexture = 20;
    int zeroTextureAt = -1; // index of a glGenTextures name answered as 0
};

inline FakeListGL g_fakeListGL;

inline BKGLListCallTable MakeListRecorderTable()
{
    BKGLListCallTable t{};
    t.genLists = [](int n)
    {
        Rec("glGenLists", {double(n)});
        const unsigned int first = g_fakeListGL.nextList;
        if (first != 0)
            g_fakeListGL.nextList += static_cast<unsigned int>(n);
        return first;
    };
    t.deleteLists = [](unsigned int l, int n) { Rec("glDeleteLists", {double(l), double(n)}); };
    t.callList = [](unsigned int l) { Rec("glCallList", {double(l)}); };
    t.genTextures = [](int n, unsigned int* out)
    {
        Rec("glGenTextures", {double(n)});
        for (int i = 0; i < n; ++i)
            out[i] = i == g_fakeListGL.zeroTextureAt ? 0 : g_fakeListGL.nextTexture++;
    };
    t.deleteTextures = [](int n, const unsigned int* names)
    {
        std::string s = "glDeleteTextures(" + Num(n);
        for (int i = 0; i < n; ++i)
            s += "," + Num(names[i]);
        g_fakeGL.calls.push_back(s + ")");
    };
    t.bindTexture = [](unsigned int target, unsigned int name) {
        Rec("glBindTexture", {double(target), double(name)});
    };
    t.texParameterf = [](unsigned int target, unsigned int p, float v) {
        Rec("glTexParameterf", {double(target), double(p), v});
    };
    t.texCoord2f = [](float s, float t) { Rec("glTexCoord2f", {s, t}); };
    return t;
}

inline const BKGLListCallTable& ListRecorderTable()
{
    static const BKGLListCallTable table = MakeListRecorderTable();
    return table;
}

inline void ResetFakeGL()
{
    g_fakeGL = FakeGL();
    g_fakeListGL = FakeListGL();
}
} // namespace kavtest
