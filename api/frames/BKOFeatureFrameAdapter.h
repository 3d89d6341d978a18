// A frame as the scene features see it: the annotations resolve their anchors through this
// view of the frame being drawn.
#pragma once

#include "BKOFeatureFrame.h"

class BKFrame;

class BKFeatureFrameAdapter : public BKFeatureFrame
{
public:
    explicit BKFeatureFrameAdapter(const BKFrame& frame) : m_frame(frame) {}

    int GetStateID() const override;
    BKPart* FindPart(const BKPartKey& key) const override;
    bool GetItemPosition(int itemType, const BKPartItem& item, const BKVector* offset,
                         BKVector& position) const override;
    bool GetItemPoint(int itemType, const BKPartItem& item, const BKVector* offset,
                      float xyz[3]) const override;
    bool GetItemScalarValue(int itemType, const BKPartItem& item, float& value,
                            bool& interpolated) const override;
    BKString GetNumberFormat() const override;

private:
    const BKFrame& m_frame;
};
