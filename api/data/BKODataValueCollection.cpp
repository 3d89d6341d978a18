#include "BKODataValueCollection.h"

#include <new>

void BKDataValue::SetVector(const BKVector& v)
{
    if (m_afComponents.GetCapacity() < 3 && !m_afComponents.Resize(3))
        return;
    m_afComponents.SetCount(3);
    m_afComponents[0] = v.x;
    m_afComponents[1] = v.y;
    m_afComponents[2] = v.z;
}

BKDataValueCollection::BKDataValueCollection() : BKErrorBase(false)
{
    SetClassName("BKDataValueCollection");
}

BKDataValueCollection::~BKDataValueCollection()
{
    for (int i = 0; i < m_apValues.GetCount(); ++i)
        delete m_apValues[i];
}

int BKDataValueCollection::AddValue(const BKDataValue& value)
{
    BKDataValue* copy = new (std::nothrow) BKDataValue(value);
    if (!copy || copy->m_afComponents.GetCount() != value.m_afComponents.GetCount())
    {
        delete copy;
        SetAllocError(BK_LOCATION("BKDataValueCollection::AddValue()"));
        return -1;
    }
    const int index = m_apValues.GetCount();
    if (!m_apValues.SetAtGrow(index, copy))
    {
        delete copy;
        return -1;
    }
    return index;
}
