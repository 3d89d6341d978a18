// What the scene features share in applying and exporting their property groups: values
// read as the types the groups carry, and the contexts of a feature's group.
#pragma once

#include "BKOMath.h"
#include "BKOProperty.h"
#include "BKOPropertyGroup.h"
#include "BKOValues.h"

inline BKIntPair BKGetIntPairValue(const BKPropertyValue& value)
{
    BKIntPair pair;
    return value.GetIntPair(pair);
}

inline BKVector BKGetVectorValue(const BKPropertyValue& value)
{
    BKVector v;
    return value.GetVector(v);
}

// Context positions of a feature's group.
constexpr int BK_FEATURE_FRAME_SET_CONTEXT = 0;
constexpr int BK_FEATURE_ID_CONTEXT = 1;

// The class type, with context 0 the frame-set id and 1 the feature's id when the type has
// them.
inline void BKSetFeatureContexts(BKPropertyGroupAPI& group, int classType, int frameSetID, int id)
{
    group.SetClassType(classType);
    if (group.GetNumContexts() > BK_FEATURE_ID_CONTEXT)
    {
        group.SetContext(BK_FEATURE_FRAME_SET_CONTEXT, frameSetID);
        group.SetContext(BK_FEATURE_ID_CONTEXT, id);
    }
}
