// Element results: values (1D) or vectors with drawing codes (3D) at positions inside or
// along elements, held per element by a part record, and the model-level result with one
// part record per geometry part.
#pragma once

#include "BKOArray.h"
#include "BKODataResults.h"
#include "BKOMath.h"
#include "BKOObject.h"
#include "BKOTemplateArray.h"
#include "BKOValues.h"

#include <cstdint>

// Positions and values are parallel arrays filled only by AddValue; one index addresses both.
class BKDataElementResult1D : public BKObject
{
public:
    BKDataElementResult1D();
    ~BKDataElementResult1D() override;
    BKDataElementResult1D(const BKDataElementResult1D&) = delete;
    BKDataElementResult1D& operator=(const BKDataElementResult1D&) = delete;

    int GetNumValues() const { return m_afValues.GetCount(); }
    // Not checked: 0 <= i < GetNumValues ().
    float GetValue(int i) const { return m_afValues[i]; }
    // Takes the same unchecked index as GetValue.
    BKVector GetPosition(int i) const { return m_avPositions[i]; }
    bool AddValue(const BKVector& position, float value);
    bool UsesElementCoordinates() const { return m_bElementCoordinates; }
    bool IsFiltered() const { return m_bFiltered; }

private:
    BKVectorArray m_avPositions;
    BKFloatArray m_afValues;
    // A new result counts as given in element coordinates and unfiltered.
    bool m_bElementCoordinates = true;
    bool m_bFiltered = false;
};

// Works like the 1D result, with a vector and an integer code in place of the single value; index
// i is shared by all three arrays.
class BKDataElementResult3D : public BKObject
{
public:
    BKDataElementResult3D();
    ~BKDataElementResult3D() override;
    BKDataElementResult3D(const BKDataElementResult3D&) = delete;
    BKDataElementResult3D& operator=(const BKDataElementResult3D&) = delete;

    // The vector array sets the count, and the other two are expected to match it.
    int GetNumValues() const { return m_avVectors.GetCount(); }
    // Not checked: 0 <= i < GetNumValues ().
    BKVector GetVector(int i) const { return m_avVectors[i]; }
    BKVector GetPosition(int i) const { return m_avPositions[i]; }
    int GetIntValue(int i) const { return m_aiCodes[i]; }
    bool AddValue(const BKVector& position, const BKVector& vector, int code);
    bool UsesElementCoordinates() const { return m_bElementCoordinates; }
    // Separate from the flag for positions: by default positions are in element coordinates and
    // vectors are not.
    bool UsesElementCoordinateVectors() const { return m_bVectorElementCoordinates; }
    bool IsFiltered() const { return m_bFiltered; }

private:
    BKVectorArray m_avPositions;
    BKVectorArray m_avVectors;
    bool m_bElementCoordinates = true;
    bool m_bVectorElementCoordinates = false;
    bool m_bFiltered = false;
    BKOArray<int, int> m_aiCodes;
};

// The 1D and 3D slots are independent arrays indexed by element, so their lengths can differ and
// an element can have either result, both or none.
class BKDataPartElementResult : public BKRefCountClass
{
public:
    BKDataPartElementResult();
    ~BKDataPartElementResult() override;
    // A copy would hold the same raw pointers, and both destructors would delete the same results.
    BKDataPartElementResult(const BKDataPartElementResult&) = delete;
    BKDataPartElementResult& operator=(const BKDataPartElementResult&) = delete;

    int GetNum1DSlots() const { return m_ap1D.GetCount(); }
    int GetNum3DSlots() const { return m_ap3D.GetCount(); }
    // Null outside the slots.
    BKDataElementResult1D* Get1DResult(int e) const;
    // The record keeps ownership; the pointer is good only until that slot is replaced or removed.
    BKDataElementResult3D* Get3DResult(int e) const;
    // Takes ownership and deletes the result held before; false (the caller keeps r) when
    // e is outside the slots.
    bool Set1DResult(int e, BKDataElementResult1D* r);
    bool Set3DResult(int e, BKDataElementResult3D* r);
    // Deletes the results from slot n on and sets the slot count to n, so it is also the way to
    // size the array before setting results. False for a negative n, with nothing changed.
    bool Remove1DResultsFrom(int n);
    bool Remove3DResultsFrom(int n);
    // Summed over the slots on each call, so a loop should keep the number rather than ask again.
    int GetTotalNum1DValues() const;
    int GetTotalNum3DValues() const;

    // Points to three bytes inside the record and is valid only as long as the record is.
    const unsigned char* GetColor() const { return m_abColor; }
    // Reads exactly three bytes and copies them, so the caller's array need not outlive the call.
    void SetColor(const unsigned char rgb[3]);
    float GetScaleFactor() const { return m_fScaleFactor; }
    void SetScaleFactor(float scale) { m_fScaleFactor = scale; }
    bool IsElementBound() const { return m_bElementBound; }
    void SetElementBound(bool bound) { m_bElementBound = bound; }
    // The non-const forms return the member itself, so a change made through the reference changes
    // the record directly.
    BKFloatRange& GetXFilterRange() { return m_xFilter; }
    BKFloatRange& GetYFilterRange() { return m_yFilter; }
    BKFloatRange& GetZFilterRange() { return m_zFilter; }
    const BKFloatRange& GetXFilterRange() const { return m_xFilter; }
    const BKFloatRange& GetYFilterRange() const { return m_yFilter; }
    const BKFloatRange& GetZFilterRange() const { return m_zFilter; }

private:
    BKOArray<BKDataElementResult1D*, BKDataElementResult1D*> m_ap1D;
    BKOArray<BKDataElementResult3D*, BKDataElementResult3D*> m_ap3D;
    bool m_bElementBound = true;
    // The starting limits are wide enough to take in coordinates of any ordinary size until a
    // narrower range is set.
    BKFloatRange m_xFilter{-1e30f, 1e30f};
    BKFloatRange m_yFilter{-1e30f, 1e30f};
    BKFloatRange m_zFilter{-1e30f, 1e30f};
    unsigned char m_abColor[3] = {255, 255, 255};
    float m_fScaleFactor = 1.0f;
};

class BKDataElementResult : public BKRefCountClass
{
public:
    BKDataElementResult();
    ~BKDataElementResult() override;
    BKDataElementResult(const BKDataElementResult&) = delete;
    BKDataElementResult& operator=(const BKDataElementResult&) = delete;

    // Copies the pair into out and returns out itself, so the call can be used directly in an
    // expression.
    BKIntPair& GetResultID(BKIntPair& out) const
    {
        out = m_resultID;
        return out;
    }
    void SetResultID(const BKIntPair& id) { m_resultID = id; }
    const BKFloatRangeIndex& GetRange() const { return m_range; }

    int GetNumParts() const { return m_apParts.GetCount(); }
    BKDataPartElementResult* GetPartResult(int i) const { return m_apParts.Get(i); }
    void SetPartResult(int i, BKDataPartElementResult* r) { m_apParts.Set(i, r); }
    // Passes n on as the new part count: with n = 2, parts 0 and 1 remain.
    bool RemovePartResultsFrom(int n) { return m_apParts.SetSize(n); }

private:
    BKIntPair m_resultID;
    BKFloatRangeIndex m_range;
    BKDataPartSlots<BKDataPartElementResult> m_apParts;
};
