/*
 * Checks reference counting, class names, block allocation and error reports. Deletions are
 * observed through an int that the Tracked destructor increments, so a test can tell a lowered
 * count from a destroyed object. The report tests share process-wide state, namely the trace
 * state, the reporting switch and the allocation error flag. Their fixture therefore saves or
 * clears that state before a test and puts it back afterwards, and the captured console text is
 * compared with a complete expected record.
 */
#include "BKOError.h"
#include "BKOObject.h"
#include "BKOTrace.h"

#include "ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace
{
// Counts its deletions into a flag owned by the test.
class Tracked : public BKRefCountClass
{
public:
    // The counter is borrowed and must outlive the object. Copying a Tracked copies the pointer
    // too, so original and copy count into the same int.
    explicit Tracked(int* deletions) : m_pDeletions(deletions) {}
    ~Tracked() override { ++*m_pDeletions; }

private:
    int* m_pDeletions;
};

class Named : public BKObject
{
public:
    explicit Named(const char* name) { SetClassName(name); }
};

// Returning a std::u16string makes the comparisons below work on the characters instead of on
// pointers.
std::u16string ClassName(const BKObject& object)
{
    return object.GetClassName();
}

TEST(RefCount, AddRefAndReleaseFollowTheHolders)
{
    int deletions = 0;
    Tracked* object = new Tracked(&deletions);
    EXPECT_EQ(BKRefCountClass::GetRefCount(object), 0);
    // AddRef returns the count from before the call (0, then 1), while Release returns the count
    // that is left (1, then 0).
    EXPECT_EQ(BKRefCountClass::AddRef(object), 0);
    EXPECT_EQ(BKRefCountClass::AddRef(object), 1);
    EXPECT_EQ(BKRefCountClass::GetRefCount(object), 2);
    EXPECT_EQ(BKRefCountClass::Release(object), 1);
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(BKRefCountClass::Release(object), 0);
    // The object is gone here, so the test may read nothing but the counter outside it.
    EXPECT_EQ(deletions, 1);
}

TEST(RefCount, FirstReleaseOfAnObjectNeverAddedDeletesIt)
{
    int deletions = 0;
    // A release at count zero deletes as well and reports 0, not -1.
    EXPECT_EQ(BKRefCountClass::Release(new Tracked(&deletions)), 0);
    EXPECT_EQ(deletions, 1);
}

TEST(RefCount, NullObjectGivesZero)
{
    EXPECT_EQ(BKRefCountClass::AddRef(nullptr), 0);
    EXPECT_EQ(BKRefCountClass::Release(nullptr), 0);
    EXPECT_EQ(BKRefCountClass::GetRefCount(nullptr), 0);
}

TEST(RefCount, CopyStartsWithoutHolders)
{
    int deletions = 0;
    Tracked original(&deletions);
    // These two references stay unreleased on purpose of the setup: the release that reaches zero
    // deletes the object, and this one lives on the stack.
    BKRefCountClass::AddRef(&original);
    BKRefCountClass::AddRef(&original);
    original.SetUpdated(true);

    Tracked* copy = new Tracked(original);
    EXPECT_EQ(BKRefCountClass::GetRefCount(copy), 0);
    EXPECT_TRUE(copy->IsUpdated());
    BKRefCountClass::AddRef(copy);
    EXPECT_EQ(BKRefCountClass::Release(copy), 0);
    // Both stack objects are still alive or not yet built, so the one deletion is that of the
    // copy.
    EXPECT_EQ(deletions, 1);

    Tracked assigned(&deletions);
    BKRefCountClass::AddRef(&assigned);
    // Assignment leaves the holders of both sides alone: the target keeps its 1 and does not take
    // over the 2 of the source.
    assigned = original;
    EXPECT_EQ(BKRefCountClass::GetRefCount(&assigned), 1);
    EXPECT_EQ(BKRefCountClass::GetRefCount(&original), 2);
}

TEST(ObjectBase, ClassNameKeepsAtMostFifteenCharacters)
{
    // The 15 characters of "BKFifteenChars1" fit whole, while the 23 of "BKDataStateInfoINPArray"
    // are cut after the fifteenth.
    const struct
    {
        const char* literal;
        const char16_t* stored;
    } cases[] = {
        {"BKProgress", u"BKProgress"},
        {"BKFifteenChars1", u"BKFifteenChars1"},
        {"BKDataStateInfoINPArray", u"BKDataStateInfo"},
        {"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassName(Named(c.literal)), c.stored) << c.literal;

    EXPECT_EQ(ClassName(BKObject()), u"*BKObject");
    // The star counts towards the limit: with it the name has 16 characters, so the last "s" is
    // lost.
    EXPECT_EQ(ClassName(BKRefCountClass()), u"*BKRefCountClas");
    EXPECT_EQ(BKObject().GetAliveMarker(), 12345678);
}

TEST(Malloc, ZeroSizeGivesNull)
{
    EXPECT_EQ(BKMalloc(0), nullptr);
    void* block = BKMalloc(24);
    ASSERT_NE(block, nullptr);
    // Blocks from BKMalloc go back through std::free.
    std::free(block);
}

#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__)
// The huge-page kilobytes of the mapping that holds p, -1 when there is none.
long HugePageKB(const void* p)
{
    // A header line in smaps opens each mapping and its detail lines follow, so "inside" stays
    // valid until the next header.
    std::ifstream smaps("/proc/self/smaps");
    const auto address = reinterpret_cast<uintptr_t>(p);
    bool inside = false;
    for (std::string line; std::getline(smaps, line);)
    {
        unsigned long first = 0, last = 0;
        // A header parses as two hex numbers, the end being exclusive, and has no colon within its
        // first nine characters. "AnonHugePages:" is 14 characters long, so substr(14) starts at
        // the number; stol skips the blanks before it and stops at the unit.
        if (sscanf(line.c_str(), "%lx-%lx ", &first, &last) == 2 && line.find(':') > 8)
            inside = first <= address && address < last;
        else if (inside && line.rfind("AnonHugePages:", 0) == 0)
            return std::stol(line.substr(14));
    }
    return -1;
}

// A big block in memory the heap got back from an earlier one, whose small pages it
// already has, still gets huge pages where it holds whole ones.
TEST(Malloc, ABigBlockGetsHugePagesAlsoInReusedMemory)
{
    // The kernel puts the active mode in brackets. If the file can't be read, the string stays
    // empty and the test is skipped too.
    std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    std::getline(setting, modes);
    if (modes.find("[never]") != std::string::npos || modes.empty())
        GTEST_SKIP() << "no transparent huge pages here";
    // Wherever it starts, a range of 6 MiB holds at least two whole aligned 2 MiB pieces.
    constexpr size_t kSize = size_t(6) << 20;
    // A freed block from mmap raises the heap's threshold for mmap, so the next big blocks
    // come from the heap; a small one behind the earlier block keeps the heap from giving
    // its memory back.
    void* volatile mapped = std::malloc(size_t(16) << 20);
    // The pointer is volatile so that the compiler can't drop the malloc and free as an unused
    // pair.
    std::free(mapped);
    void* earlier = std::malloc(kSize + (size_t(4) << 20));
    ASSERT_NE(earlier, nullptr);
    // Writing makes the kernel back the 10 MiB with real pages; untouched memory would not give
    // the reused state this test is about.
    std::memset(earlier, 1, kSize + (size_t(4) << 20));
    void* fence = std::malloc(64);
    std::free(earlier);
    auto* block = static_cast<unsigned char*>(BKMallocLarge(kSize));
    ASSERT_NE(block, nullptr);
    // The block must be written before smaps is read, because the figure there counts pages that
    // are already present.
    std::memset(block, 2, kSize);
    EXPECT_EQ(block[0] + block[kSize - 1], 4);
    // 2048 KB is one 2 MiB page. The figure belongs to the whole mapping around the block, not to
    // the block alone.
    EXPECT_GE(HugePageKB(block), 2048);
    std::free(block);
    std::free(fence);
}
#endif

class AllocReport : public testing::Test
{
protected:
    void SetUp() override
    {
        // This is a copy; the getter hands out the shared state itself, which is why TearDown can
        // restore it by assigning to the call.
        m_savedState = BKGetTraceState();
        m_bSavedReporting = BKIsErrorReporting();
        BKClearAllocErrorFlag();
    }
    void TearDown() override
    {
        BKGetTraceState() = m_savedState;
        BKSetErrorReporting(m_bSavedReporting);
        BKClearAllocErrorFlag();
    }

    // Builds the complete record, so comparing for equality also shows that nothing else was
    // printed.
    static std::string Record(const std::string& kind, const std::string& text)
    {
        return "\n" + std::string(79, '-') + "\n!!!" + kind + "  message : \n" + text + "\n\n\n";
    }

    kavtest::ConsoleCapture m_console;
    BKTraceState m_savedState;
    bool m_bSavedReporting = true;
};

TEST_F(AllocReport, FlagIsSetAndClearedOnRequest)
{
    // The argument of the check says whether to clear: false leaves the flag set, true returns the
    // old value and resets it, so the third check gives false.
    BKSetAllocErrorFlag(true);
    EXPECT_TRUE(BKCheckAllocErrorFlag(false));
    EXPECT_TRUE(BKCheckAllocErrorFlag(true));
    EXPECT_FALSE(BKCheckAllocErrorFlag(true));
    BKSetAllocErrorFlag(true);
    BKClearAllocErrorFlag();
    EXPECT_FALSE(BKCheckAllocErrorFlag(false));
}

TEST_F(AllocReport, AllocErrorIsEchoedOnlyWhileReportingIsOn)
{
    // Switching reporting off silences the text, but the flag is still set. The report returns
    // false either way.
    BKSetErrorReporting(false);
    EXPECT_FALSE(BKReportAllocError("BKIntArray::AddGrow()", "api/foundation/BKOArray.cpp", 88));
    EXPECT_EQ(m_console.Err(), "");
    EXPECT_EQ(m_console.Out(), "");
    EXPECT_TRUE(BKCheckAllocErrorFlag(true));
    // The flag has been used up here, so the check at the end of the test sees what the second
    // report set.
    EXPECT_FALSE(BKCheckAllocErrorFlag(true));

    BKSetErrorReporting(true);
    EXPECT_FALSE(BKReportAllocError("BKIntArray::AddGrow()", "api/foundation/BKOArray.cpp", 88));
    EXPECT_EQ(m_console.Err(), Record("ALLOC ERROR", "Memory allocation error."
                                                     "\n  Function:   BKIntArray::AddGrow()"
                                                     "\n  File:       api/foundation/BKOArray.cpp"
                                                     "\n  Line:       88"));
    EXPECT_TRUE(BKCheckAllocErrorFlag(false));
}

TEST_F(AllocReport, DebugErrorNeedsReportingAndTheEcho)
{
    BKSetErrorReporting(true);
    // In this format %s takes a char16_t string and %S a char string; %% gives one percent sign.
    EXPECT_FALSE(
        BKReportDebugError("BKNode::Dump()", "f.cpp", 7, "%d of %s, 50%% %S", 3, u"äb", "x"));
    EXPECT_EQ(m_console.Err(), Record("DEBUG ERROR", "3 of äb, 50% x"
                                                     "\n  Function:   BKNode::Dump()"
                                                     "\n  File:       f.cpp"
                                                     "\n  Line:       7"));
    // A debug error leaves the allocation flag alone.
    EXPECT_FALSE(BKCheckAllocErrorFlag(false));

    struct Case
    {
        bool reporting;
        bool echo;
    };
    // The fourth combination, both on, is the call above; it relies on the echo being on when the
    // test starts.
    for (const Case c : {Case{false, true}, Case{true, false}, Case{false, false}})
    {
        SCOPED_TRACE(testing::Message() << "reporting " << c.reporting << ", echo " << c.echo);
        // Without this the record printed above would still be in the capture and the checks for
        // empty text would fail.
        m_console.Clear();
        BKSetErrorReporting(c.reporting);
        BKGetTraceState().bErrorEcho = c.echo;
        EXPECT_FALSE(BKReportDebugError("BKNode::Dump()", "f.cpp", 7, "plain"));
        EXPECT_EQ(m_console.Err(), "");
        EXPECT_EQ(m_console.Out(), "");
    }
}
} // namespace
