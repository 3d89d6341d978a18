// The particle-trace manager and its records: IDs, the template and its method, copies with
// their own method, the definition's change counting and its groups of classes 117, 118 and
// 124 through a frame set.
#include "BKOClassType.h"
#include "BKOFeatureManagers.h"
#include "BKOFrameSet.h"
#include "BKOParticleTraceMethods.h"
#include "BKOParticleTraceSettings.h"
#include "BKOPropertyGroup.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ParticleTraceManager, NewTracesTakeTheFirstFreeIDAndTheTemplate)
{
    BKParticleTraceManager manager;
    EXPECT_EQ(manager.GetTemplate().GetDescription(), BKString(u"Particle trace"));
    EXPECT_EQ(manager.GetTemplate().GetMethodType(), BK_PT_METHOD_BASIC);
    EXPECT_EQ(manager.GetTemplate().GetMaxNumPoints(), 5000);
    EXPECT_FALSE(manager.GetUseSearchTrees());
    EXPECT_FALSE(manager.GetUseGLSLCylinders());
    // IDs 0, 1 and 3 leave 2 as the first gap. -1 asks for a free ID, so the new trace gets ID 2
    // at index 3: items stay in the order added, and an index is not an ID.
    for (const int id : {0, 1, 3})
        EXPECT_GE(manager.Add(id, false), 0);
    EXPECT_EQ(manager.Add(-1, false), 3);
    EXPECT_EQ(manager.GetID(3), 2);
    EXPECT_EQ(manager.GetCurrentID(), 2);
    // An ID in use is refused with -1, and the count stays at 4.
    EXPECT_EQ(manager.Add(3, false), -1);
    EXPECT_EQ(manager.GetNumItems(), 4);
    // No palette colour: every trace keeps the template's white.
    for (int i = 0; i < manager.GetNumItems(); ++i)
    {
        const BKRGBColor color = manager.GetAttributes(i)->m_color;
        EXPECT_EQ(color.r + color.g + color.b, 3 * 255);
        // A trace that shared the template's method object would change the template whenever a
        // parameter was set on it.
        EXPECT_NE(manager.GetItem(i)->GetMethod(), manager.GetTemplate().GetMethod());
    }
}

TEST(ParticleTraceManager, ACopyOfTheCurrentTraceHasAMethodOfItsOwn)
{
    BKParticleTraceManager manager;
    ASSERT_EQ(manager.Add(7, false), 0);
    // The reference is used again after the next Add, so the test relies on the record staying in
    // place when the manager grows.
    BKParticleTraceSettings& seven = *manager.GetItem(0);
    ASSERT_TRUE(seven.SetMethodType(BK_PT_METHOD_ELEMENT_STEP, manager));
    // The cast holds because the line above has just set this method type.
    static_cast<BKElementStepParticle*>(seven.GetMethod())->SetNumStepsPerElement(5);
    manager.GetAttributes(0)->SetDrawStyle(3);
    // Passing true copies the current trace, which is 7, the one just added. Its method is copied
    // too: equal in value at first but another object, so 9 steps in the copy leave the 5 in the
    // original.
    const int index = manager.Add(-1, true);
    ASSERT_EQ(index, 1);
    auto* copy = static_cast<BKElementStepParticle*>(manager.GetItem(1)->GetMethod());
    ASSERT_NE(copy, seven.GetMethod());
    EXPECT_TRUE(copy->IsEqual(*seven.GetMethod()));
    EXPECT_EQ(manager.GetAttributes(1)->m_iDrawStyle, 3);
    copy->SetNumStepsPerElement(9);
    EXPECT_EQ(static_cast<BKElementStepParticle*>(seven.GetMethod())->GetNumStepsPerElement(), 5);

    // Removing the current last trace makes the one before current.
    manager.Remove(1);
    EXPECT_EQ(manager.GetCurrentID(), 7);
    manager.Remove(0);
    EXPECT_EQ(manager.GetCurrentID(), -1);
}

TEST(ParticleTraceSettings, SettersCountOnlyChanges)
{
    BKParticleTraceManager manager;
    BKParticleTraceSettings definition;
    ASSERT_TRUE(definition.Init(manager));
    const int start = definition.GetChangeCounter();
    // False from these setters means that the value held already counts as the same, so the
    // counter must not move.
    EXPECT_FALSE(definition.SetPointOnSurfaceThreshold(1.000001e-6f));
    EXPECT_FALSE(definition.SetMaxNumPoints(5000));
    BKMassParticle* before = nullptr;
    // Here true means that the type is in force, changed or not, and false that it is refused.
    // Neither this call nor a parameter set on the method moves the definition's counter.
    EXPECT_TRUE(definition.SetMethodType(BK_PT_METHOD_MASS_PARTICLE, manager));
    before = static_cast<BKMassParticle*>(definition.GetMethod());
    before->SetTimeStep(0.5f);
    // The same type keeps the method and its parameters.
    EXPECT_TRUE(definition.SetMethodType(BK_PT_METHOD_MASS_PARTICLE, manager));
    EXPECT_EQ(definition.GetMethod(), before);
    EXPECT_FALSE(definition.SetMethodType(17, manager));
    EXPECT_EQ(definition.GetMethod(), before);
    EXPECT_EQ(definition.GetChangeCounter(), start);
    EXPECT_TRUE(definition.SetEndTime(3.0f));
    EXPECT_EQ(definition.GetChangeCounter(), start + 1);
    // A clone has no end time.
    std::unique_ptr<BKParticleTraceSettings> clone(
        BKParticleTraceSettings::Clone(definition, false));
    ASSERT_TRUE(clone);
    // FLT_MAX stands for no end time, so the 3 set above is not carried over. This clone points to
    // the same method object, unlike a copy made by the manager's Add, so a parameter set through
    // one shows in the other.
    EXPECT_EQ(clone->GetEndTime(), FLT_MAX);
    EXPECT_EQ(clone->GetMethod(), definition.GetMethod());
    EXPECT_EQ(clone->GetChangeCounter(), definition.GetChangeCounter());
}

TEST(ParticleTraceSettings, AGroupWithoutDescriptionNamesTheTraceByItsID)
{
    BKParticleTraceManager manager;
    ASSERT_EQ(manager.Add(3, false), 0);
    BKParticleTraceSettings& trace = *manager.GetItem(0);
    trace.SetDescription(BKString());
    BKPropertyGroupAPI group;
    group.SetClassType(BK_CT_PARTICLE_TRACE);
    group.AddPropertyInt(BK_PI_PT_MAX_NUM_POINTS, 12, false);
    ASSERT_TRUE(manager.ApplyPropertyGroup(0, group));
    // The name is built from the ID 3 and not from the index 0 that ApplyPropertyGroup takes.
    EXPECT_EQ(trace.GetDescription(), BKString(u"Particle Trace 3"));
    EXPECT_EQ(trace.GetMaxNumPoints(), 12);
    // A description already set stays when the group carries none.
    trace.SetDescription(BKString(u"Kept"));
    ASSERT_TRUE(manager.ApplyPropertyGroup(0, group));
    EXPECT_EQ(trace.GetDescription(), BKString(u"Kept"));
}

TEST(ParticleTraceGroups, ExportedTracesComeBackTheSameInAFreshFrameSet)
{
    // Frame sets and property groups are reference counted here: the test makes them with new,
    // takes a reference and gives it back at the end.
    auto* frameSet = new BKFrameSet;
    BKRefCountClass::AddRef(frameSet);
    frameSet->SetID(4);
    BKParticleTraceManager& manager = *frameSet->GetParticleTraceManager();
    // Adding ID 5 before 2 lets the expected list show that the export follows the order of adding
    // and not the IDs.
    ASSERT_EQ(manager.Add(5, false), 0);
    ASSERT_EQ(manager.Add(2, false), 1);
    BKParticleTraceSettings& massed = *manager.GetItem(0);
    massed.SetStartPosition(BKVector(1.0f, 2.0f, 3.0f));
    massed.SetStartVelocity(BKVector(0.0f, 0.0f, -1.0f));
    massed.SetBackward(false);
    // The largest int has to survive the export and the way back; a detour through a float would
    // round it up to 2147483648.
    massed.SetMaxNumPoints(2147483647);
    massed.SetTraceVectorResultID(BKIntPair(4, 0));
    massed.SetMapScalarResultID(BKIntPair(1, 2));
    massed.SetTransient(true);
    massed.SetExtrapolateNumIterations(1000000000);
    ASSERT_TRUE(massed.SetMethodType(BK_PT_METHOD_MASS_PARTICLE, manager));
    auto* mass = static_cast<BKMassParticle*>(massed.GetMethod());
    mass->SetFluidDensityResultID(BKIntPair(5, 0));
    mass->SetFluidViscosityResultID(BKIntPair(6, 0));
    mass->SetDensityAndRadius(7.5f, 0.25f);
    mass->SetGravity(BKVector(0.0f, -9.81f, 0.0f));
    BKParticleTraceAttributes& attributes = *manager.GetAttributes(1);
    attributes.SetDrawStyle(4);
    attributes.SetTailDrawStyle(6);
    attributes.m_color = BKRGBColor(255, 0, 0);
    attributes.m_bDraw3DPrimitives = true;
    ASSERT_TRUE(manager.GetItem(1)->SetMethodType(BK_PT_METHOD_ELEMENT_STEP, manager));

    auto* exported = new BKPropertyGroupAPI;
    BKRefCountClass::AddRef(exported);
    ASSERT_TRUE(frameSet->GetAllPropertyGroups(*exported));
    std::vector<std::vector<int>> traces;
    for (int i = 0; i < exported->GetNumChildGroups(); ++i)
    {
        const auto* group = static_cast<const BKPropertyGroupAPI*>(exported->GetChildGroup(i));
        const int type = group->GetClassType();
        // Groups of other classes are passed over. Each entry kept is the class type followed by
        // the group's contexts.
        if (type != BK_CT_PARTICLE_TRACE && type != BK_CT_PARTICLE_TRACE_ATTRIBUTES &&
            type != BK_CT_PARTICLE_TRACE_METHOD)
            continue;
        std::vector<int> head{type};
        for (int k = 0; k < group->GetNumContexts(); ++k)
            head.push_back(group->GetContext(k));
        traces.push_back(head);
    }
    // The contexts are the frame set's ID 4 and the trace's ID; the method group adds its method
    // type as a third.
    const std::vector<std::vector<int>> expected = {
        {BK_CT_PARTICLE_TRACE, 4, 5},
        {BK_CT_PARTICLE_TRACE_ATTRIBUTES, 4, 5},
        {BK_CT_PARTICLE_TRACE_METHOD, 4, 5, BK_PT_METHOD_MASS_PARTICLE},
        {BK_CT_PARTICLE_TRACE, 4, 2},
        {BK_CT_PARTICLE_TRACE_ATTRIBUTES, 4, 2},
        {BK_CT_PARTICLE_TRACE_METHOD, 4, 2, BK_PT_METHOD_ELEMENT_STEP},
    };
    EXPECT_EQ(traces, expected);

    auto* fresh = new BKFrameSet;
    BKRefCountClass::AddRef(fresh);
    // The groups name frame set 4 in their first context, so the new frame set takes the same ID
    // and the two exports can match.
    fresh->SetID(4);
    EXPECT_TRUE(fresh->ApplyAllPropertyGroups(*exported));
    auto* again = new BKPropertyGroupAPI;
    BKRefCountClass::AddRef(again);
    EXPECT_TRUE(fresh->GetAllPropertyGroups(*again));
    kavtest::ExpectSameChildGroups(*exported, *again);
    // Comparing two exports would miss a value that both lose alike, so one is read directly.
    EXPECT_EQ(fresh->GetParticleTraceManager()->GetItem(0)->GetMaxNumPoints(), 2147483647);
    BKRefCountClass::Release(again);
    BKRefCountClass::Release(fresh);
    BKRefCountClass::Release(exported);
    BKRefCountClass::Release(frameSet);
}

TEST(ParticleTraceGroups, ANewTraceExportsItsValuesInOrder)
{
    BKParticleTraceManager manager;
    ASSERT_EQ(manager.Add(3, false), 0);
    const auto ids = [](const BKPropertyGroupAPI& group)
    {
        // The IDs are taken in stored order, so a property moved within its group fails the test;
        // 15015, for one, belongs between 15003 and 15004.
        std::vector<int> out;
        for (int k = 0; k < group.GetNumProperties(); ++k)
            out.push_back(group.GetProperty(k)->GetID());
        return out;
    };
    BKPropertyGroupAPI definition;
    ASSERT_TRUE(manager.GetItem(0)->GetPropertyGroup(definition, 1));
    EXPECT_EQ(ids(definition),
              (std::vector<int>{15001, 15002, 15003, 15015, 15004, 15005, 15006, 15007, 15008,
                                15009, 15010, 15011, 15012, 15013, 15014}));
    BKPropertyGroupAPI attributes;
    ASSERT_TRUE(manager.GetAttributes(0)->GetPropertyGroup(attributes, 1, 3));
    std::vector<int> order;
    for (int id = 15501; id <= 15531; ++id)
        order.push_back(id);
    for (int id = 15541; id <= 15545; ++id)
        order.push_back(id);
    EXPECT_EQ(ids(attributes), order);
    // Not the registry's documented 0.25 and true.
    EXPECT_EQ(attributes.GetFloat(BK_PF_TA_FEATURE_SIZE, 0.0f), 1.0f);
    // The default passed in is the opposite of the value expected, so a property missing from the
    // group fails the check too.
    EXPECT_FALSE(attributes.GetBool(BK_PB_TA_SHOW_DIRECTION_TEXTURE, true));
}

TEST(ParticleTraceGroups, AGroupOfATraceThatCannotTakeItFailsTheTree)
{
    // An id the groups may not name stops the tree; a tree naming a trace adds it.
    auto* frameSet = new BKFrameSet;
    BKRefCountClass::AddRef(frameSet);
    for (const int type :
         {BK_CT_PARTICLE_TRACE, BK_CT_PARTICLE_TRACE_ATTRIBUTES, BK_CT_PARTICLE_TRACE_METHOD})
    {
        SCOPED_TRACE(type);
        // Each pass starts without traces, so finding ID 6 at index 0 below proves that a group of
        // this class alone adds the trace.
        frameSet->GetParticleTraceManager()->RemoveAll();
        auto* root = new BKPropertyGroupAPI;
        BKRefCountClass::AddRef(root);
        EXPECT_TRUE(BKAddExportedChildGroup(*root,
                                            [&](BKPropertyGroupAPI& g)
                                            {
                                                g.SetClassType(type);
                                                g.SetContext(0, 1);
                                                g.SetContext(1, 6);
                                                return true;
                                            }));
        EXPECT_TRUE(frameSet->ApplyAllPropertyGroups(*root));
        EXPECT_EQ(frameSet->GetParticleTraceManager()->FindIndex(6), 0);
        // The same tree with -2 as the trace's ID: the group can no longer name or add a trace,
        // and the whole call answers false.
        static_cast<BKPropertyGroupAPI*>(root->GetChildGroup(0))->SetContext(1, -2);
        EXPECT_FALSE(frameSet->ApplyAllPropertyGroups(*root));
        BKRefCountClass::Release(root);
    }
    BKRefCountClass::Release(frameSet);
}
