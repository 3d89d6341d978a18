// The shared-member rule of display parts and their results, and a scoped reference.
#pragma once

#include "BKOObject.h"

// Nothing for the pointer already held; else the old object is released and the new one
// referenced. True when the pointer changed.
template <class T> bool BKSetShared(T*& member, T* object)
{
    if (member == object)
        return false;
    BKRefCountClass::Release(member);
    member = object;
    BKRefCountClass::AddRef(object);
    return true;
}

// Holds a reference for the length of a scope, so that an object stays alive while the
// member that held it is replaced.
class BKKeepAlive
{
public:
    explicit BKKeepAlive(BKRefCountClass* object) : m_pObject(object)
    {
        BKRefCountClass::AddRef(object);
    }
    BKKeepAlive(const BKKeepAlive&) = delete;
    BKKeepAlive& operator=(const BKKeepAlive&) = delete;
    ~BKKeepAlive() { BKRefCountClass::Release(m_pObject); }

private:
    BKRefCountClass* m_pObject;
};
