// Context objects and frame-set context objects in the draw context, the part holders of VBO
// sets and the VBO-set operations that need no GL: everything here runs without buffer-object
// support, where no GL call may be made.
#include "BKOArray.h"
#include "BKOBufferObject.h"
#include "BKOContextObject.h"
#include "BKODrawContext.h"
#include "BKOOGLExtensions.h"
#include "BKORenderContextWin.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Extension strings for the loader, whose entry points all resolve to a placeholder that no
// test may call.
class StringDriver : public BKGLDriver
{
public:
    // Keeps the pointer and copies nothing, so the string has to outlive the driver. The callers
    // here pass string literals.
    explicit StringDriver(const char* extensions) : m_extensions(extensions) {}
    // Buffer objects became part of core OpenGL in 1.5, so with version 1.1 they can come from the
    // extension string alone.
    const char* GetVersionString() override { return "1.1 fake"; }
    const char* GetExtensionsString() override { return m_extensions; }
    const char* GetWindowSystemExtensions() override { return ""; }
    // Every name resolves to a non-null address, so a function being absent cannot be what makes
    // the loader turn an extension down. The address is that of an int, and calling through it
    // would be undefined behaviour.
    void* GetProcAddress(const char*) override
    {
        static int placeholder;
        return &placeholder;
    }

private:
    const char* m_extensions;
};

// A context with no window or GL behind it: being current means just that the library's global
// pointer names this object. The constructor loads an empty extension list, so by default there is
// no buffer-object support.
class FakeContext : public BKRenderContext
{
public:
    FakeContext()
    {
        SetAutoDelete(false);
        StringDriver driver("");
        GetExtensions()->Load(driver);
    }
    // The tests keep these contexts on the stack, so the global pointer is cleared here before it
    // can dangle. Another context that is current is left alone.
    ~FakeContext() override
    {
        if (BKGetCurrentRenderContext() == this)
            BKSetCurrentRenderContext(nullptr);
    }
    bool IsCreated() const override { return true; }
    void Destroy() override {}
    bool MakeCurrent() override
    {
        BKSetCurrentRenderContext(this);
        return true;
    }
    void DoneCurrent() override
    {
        // Without this test, releasing one context would also take away another one that is
        // current.
        if (BKGetCurrentRenderContext() == this)
            BKSetCurrentRenderContext(nullptr);
    }
    bool IsCurrent() const override { return BKGetCurrentRenderContext() == this; }
    void SwapBuffers(bool) override {}
    BKHWND GetHWND() const override { return 0; }
    BKHDC GetHDC() const override { return nullptr; }
    bool IsValid() const override { return true; }
};

// Records what the draw context tells it, into a log that outlives it.
class RecordingObject : public BKContextObject
{
public:
    // The log belongs to the test and must outlive the object, because the destructor still writes
    // to it.
    RecordingObject(int id, int type, std::vector<std::string>* log)
        : BKContextObject(id, BKString(u"rec")), m_iType(type), m_pLog(log)
    {
    }
    ~RecordingObject() override { m_pLog->push_back("delete " + std::to_string(GetID())); }
    void ReleaseResources(BKRenderContext* rc) override
    {
        // The suffix shows whether a context was passed: "release 1 rc" with one, "release 1" with
        // null.
        m_pLog->push_back(std::string("release ") + std::to_string(GetID()) + (rc ? " rc" : ""));
    }
    void Attach(BKRenderContext* rc) override
    {
        m_pLog->push_back(std::string("attach ") + std::to_string(GetID()) + (rc ? " rc" : ""));
    }
    int GetContextObjectType() const override { return m_iType; }

private:
    int m_iType;
    std::vector<std::string>* m_pLog;
};

// A set with separate normal and texture-coordinate holders, as the parts configure it.
BKVBOSet* NewConfiguredSet(BKRenderContext* rc)
{
    // The caller owns the returned set and hands it to a part object with AddVBOSet. Setting the
    // layout needs no GL, so rc may be null.
    BKVBOSet* set = new BKVBOSet();
    EXPECT_TRUE(set->Configure(rc, false, true, true));
    return set;
}
} // namespace

TEST(ContextObject, FindMatchesIdAndTypeUnlessTypeIsNegative)
{
    // Declared before the draw context, so it is destroyed after it; the objects write to the log
    // when the draw context deletes them.
    std::vector<std::string> log;
    BKDrawContext dc;
    EXPECT_FALSE(dc.AddContextObject(nullptr));
    ASSERT_TRUE(dc.AddContextObject(new RecordingObject(1, 101, &log)));
    ASSERT_TRUE(dc.AddContextObject(new RecordingObject(1, 103, &log)));
    ASSERT_TRUE(dc.AddContextObject(new RecordingObject(2, 0, &log)));
    ASSERT_TRUE(dc.AddContextObject(new RecordingObject(7, 102, &log)));

    struct Case
    {
        int id, type, index;
    };
    // Objects 0 and 1 share id 1 and differ in type, so the type decides between them, and a
    // negative type takes the first. Type 0 is an ordinary type and not a wildcard: {2, 0} finds
    // index 2. Any negative type matches, as {7, -5} shows.
    const Case cases[] = {
        {1, -1, 0},   {1, 101, 0}, {1, 103, 1}, {1, 102, -1}, {2, 0, 2},  {2, -1, 2},
        {2, 101, -1}, {7, 102, 3}, {3, -1, -1}, {-1, -1, -1}, {7, -5, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.id) + " " + std::to_string(c.type));
        EXPECT_EQ(dc.FindContextObject(c.id, c.type), c.index);
        BKContextObject* object = dc.GetContextObject(c.id, c.type);
        if (c.index < 0)
            EXPECT_EQ(object, nullptr);
        else
            EXPECT_EQ(object, dc.GetContextObjects().Get(c.index));
    }
}

TEST(ContextObject, AttachAndDetachReachObjectsWhichLiveUntilTheDrawContextGoes)
{
    std::vector<std::string> log;
    FakeContext rc;
    {
        // The inner scope makes the draw context's destruction visible to the checks after it.
        BKDrawContext dc;
        dc.AddContextObject(new RecordingObject(1, 101, &log));
        dc.AddContextObject(new RecordingObject(2, 103, &log));
        // The return value is the context attached before, which is null the first time.
        EXPECT_EQ(dc.SetRenderContext(&rc), nullptr);
        EXPECT_EQ(log, (std::vector<std::string>{"attach 1 rc", "attach 2 rc"}));
        log.clear();

        // Re-attaching the same context releases everything first, then attaches again.
        EXPECT_EQ(dc.SetRenderContext(&rc), &rc);
        EXPECT_EQ(log, (std::vector<std::string>{"release 1 rc", "release 2 rc", "attach 1 rc",
                                                 "attach 2 rc"}));
        log.clear();

        EXPECT_EQ(dc.DetachRenderContext(), &rc);
        EXPECT_EQ(log, (std::vector<std::string>{"release 1 rc", "release 2 rc"}));
        // Detaching released the resources but kept the objects and their positions.
        EXPECT_EQ(dc.FindContextObject(2, 103), 1);
        EXPECT_EQ(BKGetCurrentRenderContext(), nullptr);
        log.clear();

        // With nothing attached, detaching tells nobody.
        EXPECT_EQ(dc.DetachRenderContext(), nullptr);
        EXPECT_TRUE(log.empty());
        // Attached again so that the destructor has a context to release from. Otherwise the log
        // would hold just the two deletions.
        dc.SetRenderContext(&rc);
        log.clear();
    }
    // Destruction detaches (releasing) before deleting the objects.
    EXPECT_EQ(log,
              (std::vector<std::string>{"release 1 rc", "release 2 rc", "delete 1", "delete 2"}));
}

// Frame-set objects are tied to the attached context: detaching deletes them, whereas plain
// context objects survive it.
TEST(FrameSetCtxObj, DrawContextFindsByFrameSetIdAndDetachDeletesAll)
{
    FakeContext rc;
    BKDrawContext dc;
    dc.SetRenderContext(&rc);
    EXPECT_FALSE(dc.AddFrameSetCtxObj(nullptr));
    BKFrameSetCtxObj* a = new BKFrameSetCtxObj(4);
    BKFrameSetCtxObj* b = new BKFrameSetCtxObj(9);
    ASSERT_TRUE(dc.AddFrameSetCtxObj(a));
    ASSERT_TRUE(dc.AddFrameSetCtxObj(b));
    EXPECT_EQ(dc.GetFrameSetCtxObj(4), a);
    EXPECT_EQ(dc.GetFrameSetCtxObj(9), b);
    EXPECT_EQ(dc.GetFrameSetCtxObj(5), nullptr);

    // Part objects with sets hang below; the detach must delete them all (the sanitizer
    // build sees anything left behind).
    ASSERT_TRUE(rc.MakeCurrent());
    // Changing the number of part objects needs this same context to be current, which is why
    // MakeCurrent comes first.
    ASSERT_TRUE(a->SetNumPartCtxObjs(&rc, 3));
    ASSERT_TRUE(a->GetPartCtxObj(1)->AddVBOSet(NewConfiguredSet(&rc)));

    // From here on a and b point to deleted objects and must not be used.
    EXPECT_EQ(dc.DetachRenderContext(), &rc);
    EXPECT_EQ(dc.GetNumFrameSetCtxObjs(), 0);
    EXPECT_EQ(dc.GetFrameSetCtxObj(4), nullptr);

    // Owned ones still attached when the draw context is destroyed go with it.
    dc.SetRenderContext(&rc);
    BKFrameSetCtxObj* c = new BKFrameSetCtxObj(1);
    ASSERT_TRUE(dc.AddFrameSetCtxObj(c));
    // The detach left no context current, so it has to be made current again before part objects
    // can be added.
    ASSERT_TRUE(rc.MakeCurrent());
    ASSERT_TRUE(c->SetNumPartCtxObjs(&rc, 2));
    ASSERT_TRUE(c->GetPartCtxObj(0)->AddVBOSet(NewConfiguredSet(&rc)));
}

TEST(FrameSetCtxObj, FindByIdHonoursTheIndexList)
{
    BKFrameSetCtxObjIPArray array;
    // Id 5 is stored twice, at positions 0 and 2, so that the two ways of searching give different
    // answers for it.
    for (int id : {5, 3, 5, 8})
        ASSERT_TRUE(array.Add(new BKFrameSetCtxObj(id)));
    BKIntArray indices;
    indices.Add(3);
    indices.Add(2);
    indices.Add(17); // outside: skipped

    struct Case
    {
        int id;
        bool useList;
        int index;
    };
    // Without a list the first match wins, so id 5 gives 0. With the list 3, 2, 17 just positions
    // 3 and 2 are looked at: id 5 gives 2, and id 3, which sits at position 1, is not found.
    const Case cases[] = {
        {5, false, 0}, {8, false, 3}, {4, false, -1}, {5, true, 2}, {3, true, -1}, {8, true, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.id) + (c.useList ? " list" : ""));
        EXPECT_EQ(array.FindByID(c.id, c.useList ? &indices : nullptr), c.index);
    }
}

TEST(FrameSetCtxObj, InitialValues)
{
    BKFrameSetCtxObj fs(12);
    EXPECT_EQ(fs.GetID(), 12);
    EXPECT_EQ(fs.GetNumPartCtxObjs(), 0);
    EXPECT_FALSE(fs.IsUseVBOs());
    EXPECT_EQ(fs.GetFrameIndex(), -1);
    EXPECT_EQ(fs.GetStamp(), -1);
    BKPartCtxObj part;
    EXPECT_EQ(part.GetState(), 0);
    EXPECT_EQ(part.GetNumVBOSets(), 0);
}

TEST(FrameSetCtxObj, SetNumPartCtxObjsNeedsACurrentContextOnlyForAChange)
{
    FakeContext rc;
    FakeContext other;
    BKFrameSetCtxObj fs(1);

    // A negative count is refused whatever the context.
    EXPECT_FALSE(fs.SetNumPartCtxObjs(&rc, -1));
    EXPECT_TRUE(fs.SetNumPartCtxObjs(nullptr, 0)); // no change
    EXPECT_FALSE(fs.SetNumPartCtxObjs(nullptr, 2));
    EXPECT_FALSE(fs.SetNumPartCtxObjs(&rc, 2)); // not current
    ASSERT_TRUE(other.MakeCurrent());
    EXPECT_FALSE(fs.SetNumPartCtxObjs(&rc, 2)); // another one is current
    EXPECT_EQ(fs.GetNumPartCtxObjs(), 0);

    ASSERT_TRUE(rc.MakeCurrent());
    ASSERT_TRUE(fs.SetNumPartCtxObjs(&rc, 2));
    EXPECT_TRUE(fs.SetNumPartCtxObjs(&rc, 2));
    BKSetCurrentRenderContext(nullptr);
    EXPECT_TRUE(fs.SetNumPartCtxObjs(&rc, 2)); // equal count: true without a current context
    // Shrinking is a change too and needs the current context, so the count stays at 2.
    EXPECT_FALSE(fs.SetNumPartCtxObjs(&rc, 1));
    EXPECT_EQ(fs.GetNumPartCtxObjs(), 2);
}

TEST(FrameSetCtxObj, GrowingAppendsFreshObjectsAndShrinkingDeletesTheTail)
{
    FakeContext rc;
    ASSERT_TRUE(rc.MakeCurrent());
    BKFrameSetCtxObj fs(1);
    ASSERT_TRUE(fs.SetNumPartCtxObjs(&rc, 5));
    ASSERT_EQ(fs.GetNumPartCtxObjs(), 5);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(fs.GetPartCtxObj(i)->AddVBOSet(NewConfiguredSet(&rc)));
    // Marks the objects that exist now. Those appended later start again at state 0, which tells
    // kept objects from new ones below.
    fs.SetAllPartsFlag(1);
    // The addresses are kept to show that shrinking leaves the first objects in place and does not
    // rebuild them.
    BKPartCtxObj* first = fs.GetPartCtxObj(0);
    BKPartCtxObj* second = fs.GetPartCtxObj(1);

    ASSERT_TRUE(fs.SetNumPartCtxObjs(&rc, 2));
    ASSERT_EQ(fs.GetNumPartCtxObjs(), 2);
    EXPECT_EQ(fs.GetPartCtxObj(0), first);
    EXPECT_EQ(fs.GetPartCtxObj(1), second);
    EXPECT_EQ(second->GetNumVBOSets(), 1);

    ASSERT_TRUE(fs.SetNumPartCtxObjs(&rc, 5));
    // Positions 0 and 1 survived the shrink with state and set; positions 2 to 4 were deleted and
    // come back fresh.
    const int expectedStates[] = {1, 1, 0, 0, 0};
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(fs.GetPartCtxObj(i)->GetState(), expectedStates[i]);
        EXPECT_EQ(fs.GetPartCtxObj(i)->GetNumVBOSets(), i < 2 ? 1 : 0);
    }

    // Releasing the VBOs keeps the part objects; ReleaseAll deletes them too.
    fs.SetAllPartsFlag(4);
    // The sets go, but the part objects and their state of 4 remain. ReleaseAll further down
    // removes the objects as well.
    fs.ReleasePartVBOs(&rc);
    ASSERT_EQ(fs.GetNumPartCtxObjs(), 5);
    EXPECT_EQ(fs.GetPartCtxObj(0)->GetNumVBOSets(), 0);
    EXPECT_EQ(fs.GetPartCtxObj(3)->GetState(), 4);
    fs.ReleaseAll(&rc);
    EXPECT_EQ(fs.GetNumPartCtxObjs(), 0);
    BKSetCurrentRenderContext(nullptr);
}

TEST(PartCtxObj, ReleaseVBOSetsRemovesTheRangeFromLastDownToFirst)
{
    struct Case
    {
        int first, last;
        std::vector<int> kept; // original positions left
    };
    // Both ends are included. A last of -1 means up to the end, so {2, -1} keeps 0 and 1, and a
    // last beyond the end is cut to it, so {1, 99} keeps 0. A last below first, as in {2, 1},
    // removes nothing.
    const Case cases[] = {
        {1, 2, {0, 3}},       {0, -1, {}},       {2, -1, {0, 1}}, {3, 3, {0, 1, 2}},
        {2, 1, {0, 1, 2, 3}}, {0, 0, {1, 2, 3}}, {1, 99, {0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last));
        BKPartCtxObj part;
        EXPECT_FALSE(part.AddVBOSet(nullptr));
        // Addresses by original position. Those of removed sets are dangling after the release,
        // and the loop below reads just the entries listed as kept.
        std::vector<BKVBOSet*> sets;
        for (int i = 0; i < 4; ++i)
        {
            // No context is needed, because these sets never get a GL buffer.
            sets.push_back(NewConfiguredSet(nullptr));
            ASSERT_TRUE(part.AddVBOSet(sets.back()));
        }
        part.ReleaseVBOSets(nullptr, c.first, c.last);
        ASSERT_EQ(part.GetNumVBOSets(), static_cast<int>(c.kept.size()));
        for (size_t k = 0; k < c.kept.size(); ++k)
            EXPECT_EQ(part.GetVBOSet(static_cast<int>(k)), sets[c.kept[k]]);
    }
}

TEST(VBOSet, WithoutBufferObjectSupportEveryGLOperationFails)
{
    FakeContext noVBO;
    ASSERT_TRUE(noVBO.MakeCurrent());
    // Having no context and having one without the extension must fail in the same way.
    BKRenderContext* contexts[] = {nullptr, &noVBO};
    // Nine floats are the 36 bytes given to SetData, enough for three corners of three
    // coordinates.
    const float data[9] = {};
    for (BKRenderContext* rc : contexts)
    {
        SCOPED_TRACE(rc ? "GL 1.1 context" : "no context");
        EXPECT_EQ(BKGetVBOExtensions(rc), nullptr);

        BKBufferObject buffer(true);
        EXPECT_FALSE(buffer.Generate(rc));
        EXPECT_FALSE(buffer.SetData(rc, 36, data, GL_STATIC_DRAW_ARB));
        EXPECT_FALSE(buffer.Bind(rc));
        EXPECT_FALSE(buffer.Unbind(rc));
        EXPECT_FALSE(buffer.UnbindAll(rc));
        EXPECT_EQ(buffer.Map(rc), nullptr);
        EXPECT_FALSE(buffer.Unmap(rc));
        EXPECT_TRUE(buffer.Delete(rc)); // nothing to delete
        EXPECT_FALSE(buffer.HasData());
        EXPECT_EQ(buffer.GetName(), 0u);

        BKVBOSet set;
        // Choosing the layout works without buffer support; the calls that would fill or draw the
        // buffers are what fails.
        EXPECT_TRUE(set.Configure(rc, false, true, true));
        EXPECT_FALSE(set.SetData(rc, 3, 1, GL_STATIC_DRAW_ARB, data, data, data));
        EXPECT_FALSE(set.Allocate(rc, 3, 1, GL_DYNAMIC_DRAW_ARB));
        EXPECT_EQ(set.GetNumPrimitives(), 0);
        // The pointers start out non-null, so that a failed Map is seen to set all three to null.
        // A caller must not be left with an address that looks mapped.
        float sentinel[1] = {};
        float* v = sentinel;
        float* n = sentinel;
        float* t = sentinel;
        EXPECT_FALSE(set.Map(rc, &v, &n, &t));
        EXPECT_EQ(v, nullptr);
        EXPECT_EQ(n, nullptr);
        EXPECT_EQ(t, nullptr);
        EXPECT_TRUE(set.Unmap(rc)); // nothing mapped
        EXPECT_FALSE(set.Draw(rc));
        EXPECT_TRUE(set.Release(rc));
    }
    BKSetCurrentRenderContext(nullptr);
}

TEST(VBOSet, LoaderOffersBuffersOnlyWithTheExtension)
{
    struct Case
    {
        const char* extensions;
        bool offered;
    };
    // The name has to match as a whole word: the "_extra" entry begins with the wanted name and
    // must not count. The second case puts it in the middle of the list.
    const Case cases[] = {
        {"GL_ARB_vertex_buffer_object", true},
        {"GL_EXT_framebuffer_object GL_ARB_vertex_buffer_object GL_ARB_multitexture", true},
        {"GL_ARB_vertex_buffer_object_extra", false},
        {"GL_EXT_framebuffer_object", false},
        {"", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.extensions);
        FakeContext rc;
        StringDriver driver(c.extensions);
        // The constructor already loaded an empty list, so this second load has to replace the
        // earlier result.
        rc.GetExtensions()->Load(driver);
        EXPECT_EQ(BKGetVBOExtensions(&rc) != nullptr, c.offered);
    }
}

TEST(VBOSet, ConfigureKeepsHoldersOnlyForTheSeparateLayout)
{
    struct Case
    {
        bool interleaved, normals, texCoords;
        bool normalHolder, texHolder;
    };
    // The interleaved set keeps its normal and texture flags but has no separate holders, so the
    // flags alone do not tell whether a holder exists. In the separate layout, flag and holder
    // agree.
    const Case cases[] = {
        {false, true, true, true, true},   {false, true, false, true, false},
        {false, false, true, false, true}, {false, false, false, false, false},
        {true, true, true, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.interleaved) + std::to_string(c.normals) +
                     std::to_string(c.texCoords));
        // From a set that had both holders, so that deletion is seen too.
        BKVBOSet set;
        ASSERT_TRUE(set.Configure(nullptr, false, true, true));
        EXPECT_TRUE(set.Configure(nullptr, c.interleaved, c.normals, c.texCoords));
        EXPECT_EQ(set.IsInterleaved(), c.interleaved);
        EXPECT_EQ(set.HasNormals(), c.normals);
        EXPECT_EQ(set.HasTexCoords(), c.texCoords);
        EXPECT_EQ(set.GetNormalBuffer() != nullptr, c.normalHolder);
        EXPECT_EQ(set.GetTexCoordBuffer() != nullptr, c.texHolder);
        EXPECT_TRUE(set.GetVertexBuffer().IsArrayTarget());
        if (c.normalHolder)
        {
            EXPECT_TRUE(set.GetNormalBuffer()->IsArrayTarget());
        }
    }
    // The interleaved layout is never mapped.
    BKVBOSet set;
    set.Configure(nullptr, true, true, false);
    float* v = nullptr;
    EXPECT_FALSE(set.Map(nullptr, &v, nullptr, nullptr));
}
