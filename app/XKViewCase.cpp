#include "XKViewCase.h"

#include "BKOClassType.h"
#include "BKOFrameGenerator.h"
#include "BKOPropertyGroup.h"

#include <new>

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

XKViewCase* XKViewCase::create(BKFrameSetManager& frameSets, int caseID, int databaseID,
                               const BKPropertyGroup& properties)
{
    auto* viewCase = new (std::nothrow) XKViewCase;
    if (!viewCase)
        return nullptr;
    BKRefCountClass::AddRef(viewCase);
    viewCase->SetID(caseID);
    const bool added = frameSets.AddFrameSet(viewCase);
    BKRefCountClass::Release(viewCase);
    if (!added)
        return nullptr;
    viewCase->GetFrameGenerator()->SetDatabaseID(databaseID);
    viewCase->applyPropertyGroups(properties);
    return viewCase;
}
