/*
 * Checks how the cut plane, iso surface and cut surface managers number, select, create, export
 * and search their items. A manager pairs an item's settings with its part attributes under one
 * index, while the item's ID is a separate number that need not match that index. Property groups
 * are the exchange format: a test fills or exports one, applies it to an item by index, then reads
 * the result back through the getters. The tests build their own managers and share no state, but
 * inside a test the steps build on each other, so moving a line changes the IDs, counters or lists
 * expected further down.
 */
#include "BKOClassType.h"
#include "BKOFeatureManagers.h"
#include "BKOIFSGeometry.h"
#include "BKONodes.h"
#include "BKOPartAttributes.h"
#include "BKOProperty.h"
#include "BKOPropertyGroup.h"
#include "FeatureMeshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using featuretest::Ref;

namespace
{

// Returns an owning std::string, so the text stays valid after the local copy is destroyed.
std::string U8(const BKString& text)
{
    BKString copy(text);
    return copy.GetAscii();
}

// Lists the IDs in index order, so a comparison checks both which items exist and where they sit.
std::vector<int> IDs(const BKCutPlaneManager& manager)
{
    std::vector<int> ids;
    for (int i = 0; i < manager.GetNumItems(); ++i)
        ids.push_back(manager.GetID(i));
    return ids;
}

// Same class, contexts and values in the same order.
void ExpectSameGroup(const BKPropertyGroupAPI& a, const BKPropertyGroupAPI& b)
{
    // The class and count checks use ASSERT so that a mismatch returns before the loops index past
    // the end of the shorter group. The return leaves this helper only; the calling test carries
    // on.
    ASSERT_EQ(a.GetClassType(), b.GetClassType());
    ASSERT_EQ(a.GetNumContexts(), b.GetNumContexts());
    for (int k = 0; k < a.GetNumContexts(); ++k)
        EXPECT_EQ(a.GetContext(k), b.GetContext(k)) << "context " << k;
    ASSERT_EQ(a.GetNumProperties(), b.GetNumProperties());
    // Properties are compared position by position, so two groups with the same values in another
    // order count as different.
    for (int k = 0; k < a.GetNumProperties(); ++k)
        EXPECT_TRUE(*a.GetProperty(k) == *b.GetProperty(k))
            << "property " << a.GetProperty(k)->GetID();
}

// Converts the ambient material colour to a BKRGBColor, so that it can be compared directly with a
// palette entry.
BKRGBColor MaterialColor(const BKFrameSetPartAttributes& attributes)
{
    BKRGBColor color;
    color.SetFromFloats(attributes.GetMaterialAttributes().GetAmbient(true));
    return color;
}

} // namespace

TEST(FeatureManagers, IDsCurrentItemAndRemoval)
{
    BKCutPlaneManager manager;
    // Add returns the index of the new item, not its ID; -1 asks the manager to choose a free ID.
    EXPECT_EQ(manager.Add(-1, false), 0);
    EXPECT_EQ(manager.GetID(0), 0) << "the first free ID from 0";
    EXPECT_EQ(manager.Add(1, false), 1);
    EXPECT_EQ(manager.Add(3, false), 2);
    // IDs 0, 1 and 3 are taken, so the gap at 2 is filled. The item still goes to the end of the
    // list: index 3 holds ID 2 and index 2 holds ID 3.
    EXPECT_EQ(manager.Add(-1, false), 3);
    EXPECT_EQ(IDs(manager), (std::vector<int>{0, 1, 3, 2}));
    // Adding an item makes it current. The refused Add that follows leaves the current item alone.
    EXPECT_EQ(manager.GetCurrentID(), 2);
    EXPECT_EQ(manager.Add(3, false), -1) << "an ID in use";
    EXPECT_EQ(manager.GetCurrentID(), 2);
    // The argument is where the search begins: from 0, the IDs 0 to 3 are taken, giving 4, while 5
    // is itself free and comes back unchanged.
    EXPECT_EQ(manager.GetNextFreeID(0), 4);
    EXPECT_EQ(manager.GetNextFreeID(5), 5);

    EXPECT_FALSE(manager.SetCurrent(9));
    manager.SetCurrentByIndex(2);
    EXPECT_EQ(manager.GetCurrentID(), 3);
    manager.SetCurrentByIndex(4);
    EXPECT_EQ(manager.GetCurrentID(), 3) << "an index out of range";
    EXPECT_TRUE(manager.SetCurrent(1));
    // Remove takes an index. The list goes from {0, 1, 3, 2} to {0, 3, 2}, and index 1 now holds
    // ID 3.
    manager.Remove(1);
    EXPECT_EQ(manager.GetCurrentID(), 3) << "the item now at the removed index";
    EXPECT_TRUE(manager.SetCurrent(2));
    // {0, 3, 2} becomes {0, 3}. No item follows the removed one, so the current item moves back to
    // index 1.
    manager.Remove(2);
    EXPECT_EQ(manager.GetCurrentID(), 3) << "the last removed: the one before";
    EXPECT_EQ(manager.GetCurrentIndex(), 1);
    manager.Remove(0);
    // The same index is removed twice because the remaining item, ID 3, has moved down to index 0.
    manager.Remove(0);
    EXPECT_EQ(manager.GetCurrentID(), -1);
    EXPECT_EQ(manager.GetNumItems(), 0);
    manager.Add(-1, false);
    manager.RemoveAll();
    EXPECT_EQ(manager.GetNumItems(), 0);
    EXPECT_EQ(manager.GetCurrentID(), -1);
    // With no items, selecting -1 succeeds as "no current item", whereas the unknown ID 9 was
    // refused above.
    EXPECT_TRUE(manager.SetCurrent(-1));
}

TEST(FeatureManagers, NewItemsTakeTheTemplateOrTheCurrentItemAndAPaletteColour)
{
    BKCutPlaneManager planes;
    // Two items more than the 16 colours of the check below, so that the wrap is covered: items 16
    // and 17 get colours 0 and 1 again.
    for (int i = 0; i < 18; ++i)
        ASSERT_EQ(planes.Add(-1, false), i);
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(MaterialColor(*planes.GetPartAttributes(i)), BKGetDefaultPartColor(i % 16)) << i;
    const BKCutPlanePartAttributes& first = *planes.GetPartAttributes(0);
    EXPECT_EQ(U8(planes.GetItem(0)->GetDescription()), "Cutting plane");
    EXPECT_TRUE(first.GetFringeAttributes().GetDrawFringeColors());
    EXPECT_TRUE(first.GetDrawAttributes().GetLighting());
    EXPECT_TRUE(first.GetDrawAttributes().GetVisible());
    EXPECT_TRUE(first.GetVectorAttributes().GetDrawVectors());
    EXPECT_FALSE(first.m_bDrawGridLines);
    EXPECT_TRUE(first.m_bDrawGridVectors);
    EXPECT_FALSE(first.m_bDrawGridLabels);

    // Copy current: the current item's values and grid switches; only ID and colour differ.
    BKCutPlaneSettings& current = *planes.GetItem(17);
    // Item 17 was added last and is therefore the current one, which Add copies when its second
    // argument is true. The values set here differ from those of a new item, so finding them in
    // the copy shows where they came from.
    current.SetNormal(BKVector(1, 2, 3));
    current.SetGridSpacing(0.25f, false);
    planes.GetPartAttributes(17)->m_bDrawGridLabels = true;
    const int copy = planes.Add(-1, true);
    ASSERT_EQ(copy, 18);
    EXPECT_EQ(planes.GetID(copy), 18);
    EXPECT_EQ(planes.GetItem(copy)->GetNormal(), BKVector(1, 2, 3));
    EXPECT_EQ(planes.GetItem(copy)->GetGridSpacing(), 0.25f);
    EXPECT_FALSE(planes.GetItem(copy)->GetRelativeGridSpacing());
    EXPECT_TRUE(planes.GetPartAttributes(copy)->m_bDrawGridLabels);
    EXPECT_EQ(MaterialColor(*planes.GetPartAttributes(copy)), BKGetDefaultPartColor(18));

    BKIsoSurfaceManager iso;
    iso.Add(-1, false);
    EXPECT_EQ(U8(iso.GetItem(0)->GetDescription()), "Iso surface");
    EXPECT_TRUE(iso.GetPartAttributes(0)->GetFringeAttributes().GetDrawFringeColors());
}

TEST(FeatureManagers, UndescribedDefinitionsAreNamedByTheirID)
{
    // A group without a description still replaces the one the item got when it was added, so
    // "Cutting plane" gives way to a name built from the ID. The plane has ID 4 at index 0, which
    // shows that the ID is used and not the index.
    BKPropertyGroupAPI empty;
    BKCutPlaneManager planes;
    planes.Add(4, false);
    ASSERT_TRUE(planes.ApplyPropertyGroup(0, empty));
    EXPECT_EQ(U8(planes.GetItem(0)->GetDescription()), "Cutplane 4");
    BKIsoSurfaceManager iso;
    iso.Add(-1, false);
    ASSERT_TRUE(iso.ApplyPropertyGroup(0, empty));
    EXPECT_EQ(U8(iso.GetItem(0)->GetDescription()), "Iso Surface 0");
    BKCutSurfaceManager surfaces;
    surfaces.Add(7, false);
    BKPropertyGroupAPI blanks;
    // A description made only of spaces counts as none.
    blanks.AddPropertyString(BK_PS_CU_DESCRIPTION, BKString(u"   "), false);
    ASSERT_TRUE(surfaces.ApplyPropertyGroup(0, blanks));
    EXPECT_EQ(U8(surfaces.GetItem(0)->GetDescription()), "Cut Surface 7");
}

TEST(FeatureManagers, ApplyingCutPlaneValues)
{
    BKCutPlaneManager planes;
    planes.Add(-1, false);
    BKCutPlaneSettings& d = *planes.GetItem(0);
    BKPropertyGroupAPI spacing;
    spacing.AddPropertyFloat(BK_PF_CP_GRID_SPACING, 0.3f, false);
    ASSERT_TRUE(planes.ApplyPropertyGroup(0, spacing));
    // Exact float comparison is fine here because the value is stored and returned without
    // arithmetic.
    EXPECT_EQ(d.GetGridSpacing(), 0.3f);
    EXPECT_TRUE(d.GetRelativeGridSpacing()) << "13007 alone keeps the relative flag";
    BKPropertyGroupAPI relative;
    relative.AddPropertyBool(BK_PB_CP_RELATIVE_GRID_SPACING, false, false);
    ASSERT_TRUE(planes.ApplyPropertyGroup(0, relative));
    EXPECT_EQ(d.GetGridSpacing(), 0.3f) << "13008 alone keeps the spacing";
    EXPECT_FALSE(d.GetRelativeGridSpacing());

    // The description is cleared and set again: two changes even when nothing else moved.
    BKPropertyGroupAPI named;
    named.AddPropertyString(BK_PS_CP_DESCRIPTION, BKString(u"A"), false);
    ASSERT_TRUE(planes.ApplyPropertyGroup(0, named));
    // Read after the first application, so the difference below covers just the second one, which
    // brings the same text again.
    const int counter = d.GetChangeCounter();
    ASSERT_TRUE(planes.ApplyPropertyGroup(0, named));
    EXPECT_EQ(d.GetChangeCounter(), counter + 2);

    // Grid switches only draw: the counter stays.
    BKPropertyGroupAPI grid;
    grid.AddPropertyString(BK_PS_CP_DESCRIPTION, BKString(u"A"), false);
    grid.AddPropertyBool(BK_PB_CP_SHOW_REG_GRID_LINES, true, false);
    grid.AddPropertyBool(BK_PB_CP_SHOW_REG_GRID_LABELS, true, false);
    ASSERT_TRUE(planes.ApplyPropertyGroup(0, grid));
    // Two changes from the previous application plus two from the description in this one; the two
    // grid switches add nothing.
    EXPECT_EQ(d.GetChangeCounter(), counter + 4);
    // The switches arrive in the plane's own group but are stored in its part attributes.
    EXPECT_TRUE(planes.GetPartAttributes(0)->m_bDrawGridLines);
    EXPECT_TRUE(planes.GetPartAttributes(0)->m_bDrawGridLabels);

    // The setter returns whether the value changed, and an equal value does not move the counter.
    EXPECT_FALSE(d.SetPosition(d.GetPosition())) << "an unchanged position";
    EXPECT_EQ(d.GetChangeCounter(), counter + 4);
    float nan = std::nanf("");
    // NaN compares unequal even to itself, so the second call with the same NaN is still reported
    // as a change.
    EXPECT_TRUE(d.SetGridRotation(nan));
    EXPECT_TRUE(d.SetGridRotation(nan)) << "a NaN always counts as a change";
}

// Exported groups applied to the managers of a fresh frame set, as the frame set finds or
// adds items by the group's ID, give the same groups again.
TEST(FeatureManagers, ExportedGroupsAppliedToAFreshSetExportAlike)
{
    // Declared before the managers and so destroyed after them, which keeps both objects alive
    // while cut surfaces point to them.
    Ref<BKPartIFS> ifs;
    Ref<BKNodes> nodes;
    BKCutPlaneManager planes;
    BKIsoSurfaceManager iso;
    BKCutSurfaceManager surfaces;
    // The explicit ID 2 comes first, so the second plane gets ID 0. Index and ID differ for both
    // planes, and a round trip that confused the two would fail.
    planes.Add(2, false);
    planes.Add(-1, false);
    BKCutPlaneSettings& p = *planes.GetItem(0);
    p.SetPosition(BKVector(1, 2, 3));
    p.SetNormal(BKVector(0, 1, 1));
    p.SetMapScalarResultID(BKIntPair(4, 1));
    p.SetContourLinesResultID(BKIntPair(5, 0));
    p.SetMapVectorResultID(BKIntPair(6, 0));
    p.SetUsePerNodeScalarResult(false);
    p.SetAssociatedClipPlaneID(3);
    p.SetComputeGrid(true);
    p.SetGridSpacing(0.5f, false);
    p.SetGridOffsetI(0.25f);
    p.SetGridOffsetJ(0.75f);
    p.SetGridRotation(0.5f);
    p.SetVisiblePartsOnly(true);
    p.SetVectorResultAsDisplacement(true);
    p.SetAttachToPartIndex(1);
    // Set on the source on purpose: the filter does not travel in the exported group, as the last
    // check of this test shows.
    p.SetElementFilter(4, 4);
    planes.GetPartAttributes(0)->m_bDrawGridLines = true;
    iso.Add(-1, false);
    iso.GetItem(0)->SetIsoValue(2.5f);
    iso.GetItem(0)->SetIsoScalarResultID(BKIntPair(7, 0));
    surfaces.Add(3, false);
    BKCutSurfaceSettings& s = *surfaces.GetItem(0);
    s.SetPartIFS(ifs.get());
    s.SetNodes(nodes.get());
    BKMatrix4 matrix;
    matrix.Translate(1, 2, 3);
    s.SetMatrix(matrix);
    s.SetVisiblePartsOnly(true);

    BKCutPlaneManager planes2;
    BKIsoSurfaceManager iso2;
    BKCutSurfaceManager surfaces2;
    // Exports each item, applies it to the target manager and exports it again from there. ASSERT
    // inside the lambda returns from the lambda only, so a failure for one manager does not stop
    // the calls for the others.
    auto roundTrip = [](const auto& from, auto& to, int classType)
    {
        for (int i = 0; i < from.GetNumItems(); ++i)
        {
            BKPropertyGroupAPI group;
            ASSERT_TRUE(from.GetPropertyGroup(i, group, 9));
            EXPECT_EQ(group.GetClassType(), classType);
            // Context 1 of the exported group carries the item's ID, which decides whether an
            // existing target item is reused or a new one is added under that ID.
            const int id = group.GetContext(1);
            int index = to.FindIndex(id);
            if (index < 0)
                index = to.Add(id, false);
            ASSERT_TRUE(to.ApplyPropertyGroup(index, group));
            // The part attributes have a group of their own and are applied separately. Both are
            // applied before the second export, but only the item's group is compared.
            BKPropertyGroupAPI attributes;
            ASSERT_TRUE(from.GetPartAttributes(i)->GetPropertyGroup(attributes, 9, 2));
            ASSERT_TRUE(to.GetPartAttributes(index)->ApplyPropertyGroup(attributes));
            BKPropertyGroupAPI again;
            ASSERT_TRUE(to.GetPropertyGroup(index, again, 9));
            ExpectSameGroup(group, again);
        }
    };
    roundTrip(planes, planes2, BK_CT_CUTPLANE);
    roundTrip(iso, iso2, BK_CT_ISO_SURFACE);
    roundTrip(surfaces, surfaces2, BK_CT_CUT_SURFACE);
    EXPECT_EQ(planes2.GetID(0), 2);
    EXPECT_EQ(surfaces2.GetItem(0)->GetPartIFS(), ifs.get());
    EXPECT_EQ(surfaces2.GetItem(0)->GetNodes(), nodes.get());
    EXPECT_TRUE(planes2.GetPartAttributes(0)->m_bDrawGridLines);
    // Both start at 9 so that the 0 expected for the mask must have been written by the getter.
    uint8_t mask = 9, value = 9;
    planes2.GetItem(0)->GetElementFilter(mask, value);
    EXPECT_EQ(mask, 0) << "the element filter keeps its own value";
}

// A cut-surface group whose 18007 or 18008 does not hold a face set or nodes (the block IDs
// of a group nobody completed, an object of another kind) leaves the surface unset and
// says so; null objects clear.
TEST(FeatureManagers, CutSurfacesTakeOnlyFaceSetsAndNodes)
{
    Ref<BKPartIFS> ifs;
    Ref<BKNodes> nodes;
    BKCutSurfaceManager surfaces;
    surfaces.Add(1, false);
    // Acceptance and the resulting pointers are separate columns because they can differ: nulls
    // are accepted, yet leave nothing set.
    const struct
    {
        const char* what;
        int ifsType;
        bool accepted;
        bool keepsSurface;
    } cases[] = {
        {"the objects", 0, true, true},
        {"block IDs", 1, false, false},
        {"objects of the other kind", 2, false, false},
        {"nulls", 3, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        BKCutSurfaceSettings& d = *surfaces.GetItem(0);
        // One item serves all cases, so it is cleared first; otherwise the objects set by the
        // first case could still be there when a later group is refused.
        d.SetPartIFS(nullptr);
        d.SetNodes(nullptr);
        BKPropertyGroupAPI group;
        switch (c.ifsType)
        {
        case 0:
            group.AddPropertyObject(BK_PP_CU_PART_IFS_PTR, ifs.get(), false);
            group.AddPropertyObject(BK_PN_CU_NODES_PTR, nodes.get(), false);
            break;
        case 1:
            // Integers stored under the property IDs that otherwise carry object pointers.
            group.AddPropertyInt(BK_PP_CU_PART_IFS_PTR, 5, false);
            group.AddPropertyInt(BK_PN_CU_NODES_PTR, 6, false);
            break;
        case 2:
            // The two objects are swapped, so each property holds a valid object of the wrong
            // kind.
            group.AddPropertyObject(BK_PP_CU_PART_IFS_PTR, nodes.get(), false);
            group.AddPropertyObject(BK_PN_CU_NODES_PTR, ifs.get(), false);
            break;
        default:
            group.AddPropertyObject(BK_PP_CU_PART_IFS_PTR, nullptr, false);
            group.AddPropertyObject(BK_PN_CU_NODES_PTR, nullptr, false);
            break;
        }
        EXPECT_EQ(surfaces.ApplyPropertyGroup(0, group), c.accepted);
        EXPECT_EQ(d.GetPartIFS() != nullptr, c.keepsSurface);
        EXPECT_EQ(d.GetNodes() != nullptr, c.keepsSurface);
    }
}

TEST(FeatureManagers, ResultQueriesAndCollections)
{
    BKCutPlaneManager planes;
    planes.Add(-1, false);
    planes.Add(-1, false);
    planes.GetItem(0)->SetMapScalarResultID(BKIntPair(3, 0));
    planes.GetItem(1)->SetContourLinesResultID(BKIntPair(3, 0));
    planes.GetItem(1)->SetMapScalarResultID(BKIntPair(4, 0));
    planes.GetItem(1)->SetMapVectorResultID(BKIntPair(5, 0));
    EXPECT_EQ(planes.FindByMapScalarResult(BKIntPair(4, 0)), 1);
    EXPECT_EQ(planes.FindByContourResult(BKIntPair(3, 0)), 1);
    // (4, 0) is in use, but as plane 1's mapped scalar; the contour search does not look there.
    EXPECT_EQ(planes.FindByContourResult(BKIntPair(4, 0)), -1);
    EXPECT_EQ(planes.GetMapScalarResultID(0), BKIntPair(3, 0));
    BKIntPairArray ids;
    // Plane 0 maps (3, 0) and plane 1 draws contours of it, so the shared ID is listed once.
    EXPECT_EQ(planes.CollectScalarResultIDs(ids), 2) << "(3, 0) once, then (4, 0)";
    EXPECT_EQ(ids.GetAt(1), BKIntPair(4, 0));
    // The planes' lists are extended, not restarted: the two scalar IDs stay and (5, 0) makes
    // three.
    EXPECT_EQ(planes.CollectVectorResultIDs(ids), 3);

    BKIsoSurfaceManager iso;
    iso.Add(-1, false);
    iso.GetItem(0)->SetIsoScalarResultID(BKIntPair(8, 0));
    EXPECT_EQ(iso.FindByIsoScalarResult(BKIntPair(8, 0)), 0);
    BKIntPairArray isoIDs;
    EXPECT_EQ(iso.CollectScalarResultIDs(isoIDs), 1);

    // The cut surfaces' lists start empty.
    BKCutSurfaceManager surfaces;
    surfaces.Add(-1, false);
    surfaces.Add(-1, false);
    surfaces.GetItem(0)->SetMapScalarResultID(BKIntPair(2, 0));
    surfaces.GetItem(1)->SetMapScalarResultID(BKIntPair(2, 0));
    surfaces.GetItem(1)->SetContourLinesResultID(BKIntPair(2, 0));
    // The array still holds three IDs from the planes. A result of 1 shows that they were dropped
    // and that the three uses of (2, 0) were merged.
    EXPECT_EQ(surfaces.CollectScalarResultIDs(ids), 1);

    // Set on the manager and read back from an item, which shows that the filter is passed on. The
    // value starts at 9 so that the expected 0 must have been written.
    planes.SetElementFilter(4, 0);
    uint8_t mask = 0, value = 9;
    planes.GetItem(1)->GetElementFilter(mask, value);
    EXPECT_EQ(mask, 4);
    EXPECT_EQ(value, 0);
}
