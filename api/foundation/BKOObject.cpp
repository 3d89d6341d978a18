#include "BKOObject.h"

#include "BKOError.h"
#include "BKOString.h"
#include "BKOTrace.h"

#include <cstdarg>
#include <cstdlib>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace
{
constexpr int32_t kAliveMarker = 12345678;
constexpr int32_t kDeadMarker = 87654321;

bool g_bAllocErrorFlag = false;

BKString LocationLines(const char* function, const char* file, int line)
{
    BKString text(u"\n  Function:   ");
    text += BKString(function ? function : "");
    text += u"\n  File:       ";
    text += BKString(file ? file : "");
    text += u"\n  Line:       ";
    text += line;
    return text;
}
} // namespace

BKObject::BKObject() : m_szClassName{}, m_iAlive(kAliveMarker)
{
    SetClassName("*BKObject");
}

// Written through volatile so that the store to the dying object is not optimised away.
BKObject::~BKObject()
{
    *static_cast<volatile int32_t*>(&m_iAlive) = kDeadMarker;
}

void BKObject::Reserved() {}

void BKObject::Dump() {}

void BKObject::SetClassName(const char* name)
{
    int i = 0;
    if (name)
    {
        for (; i < 15 && name[i]; ++i)
            m_szClassName[i] = static_cast<char16_t>(static_cast<unsigned char>(name[i]));
    }
    m_szClassName[i] = 0;
}

BKRefCountClass::BKRefCountClass() : m_iRefCount(0), m_bUpdated(0)
{
    SetClassName("*BKRefCountClass");
}

BKRefCountClass::BKRefCountClass(const BKRefCountClass& other)
    : BKObject(other), m_iRefCount(0), m_bUpdated(other.m_bUpdated)
{
}

BKRefCountClass& BKRefCountClass::operator=(const BKRefCountClass& other)
{
    BKObject::operator=(other);
    m_bUpdated = other.m_bUpdated;
    return *this;
}

int BKRefCountClass::AddRef(BKRefCountClass* object)
{
    if (!object)
        return 0;
    return object->m_iRefCount++;
}

int BKRefCountClass::Release(BKRefCountClass* object)
{
    if (!object)
        return 0;
    int count = --object->m_iRefCount;
    if (count > 0)
        return count;
    delete object;
    return 0;
}

int BKRefCountClass::GetRefCount(const BKRefCountClass* object)
{
    return object ? object->m_iRefCount : 0;
}

void* BKMalloc(size_t size)
{
    return size == 0 ? nullptr : std::malloc(size);
}

void* BKMallocLarge(size_t size)
{
#ifdef __linux__
    constexpr size_t kHugePage = size_t(2) << 20;
    if (size >= kHugePage && size <= SIZE_MAX - kHugePage)
    {
        // From 16 MB on the last huge page is taken whole; below, the tail past the last
        // full huge page keeps small pages, so a block never holds more than it asked for.
        const size_t rounded =
            size >= 8 * kHugePage ? (size + kHugePage - 1) / kHugePage * kHugePage : size;
        // posix_memalign: aligned_alloc wants the size a multiple of the alignment.
        void* p = nullptr;
        if (posix_memalign(&p, kHugePage, rounded) == 0)
        {
            // Only a hint: without huge pages the block works the same. Memory the heap
            // takes back from an earlier block has its small pages already, which the hint
            // does not change: those of the whole huge pages are dropped first (a new
            // block's contents are undefined), so the first touch brings huge ones.
            const size_t whole = rounded / kHugePage * kHugePage;
            madvise(p, whole, MADV_DONTNEED);
            madvise(p, rounded, MADV_HUGEPAGE);
            return p;
        }
    }
#endif
    return std::malloc(size);
}

void BKSetAllocErrorFlag(bool flag)
{
    g_bAllocErrorFlag = flag;
}

void BKClearAllocErrorFlag()
{
    g_bAllocErrorFlag = false;
}

bool BKCheckAllocErrorFlag(bool clear)
{
    bool set = g_bAllocErrorFlag;
    if (clear)
        g_bAllocErrorFlag = false;
    return set;
}

bool BKReportAllocError(const char* function, const char* file, int line)
{
    g_bAllocErrorFlag = true;
    if (BKIsErrorReporting())
    {
        BKString text(u"Memory allocation error.");
        text += LocationLines(function, file, line);
        BKLogError("ALLOC ERROR", text);
    }
    return false;
}

bool BKReportDebugError(const char* function, const char* file, int line, const char* format, ...)
{
    if (!BKIsErrorReporting() || !BKGetTraceState().bErrorEcho)
        return false;
    va_list args;
    va_start(args, format);
    BKString text = BKString::FormattedV(format ? format : "", args);
    va_end(args);
    text += LocationLines(function, file, line);
    BKLogError("DEBUG ERROR", text);
    return false;
}
