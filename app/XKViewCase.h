// The frame set of one case of the open file. Its id is the case id; the frame-set manager
// holds it once and every view that shows the case shares it.
#pragma once

#include "BKOFrameSet.h"

class BKFrameSetManager;
class BKPropertyGroup;

class XKViewCase : public BKFrameSet
{
public:
    XKViewCase();
    ~XKViewCase() override;

    // The case's frame generator settings from the file; groups of other kinds are left to
    // the view.
    void applyPropertyGroups(const BKPropertyGroup& root);

    // A new view case of the case's database in the manager, with the file's settings
    // applied; null when it cannot be made or the manager refuses its id.
    static XKViewCase* create(BKFrameSetManager& frameSets, int caseID, int databaseID,
                              const BKPropertyGroup& properties);
};
