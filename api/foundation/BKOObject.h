// Object bases of the library: BKObject (class name, alive marker, dump) and
// BKRefCountClass (intrusive reference count), plus the library-wide reporting of failed
// allocations and internal inconsistencies.
#pragma once

#include <cstddef>
#include <cstdint>

class BKObject
{
public:
    BKObject();
    virtual ~BKObject();
    virtual void Reserved();
    // Writes a description of the object to the trace; nothing in the base.
    virtual void Dump();

    const char16_t* GetClassName() const { return m_szClassName; }
    int GetAliveMarker() const { return m_iAlive; }

protected:
    // Copies at most 15 characters of the 8-bit literal; derived constructors call it.
    void SetClassName(const char* name);

private:
    char16_t m_szClassName[16];
    int32_t m_iAlive;
};

class BKRefCountClass : public BKObject
{
public:
    BKRefCountClass();
    // A copy is a new object: it starts without holders.
    BKRefCountClass(const BKRefCountClass& other);
    BKRefCountClass& operator=(const BKRefCountClass& other);

    // All three accept null and then return 0.
    static int AddRef(BKRefCountClass* object);
    static int Release(BKRefCountClass* object);
    static int GetRefCount(const BKRefCountClass* object);

    void SetUpdated(bool updated) { m_bUpdated = updated ? 1 : 0; }
    bool IsUpdated() const { return m_bUpdated != 0; }

private:
    int32_t m_iRefCount;
    uint8_t m_bUpdated;
};

// Null for size 0, else malloc (release with free).
void* BKMalloc(size_t size);
// malloc for big buffers (release with free, grow with realloc): from 2 MB on the block is
// aligned to 2 MB and asks for transparent huge pages, since faulting in fresh memory page
// by page costs more than filling it (on a virtual machine tens of times more).
void* BKMallocLarge(size_t size);

// The library-wide allocation-failure flag, false at start.
void BKSetAllocErrorFlag(bool flag);
void BKClearAllocErrorFlag();
// Whether the flag is set; with clear true it is false afterwards.
bool BKCheckAllocErrorFlag(bool clear);

// Sets the allocation-failure flag and, while error reporting is on, echoes the failure
// as an "ALLOC ERROR". function is written as "Class::Method()". Always false.
bool BKReportAllocError(const char* function, const char* file, int line);
// Echoes an internal inconsistency as a "DEBUG ERROR" while error reporting and the error
// echo are on; the application's normal run, which turns reporting off, shows none.
// 8-bit printf format (%s takes 16-bit text). Always false.
bool BKReportDebugError(const char* function, const char* file, int line, const char* format, ...);
