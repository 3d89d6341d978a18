/*
 * Checks how FEM parts share ownership of node, element, IFS and LOD objects, and how a geometry
 * keeps its slots of parts and finds them by id. Reference counts, deletion counters, version
 * numbers and parent pointers are compared with worked-out values after a change. HeldParts keeps
 * a reference of its own to the parts it makes, so a part dropped by the geometry survives and can
 * still be inspected. The look-up tests change slots or ids and then compare the answers with the
 * slots expected.
 */
#include "BKOFEMElements.h"
#include "BKOFEMPart.h"
#include "BKOIFSGeometry.h"
#include "BKONodes.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
// The part comes back with no reference taken. The caller either calls AddRef itself or hands the
// part to a geometry, whose SetPart takes the reference that keeps it alive.
BKDataFEMPart* MakePart(int id)
{
    auto* part = new BKDataFEMPart;
    part->SetID(id);
    return part;
}

// Holds one reference of its own to each part so that release counts can be checked.
struct HeldParts
{
    // Ids run from 100 in slot order, so part i has id 100 + i and HeldParts(60) covers 100 to
    // 159. The expected values in the tests rely on this.
    explicit HeldParts(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            parts.push_back(MakePart(100 + i));
            BKRefCountClass::AddRef(parts.back());
        }
    }
    // Drops only the reference taken in the constructor. The tests declare the HeldParts before
    // the geometry, so the geometry is destroyed first and the parts are still alive while it lets
    // go of them.
    ~HeldParts()
    {
        for (BKDataFEMPart* p : parts)
            BKRefCountClass::Release(p);
    }
    std::vector<BKDataFEMPart*> parts;
};

// RemovePartsFrom does two jobs here: with 0 it cuts away the slots there are, and with a number
// above the current count it adds null slots up to that number. ASSERT_TRUE leaves only this
// function, so the calling test runs on after a failed fill, though marked as failed.
void Populate(BKDataFEMGeometry& geometry, const HeldParts& held)
{
    geometry.RemovePartsFrom(0);
    geometry.RemovePartsFrom(static_cast<int>(held.parts.size()));
    for (size_t i = 0; i < held.parts.size(); ++i)
        ASSERT_TRUE(geometry.SetPart(static_cast<int>(i), held.parts[i]));
}
} // namespace

TEST(FEMPartTest, NewPartIsEmpty)
{
    BKDataFEMPart part;
    EXPECT_EQ(part.GetID(), -1);
    EXPECT_EQ(part.GetNumElements(), 0);
    EXPECT_EQ(part.GetNumNodes(), 0);
    BKNode node;
    EXPECT_FALSE(part.GetNode(0, node));
    BKIntPair pair;
    part.SetID(7);
    // Outside a geometry the first half of the pair is -1; the second half is the part's own id.
    EXPECT_EQ(part.GetIDPair(pair), BKIntPair(-1, 7));
    for (int id : part.GetSourceIDs().m_aiIDs)
        EXPECT_EQ(id, -1);
}

TEST(FEMPartTest, SettersCountEveryChangeAndHoldReferences)
{
    auto* part = MakePart(1);
    // These references belong to the test. They put the counts at 1, so a reference taken by the
    // part shows as 2, and the objects outlive the part.
    BKRefCountClass::AddRef(part);
    auto* nodes = new BKNodes;
    auto* elements = new BKDataFEMElements;
    auto* ifs = new BKPartIFS;
    BKRefCountClass::AddRef(nodes);
    BKRefCountClass::AddRef(elements);
    BKRefCountClass::AddRef(ifs);

    part->SetNodes(nodes);
    part->SetElements(elements);
    part->SetIFS(ifs);
    EXPECT_EQ(BKRefCountClass::GetRefCount(nodes), 2);
    EXPECT_EQ(BKRefCountClass::GetRefCount(elements), 2);
    EXPECT_EQ(BKRefCountClass::GetRefCount(ifs), 2);
    // The same pointer again still counts as a change but takes no second reference.
    part->SetElements(elements);
    part->SetNodes(nodes);
    part->SetNodes(nodes);
    EXPECT_EQ(BKRefCountClass::GetRefCount(elements), 2);
    EXPECT_EQ(BKRefCountClass::GetRefCount(nodes), 2);
    // The versions equal the number of setter calls so far: elements were set twice, nodes three
    // times, the IFS once.
    EXPECT_EQ(part->GetElementsVersion(), 2);
    EXPECT_EQ(part->GetNodesVersion(), 3);
    EXPECT_EQ(part->GetIFSVersion(), 1);
    part->IncrementIFSVersion();
    part->IncrementNodesVersion();
    part->IncrementElementsVersion();
    EXPECT_EQ(part->GetIFSVersion(), 2);
    EXPECT_EQ(part->GetNodesVersion(), 4);
    EXPECT_EQ(part->GetElementsVersion(), 3);

    // The part's node count follows the set it holds, even when that set is sized after SetNodes.
    // With four nodes, index 3 is the last one.
    ASSERT_TRUE(nodes->SetNumNodes(4));
    EXPECT_EQ(part->GetNumNodes(), 4);
    BKNode node;
    EXPECT_TRUE(part->GetNode(3, node));

    // Null counts as a change as well: the part's reference goes, 2 to 1, and the version rises
    // from 2 to 3.
    part->SetIFS(nullptr);
    EXPECT_EQ(BKRefCountClass::GetRefCount(ifs), 1);
    EXPECT_EQ(part->GetIFSVersion(), 3);

    // This was the last reference to the part. Its deletion gives back the nodes and elements,
    // whose counts return to the test's own 1.
    BKRefCountClass::Release(part);
    EXPECT_EQ(BKRefCountClass::GetRefCount(nodes), 1);
    EXPECT_EQ(BKRefCountClass::GetRefCount(elements), 1);
    BKRefCountClass::Release(nodes);
    BKRefCountClass::Release(elements);
    BKRefCountClass::Release(ifs);
}

namespace
{
// Node sets that count their deletions; one may hold the only reference to another.
int g_iNodesDeleted = 0;
struct CountedNodes : BKNodes
{
    // The inner set in the test has a null child of its own, so this also relies on Release
    // accepting null.
    ~CountedNodes() override
    {
        ++g_iNodesDeleted;
        BKRefCountClass::Release(child);
    }
    // An owned reference: whoever sets it must call AddRef on the child first, since the
    // destructor releases it.
    BKNodes* child = nullptr;
};
} // namespace

// A node set replaced by the one it alone holds: the new one is referenced before the old one
// goes, so it survives the old one's deletion.
TEST(FEMPartTest, ReplacingNodesByTheSetTheyHoldKeepsIt)
{
    BKDataFEMPart part;
    BKDataFEMPartLOD lod;
    // The part and its LOD counterpart must behave alike, so the same steps run against both
    // setters.
    const std::function<void(BKNodes*)> setters[] = {[&](BKNodes* n) { part.SetNodes(n); },
                                                     [&](BKNodes* n) { lod.SetNodes(n); }};
    for (const auto& set : setters)
    {
        g_iNodesDeleted = 0;
        auto* owner = new CountedNodes;
        auto* child = new CountedNodes;
        owner->child = child;
        // This reference is the owner's. The test holds none itself, so after set(owner) the child
        // lives only through the owner.
        BKRefCountClass::AddRef(child);
        set(owner);
        set(child);
        // Setting the child takes its count from 1 to 2, then the owner drops to 0 and its
        // destructor releases the child back to 1. In the other order both sets would be deleted
        // and the setter would store a dead pointer.
        EXPECT_EQ(g_iNodesDeleted, 1) << "only the old set goes";
        EXPECT_EQ(BKRefCountClass::GetRefCount(child), 1);
        set(nullptr);
        EXPECT_EQ(g_iNodesDeleted, 2);
    }
    EXPECT_EQ(part.GetNodes(), nullptr);
    EXPECT_EQ(lod.GetNodes(), nullptr);
}

namespace
{
int g_iLODDeleted = 0;
struct CountedLOD : BKObject
{
    ~CountedLOD() override { ++g_iLODDeleted; }
};
} // namespace

// Deleting the LOD parts nulls the slots but keeps their number, so a slot can be filled again.
// Slot 1 is null at first and adds nothing to the deletion count.
TEST(FEMPartTest, DeleteLODPartsKeepsTheSlots)
{
    g_iLODDeleted = 0;
    {
        BKDataFEMPart part;
        ASSERT_TRUE(part.GetLODParts().SetSize(3));
        part.GetLODParts()[0] = new CountedLOD;
        part.GetLODParts()[2] = new CountedLOD;
        part.DeleteLODParts();
        EXPECT_EQ(g_iLODDeleted, 2);
        EXPECT_EQ(part.GetNumLODParts(), 3);
        EXPECT_EQ(part.GetLODPart(2), nullptr);
        // Filled after the deletion to show that the part's destructor deletes what is still in
        // its slots: 2 earlier deletions and this one make 3.
        part.GetLODParts()[1] = new CountedLOD;
    }
    EXPECT_EQ(g_iLODDeleted, 3);
}

TEST(FEMGeometryTest, SetPartRefusesDuplicateIdsAndSetsTheParent)
{
    HeldParts held(2);
    BKDataFEMGeometry geometry;
    geometry.SetID(9);
    Populate(geometry, held);
    BKDataFEMPart* p0 = held.parts[0];
    EXPECT_EQ(BKRefCountClass::GetRefCount(p0), 2);
    EXPECT_EQ(p0->GetParentGeometry(), &geometry);
    BKIntPair pair;
    // The first half of the pair is now the id of the parent geometry, 9.
    EXPECT_EQ(p0->GetIDPair(pair), BKIntPair(9, 100));
    EXPECT_EQ(held.parts[1]->GetIndex(), 1);

    // The same part again, or another part with an id already present, is refused.
    EXPECT_FALSE(geometry.SetPart(0, p0));
    // Id 101 already sits in slot 1, so the twin is refused even though slot 0, the target, holds
    // a different id. The test's own reference lets Release delete the twin afterwards.
    BKDataFEMPart* twin = MakePart(101);
    BKRefCountClass::AddRef(twin);
    EXPECT_FALSE(geometry.SetPart(0, twin));
    EXPECT_EQ(geometry.GetPart(0), p0);
    BKRefCountClass::Release(twin);

    // Null empties the slot without removing it: there are still two slots, id 100 is no longer
    // found and id 101 keeps index 1.
    EXPECT_TRUE(geometry.SetPart(0, nullptr));
    EXPECT_EQ(BKRefCountClass::GetRefCount(p0), 1);
    EXPECT_EQ(geometry.GetNumParts(), 2);
    EXPECT_EQ(geometry.FindPartIndexByID(100), -1);
    EXPECT_EQ(geometry.GetPartByID(101), held.parts[1]);
    EXPECT_EQ(geometry.GetPartByID(100), nullptr);
}

TEST(FEMGeometryTest, FindSkipsNullSlotsAndTheFirstMatchWins)
{
    HeldParts held(3);
    BKDataFEMGeometry geometry;
    // On an empty geometry this makes four null slots, so filling 1 and 3 leaves gaps at 0 and 2.
    geometry.RemovePartsFrom(4);
    ASSERT_TRUE(geometry.SetPart(1, held.parts[0]));
    ASSERT_TRUE(geometry.SetPart(3, held.parts[1]));
    EXPECT_EQ(geometry.FindPartIndexByID(100), 1);
    EXPECT_EQ(geometry.FindPartIndexByID(101), 3);
    // Direct slot writes are the only way to two parts of one id.
    held.parts[1]->SetID(100);
    // After the SetID above, slots 1 and 3 both carry id 100, and the lower slot answers.
    EXPECT_EQ(geometry.FindPartIndexByID(100), 1);
    BKDataFEMGeometry empty;
    EXPECT_EQ(empty.FindPartIndexByID(100), -1);
}

// The look-up by id of a geometry of many parts (hashed) answers as a search of its slots
// would, after each way the slots or the parts' ids change.
TEST(FEMGeometryTest, FindByIDFollowsEveryChangeOfAManyPartGeometry)
{
    using Change = std::function<void(BKDataFEMGeometry&, const HeldParts&)>;
    struct Case
    {
        const char* what;
        Change change;
        // An id to look up and the slot expected, -1 for none. Where two slots share an id the
        // lower one wins: slot 5 changed to 150 beats slot 50, while slot 50 changed to 103 loses
        // to slot 3.
        std::vector<std::pair<int, int>> idAndIndex;
    } const cases[] = {
        {"as filled",
         [](BKDataFEMGeometry&, const HeldParts&) {},
         {{100, 0}, {159, 59}, {99, -1}, {160, -1}}},
        {"a new id",
         [](BKDataFEMGeometry&, const HeldParts& held) { held.parts[20]->SetID(500); },
         {{500, 20}, {120, -1}}},
        {"the id of a later part",
         [](BKDataFEMGeometry&, const HeldParts& held) { held.parts[5]->SetID(150); },
         {{150, 5}, {105, -1}}},
        {"the id of an earlier part",
         [](BKDataFEMGeometry&, const HeldParts& held) { held.parts[50]->SetID(103); },
         {{103, 3}, {150, -1}}},
        {"a slot emptied",
         [](BKDataFEMGeometry& g, const HeldParts&) { EXPECT_TRUE(g.SetPart(7, nullptr)); },
         {{107, -1}, {108, 8}}},
        {"a slot emptied and filled again",
         [](BKDataFEMGeometry& g, const HeldParts&)
         {
             // Emptying first means the new part enters a null slot, a different path from
             // replacing a part in place.
             EXPECT_TRUE(g.SetPart(7, nullptr));
             EXPECT_TRUE(g.SetPart(7, MakePart(700)));
         },
         {{700, 7}, {107, -1}}},
        {"a part replaced",
         [](BKDataFEMGeometry& g, const HeldParts&) { EXPECT_TRUE(g.SetPart(9, MakePart(900))); },
         {{900, 9}, {109, -1}}},
        {"an id held elsewhere refused",
         [](BKDataFEMGeometry& g, const HeldParts&)
         {
             // Slot 30 holds id 130, so even the empty slot 62 must refuse it.
             BKDataFEMPart* twin = MakePart(130);
             BKRefCountClass::AddRef(twin);
             EXPECT_FALSE(g.SetPart(62, twin));
             BKRefCountClass::Release(twin);
         },
         {{130, 30}}},
        {"cut and grown again",
         [](BKDataFEMGeometry& g, const HeldParts&)
         {
             // The cut drops ids 140 to 159 and the second call brings back null slots only. Id
             // 140 is then free and may enter slot 62; a stale index would refuse it or still
             // answer 40.
             g.RemovePartsFrom(40);
             g.RemovePartsFrom(64);
             EXPECT_TRUE(g.SetPart(62, MakePart(140)));
         },
         {{140, 62}, {141, -1}, {139, 39}}},
        {"grown by a direct resize",
         [](BKDataFEMGeometry& g, const HeldParts&)
         {
             // Changes the slot array behind the geometry's back, so the look-up must cope with a
             // size that neither SetPart nor RemovePartsFrom has set.
             ASSERT_TRUE(g.m_apParts.SetSize(70));
             EXPECT_TRUE(g.SetPart(65, MakePart(800)));
         },
         {{800, 65}, {159, 59}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // 60 parts, ids 100 on, and four empty slots at the end.
        HeldParts held(60);
        BKDataFEMGeometry geometry;
        Populate(geometry, held);
        geometry.RemovePartsFrom(64);
        // This look-up has to come before the change: an index built later would be fresh, and a
        // stale one would go unnoticed.
        ASSERT_EQ(geometry.FindPartIndexByID(140), 40) << "hashed before the change";
        c.change(geometry, held);
        for (const auto& [id, index] : c.idAndIndex)
        {
            EXPECT_EQ(geometry.FindPartIndexByID(id), index) << id;
            EXPECT_EQ(geometry.GetPartByID(id), index < 0 ? nullptr : geometry.GetPart(index));
        }
    }
}

TEST(FEMGeometryTest, RemovePartsFromReleasesAndResizes)
{
    HeldParts held(5);
    BKDataFEMGeometry geometry;
    Populate(geometry, held);
    // Slots 3 and 4 go, and their parts fall from two references to the test's one. Slot 2 is
    // below the cut and keeps both.
    geometry.RemovePartsFrom(3);
    EXPECT_EQ(geometry.GetNumParts(), 3);
    EXPECT_EQ(BKRefCountClass::GetRefCount(held.parts[3]), 1);
    EXPECT_EQ(BKRefCountClass::GetRefCount(held.parts[4]), 1);
    EXPECT_EQ(BKRefCountClass::GetRefCount(held.parts[2]), 2);
    // A released part no longer points at the geometry it left.
    EXPECT_EQ(held.parts[4]->GetParentGeometry(), nullptr);
    // Growing from 3 to 5 adds null slots; the former occupants do not come back.
    geometry.RemovePartsFrom(5);
    ASSERT_EQ(geometry.GetNumParts(), 5);
    EXPECT_EQ(geometry.GetPart(3), nullptr);
    EXPECT_EQ(geometry.GetPart(4), nullptr);
    EXPECT_EQ(geometry.GetPart(2), held.parts[2]);
}

TEST(FEMGeometryTest, DestructorClearsParentsOfPartsHeldElsewhere)
{
    HeldParts held(2);
    {
        // The inner scope ends the geometry while the parts live on, so a parent pointer left in
        // them would point at a destroyed object.
        BKDataFEMGeometry geometry;
        Populate(geometry, held);
    }
    for (BKDataFEMPart* p : held.parts)
    {
        EXPECT_EQ(p->GetParentGeometry(), nullptr);
        EXPECT_EQ(BKRefCountClass::GetRefCount(p), 1);
    }
}
