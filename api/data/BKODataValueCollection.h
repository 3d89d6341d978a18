// The answers of a data-interface query: one value per queried item, result and state,
// appended by the reader in the order it produces them.
#pragma once

#include "BKOArray.h"
#include "BKOError.h"
#include "BKOMath.h"
#include "BKOObject.h"
#include "BKOTemplateArray.h"

#include <cstdint>

struct BKDataValue
{
    void AddComponent(float value) { m_afComponents.SetGrow(m_afComponents.GetCount(), value); }
    // Exactly three components afterwards.
    void SetVector(const BKVector& v);

    int32_t m_iQueryKind = -1;
    int32_t m_iResultID = -1;
    int32_t m_iStateID = -1;
    int32_t m_iPartID = -1;
    // The item's id, or its index plus one when the item has no id.
    int32_t m_iItemID = -1;
    // The query item's flag byte (for element-node values the node within the element).
    uint8_t m_bFlag = 255;
    // One component for a scalar, three for a vector; FLT_MAX where there is no value.
    BKFloatArray m_afComponents;
};

class BKDataValueCollection : public BKObject, public BKErrorBase
{
public:
    BKDataValueCollection();
    ~BKDataValueCollection() override;
    BKDataValueCollection(const BKDataValueCollection&) = delete;
    BKDataValueCollection& operator=(const BKDataValueCollection&) = delete;

    // Appends a copy and answers its index; -1 when it cannot be stored.
    int AddValue(const BKDataValue& value);
    int GetNumValues() const { return m_apValues.GetCount(); }
    const BKDataValue* GetValue(int i) const { return m_apValues[i]; }

private:
    BKOArray<BKDataValue*, BKDataValue*> m_apValues;
};
