// What the scene features need of the frame they are drawn in: its state, its display parts
// and where the items of a part lie as drawn. The library's frame implements it; the
// annotations resolve their anchors through it in every frame.
#pragma once

#include "BKOMath.h"
#include "BKOString.h"
#include "BKOValues.h"

class BKPart;

class BKFeatureFrame
{
public:
    virtual ~BKFeatureFrame() = default;
    virtual int GetStateID() const = 0;
    // The first part whose key matches (model and part id, -1 matching any; the geometry id
    // when both are defined; the state id not compared), or null.
    virtual BKPart* FindPart(const BKPartKey& key) const = 0;
    // Item positions (pick item types) on the drawn nodes, moved by the part's draw matrix;
    // false when the item is not valid for the type or the frame lacks its part.
    virtual bool GetItemPosition(int itemType, const BKPartItem& item, const BKVector* offset,
                                 BKVector& position) const = 0;
    // The same with the key pair required to be defined.
    virtual bool GetItemPoint(int itemType, const BKPartItem& item, const BKVector* offset,
                              float xyz[3]) const = 0;
    // The part's scalar result at a node, element or element node.
    virtual bool GetItemScalarValue(int itemType, const BKPartItem& item, float& value,
                                    bool& interpolated) const = 0;
    // The printf format of numbers in the views ("%g" by default).
    virtual BKString GetNumberFormat() const = 0;
};
