/*
 * Passes each query on to one BKFrame, held by reference, so the adapter must not be used after
 * that frame is gone. Answers follow the frame's own rules: negative ids in a part key act as
 * wildcards, and a mode-shape frame's state id includes its position in the frame set.
 */
#include "BKOFeatureFrameAdapter.h"

#include "BKOFrame.h"

int BKFeatureFrameAdapter::GetStateID() const
{
    return m_frame.GetStateID();
}

BKPart* BKFeatureFrameAdapter::FindPart(const BKPartKey& key) const
{
    return m_frame.FindPart(key);
}

bool BKFeatureFrameAdapter::GetItemPosition(int itemType, const BKPartItem& item,
                                            const BKVector* offset, BKVector& position) const
{
    return m_frame.GetItemPosition(itemType, item, offset, position);
}

bool BKFeatureFrameAdapter::GetItemPoint(int itemType, const BKPartItem& item,
                                         const BKVector* offset, float xyz[3]) const
{
    return m_frame.GetItemPoint(itemType, item, offset, xyz);
}

bool BKFeatureFrameAdapter::GetItemScalarValue(int itemType, const BKPartItem& item,
                                               float& value, bool& interpolated) const
{
    return m_frame.GetItemScalarValue(itemType, item, value, interpolated);
}

BKString BKFeatureFrameAdapter::GetNumberFormat() const
{
    return m_frame.GetNumberFormat();
}
