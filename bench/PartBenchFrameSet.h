// The frame set and frame of one display part in the part benchmarks: its attribute record
// (index 0), visible, and one legend for every result.
#pragma once

#include "BKOPartAttributes.h"
#include "BKOPartServices.h"

class PartBenchFrameSet : public BKPartFrameSet, public BKPartFrame
{
public:
    explicit PartBenchFrameSet(BKPartColorLegend* legend, float creaseAngle = 1.0f)
        : m_pLegend(legend), m_fCreaseAngle(creaseAngle)
    {
        attributes.GetDrawAttributes().SetVisible(true);
    }
    BKPartFrameSet* GetFrameSet() const override { return const_cast<PartBenchFrameSet*>(this); }
    BKDataFEMModel* GetFEMModel(int) const override { return nullptr; }
    BKFrameSetPartAttributes* GetPartAttributes(int, int index) const override
    {
        return index == 0 ? &attributes : nullptr;
    }
    BKPartColorLegend* GetColorLegend(int, const BKIntPair&) const override { return m_pLegend; }
    int GetNumContourLevels(const BKIntPair&) const override { return 17; }
    float GetOutlineCreaseAngle() const override { return m_fCreaseAngle; }
    float GetNormalEdgeThreshold() const override { return 0.5f; }
    bool GetSameNormalPerFace() const override { return false; }
    int GetSetMode(BKIntArray&) const override { return 0; }
    void SetPickLimits(BKPartPickRay&) const override {}
    bool GetElementExpansionRadius(const BKDataFEMElements&, int, float&) const override
    {
        return false;
    }
    int GetFrameSetID() const override { return 1; }

    mutable BKFrameSetPartAttributes attributes;

private:
    BKPartColorLegend* m_pLegend;
    float m_fCreaseAngle;
};
