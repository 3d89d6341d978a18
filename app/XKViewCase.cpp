#include "XKViewCase.h"

#include "BKOClassType.h"
#include "BKOFrameGenerator.h"
#include "BKOPropertyGroup.h"

XKViewCase::XKViewCase() = default;

XKViewCase::~XKViewCase() = default;

void XKViewCase::applyPropertyGroups(const BKPropertyGroup& root)
{
    for (int i = 0; i < root.GetNumChildGroups(); ++i)
    {
        const BKPropertyGroup* group = root.GetChildGroup(i);
        if (!group)
            continue;
        switch (group->GetClassType())
        {
        case BK_CT_FRAME_GENERATOR_SETTINGS:
            if (GetFrameGenerator())
                GetFrameGenerator()->ApplyPropertyGroup(*group);
            break;
        default:
            break;
        }
    }
}
