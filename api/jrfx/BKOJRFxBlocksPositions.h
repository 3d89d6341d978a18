// JRFxPositionResultValuesBlock ("PositionResultValues"): element results given at free
// positions inside the elements of one element block. Per position: the index of its
// element, the position, and a scalar (dimension 1) or a vector with its vector type (any
// other dimension), plus the colour and scale the vectors are drawn with. Position i is
// entry i of every array; a read that finds arrays of different lengths fails.
#pragma once

#include "BKOArray.h"
#include "BKOJRFxBlocks.h"
#include "BKOValues.h"

class JRFxDatabase;

class JRFxPositionResultValuesBlock : public JRFxBlock
{
public:
    JRFxPositionResultValuesBlock(JRFxDatabase* database, int id);
    ~JRFxPositionResultValuesBlock() override;

    // The root attributes, then the "ElementIndices", "Positions" and value entries; fails
    // with 1007 when the element indices, the values or the vector types do not number the
    // positions.
    bool ReadBlock() override;
    // Dimension 1 or 3, a map-to block ID of 0 or more, and element indices, values and
    // vector types numbering the positions (1004 otherwise, before anything is written).
    bool WriteBlock() override;
    // Frees the five arrays and clears the data-read flag; the attributes stay.
    void FreeBlock() override;

    // 1: one scalar per position; any other value: one vector per position.
    int GetDimension() const { return m_iDimension; }
    int GetMapToBlockID() const { return m_iMapToBlockID; }
    bool GetGlobalPositions() const { return m_bGlobalPositions; }
    bool GetGlobalResults() const { return m_bGlobalResults; }
    const BKRGBColor& GetVectorColor() const { return m_vectorColor; }
    float GetScalingFactor() const { return m_fScalingFactor; }
    int GetNumPositions() const { return m_aPositions.GetCount(); }

    // The arrays; writers fill them through the non-const forms.
    const BKIntArray& GetElementIndices() const { return m_aElementIndices; }
    BKIntArray& GetElementIndices() { return m_aElementIndices; }
    const BKVectorArray& GetPositions() const { return m_aPositions; }
    BKVectorArray& GetPositions() { return m_aPositions; }
    const BKFloatArray& GetScalarResults() const { return m_aScalarResults; }
    BKFloatArray& GetScalarResults() { return m_aScalarResults; }
    const BKVectorArray& GetVectorResults() const { return m_aVectorResults; }
    BKVectorArray& GetVectorResults() { return m_aVectorResults; }
    const BKIntArray& GetVectorTypes() const { return m_aVectorTypes; }
    BKIntArray& GetVectorTypes() { return m_aVectorTypes; }

    // For writers.
    void SetDimension(int dimension) { m_iDimension = dimension; }
    void SetMapToBlockID(int id) { m_iMapToBlockID = id; }
    void SetGlobalPositions(bool on) { m_bGlobalPositions = on; }
    void SetGlobalResults(bool on) { m_bGlobalResults = on; }
    void SetVectorColor(const BKRGBColor& color) { m_vectorColor = color; }
    void SetScalingFactor(float factor) { m_fScalingFactor = factor; }

private:
    int m_iDimension = 1;
    int m_iMapToBlockID = -1;
    bool m_bGlobalPositions = true;
    bool m_bGlobalResults = true;
    BKRGBColor m_vectorColor{255, 255, 255};
    float m_fScalingFactor = 1.0f;
    BKIntArray m_aElementIndices;
    BKVectorArray m_aPositions;
    BKFloatArray m_aScalarResults;
    BKVectorArray m_aVectorResults;
    BKIntArray m_aVectorTypes;
};

// The factory's maker of the class (new with std::nothrow).
JRFxBlock* JRFxMakePositionResultValuesBlock(JRFxDatabase* database, int id);
