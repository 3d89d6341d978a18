// Frames no state holds: the mode-shape phases and the interstate blends between read
// frames, the abort between states and the progress ranges the state loop reads in.
#include "GeneratorFixture.h"

#include "BKODataResults.h"
#include "BKODisplayNodes.h"
#include "BKONodes.h"
#include "BKOPartResults.h"
#include "BKOProgress.h"

#include <cmath>

namespace
{
using framestest::FrameGeneratorTest;

// The part argument is an index into the frame's parts, not a data part id. The result refers into
// the node array of the part's displacements, so the part must have displacements, and the
// reference lasts no longer than that array.
const BKVector& DisplacedNode(const BKFrame& frame, int part, int node)
{
    const BKPartDisplacements* displacements = frame.GetPart(part)->GetDisplacements();
    return (*displacements->GetDisplayNodes()->GetNodes()->GetCoordinates())[node];
}

// Counterpart of DisplacedNode that reads the part's own display nodes, which the displacements
// leave as they are. The difference of the two is the drawn offset of a node.
const BKVector& Node(const BKFrame& frame, int part, int node)
{
    return (*frame.GetPart(part)->GetDisplayNodes()->GetNodes()->GetCoordinates())[node];
}

// Reads the number behind the fringe colour, not the colour index, so blends and scalings can be
// compared without a legend in between. The part needs a scalar result.
float FringeValue(const BKFrame& frame, int part, int item)
{
    return frame.GetPart(part)->GetScalarResult()->GetDataResult()->GetValue(item);
}

TEST(ModeShapeFactorTest, PhasesFollowBounceAndOnlyPositive)
{
    // With n = 4 the expected factors are four cosine courses: bounce alone runs a full turn,
    // cos(2*pi*i/n); neither flag half a turn, cos(pi*i/n); both flags the absolute value of that
    // half turn; only-positive alone a quarter turn, cos(pi*i/(2n)). For i = 3 this gives 0,
    // -0.707, 0.707 and 0.383.
    struct Case
    {
        bool bounce;
        bool onlyPositive;
        float factors[4];
    };
    const float r = std::sqrt(0.5f);
    const float c8 = std::cos(3.1415927f / 8.0f);
    const Case cases[] = {
        {true, false, {1.0f, 0.0f, -1.0f, 0.0f}},
        {false, false, {1.0f, r, 0.0f, -r}},
        {true, true, {1.0f, r, 0.0f, r}},
        {false, true, {1.0f, c8, r, std::cos(3.0f * 3.1415927f / 8.0f)}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.bounce << c.onlyPositive);
        BKFrameGenerator generator;
        generator.SetNumModeShapeFrames(4);
        generator.SetModeShapeBounce(c.bounce);
        generator.SetModeShapeOnlyPositive(c.onlyPositive);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(generator.GetModeShapeFactor(i), c.factors[i], 1e-6f) << i;
        // An index below the first frame gives the full displacement, whatever the two flags say.
        EXPECT_EQ(generator.GetModeShapeFactor(-3), 1.0f);
    }
}

TEST_F(FrameGeneratorTest, ModeShapeFramesScaleTheDisplacementsOfTheReadFrame)
{
    Use(OpenDatabase(), {2});
    Generator().SetDisplacementResultID(0);
    Generator().SetFringeResultID(BKIntPair(0, -1));
    Generator().SetModeShapeScalarInterpolation(2);
    Generator().SetNumModeShapeFrames(4);
    ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    ASSERT_EQ(frameSet->GetNumFrames(), 4);
    const BKFrame& base = *frameSet->GetFrame(0);
    const BKVector undisplaced = Node(base, 0, 1);
    const BKVector displaced = DisplacedNode(base, 0, 1);
    // If node 1 did not move, the scaled positions below would agree for every factor and prove
    // nothing.
    ASSERT_NE(undisplaced.x, displaced.x);
    const float value = FringeValue(base, 0, 1);
    ASSERT_GT(value, 0.0f);
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        const BKFrame& frame = *frameSet->GetFrame(i);
        // Frame 0 is the frame that was read and keeps its type; just the phases after it are
        // made. Their state ids count on from the read state, so state 2 with four frames carries
        // the ids 2, 3, 4 and 5.
        EXPECT_EQ(frame.GetFrameType(), i == 0 ? BK_FRAME_TYPE_STATE : BK_FRAME_TYPE_MODE_SHAPE);
        EXPECT_EQ(frame.GetStateID(), 2 + (i == 0 ? 0 : i));
        // The factors are 1, 0, -1 and 0. The test sets neither bounce nor only-positive, so it
        // also holds the generator's defaults to the full turn. At i = 2 the node lies as far on
        // the other side of its undisplaced place, while the fringe value is back at its full
        // positive size.
        const float w = std::cos(2.0f * 3.1415927f * static_cast<float>(i) / 4.0f);
        EXPECT_NEAR(DisplacedNode(frame, 0, 1).x,
                    undisplaced.x + w * (displaced.x - undisplaced.x), 1e-4f);
        // The undisplaced nodes and the surface stay shared with the read frame.
        EXPECT_EQ(frame.GetPart(0)->GetDisplayNodes(), base.GetPart(0)->GetDisplayNodes());
        EXPECT_EQ(frame.GetPart(0)->GetPartIFS(), base.GetPart(0)->GetPartIFS());
        // Magnitude scaling never turns positive values negative.
        EXPECT_NEAR(FringeValue(frame, 0, 1), value * std::fabs(w), 1e-3f);
    }

    // A second run rebuilds the phases in place; one frame asks for no phase at all.
    ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    EXPECT_EQ(frameSet->GetFrame(3)->GetFrameType(), BK_FRAME_TYPE_MODE_SHAPE);
    Generator().SetNumModeShapeFrames(1);
    ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    // Going from four frames to one must also remove the three phases left by the run before.
    ASSERT_EQ(frameSet->GetNumFrames(), 1);
    EXPECT_EQ(frameSet->GetFrame(0)->GetFrameType(), BK_FRAME_TYPE_STATE);
}

TEST_F(FrameGeneratorTest, InterstateFramesBlendTheirNeighbours)
{
    // Scalar values grow by 1000 per state, so the blend halfway between states 1 and 3 is
    // the value state 2 would have.
    Use(OpenDatabase(), {1, 3});
    Generator().SetDisplacementResultID(0);
    Generator().SetFringeResultID(BKIntPair(0, -1));
    Generator().SetContourResultID(BKIntPair(0, -1));
    Generator().SetNumInterstateFrames(1);
    ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    // Two read states with one frame between them give 1 + 1 + 1 frames, so the blend sits at
    // index 1.
    ASSERT_EQ(frameSet->GetNumFrames(), 3);
    const BKFrame& a = *frameSet->GetFrame(0);
    const BKFrame& middle = *frameSet->GetFrame(1);
    const BKFrame& b = *frameSet->GetFrame(2);
    EXPECT_EQ(middle.GetFrameType(), BK_FRAME_TYPE_INTERSTATE);
    // A blend carries the id of the state before it, not one of its own; state 2 is never asked
    // for here.
    EXPECT_EQ(middle.GetStateID(), 1);
    for (int part = 0; part < 2; ++part)
    {
        SCOPED_TRACE(part);
        const int dataPart = a.GetPart(part)->GetDataPartID();
        // If the value is v in state 1, it is v + 2000 in state 3 and their mean is v + 1000,
        // which is what the reader would give for state 2. The reader wants the data part id,
        // hence the lookup above.
        EXPECT_FLOAT_EQ(FringeValue(middle, part, 1),
                        kavtest::InMemoryReader::ScalarValue(2, dataPart, -1, 1));
        EXPECT_NEAR(DisplacedNode(middle, part, 1).x,
                    0.5f * (DisplacedNode(a, part, 1).x + DisplacedNode(b, part, 1).x), 1e-4f);
        // Contour lines of the fringe result follow the blended values.
        ASSERT_NE(middle.GetPart(part)->GetContourLines(), nullptr);
        // The pointers are compared, not the numbers: the lines must hang on the blended result
        // itself and not on that of a neighbouring read frame.
        EXPECT_EQ(middle.GetPart(part)->GetContourLines()->GetDataResult(),
                  middle.GetPart(part)->GetScalarResult()->GetDataResult());
    }
    // The read frames keep their own results.
    EXPECT_FLOAT_EQ(FringeValue(a, 0, 1),
                    kavtest::InMemoryReader::ScalarValue(1, a.GetPart(0)->GetDataPartID(), -1, 1));
}

TEST_F(FrameGeneratorTest, ModeShapesOfAPartWithAnEmptySurface)
{
    // Visible sets only: part 5 lies in no visible set and shows nothing, but still moves.
    Use(OpenDatabase(), {2});
    ASSERT_TRUE(Generator().AddVisibleSetID(0));
    // The set mode makes the visible sets decide what is shown; adding the set id alone does not
    // state that.
    Generator().SetSetMode(1);
    Generator().SetDisplacementResultID(0);
    Generator().SetNumModeShapeFrames(4);
    ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    ASSERT_EQ(frameSet->GetNumFrames(), 4);
    // Frame 2 is a made phase, and index 2 is the third part of the model, data part 5. It must
    // get displacements although there is no polygon to draw with them.
    const BKPart& empty = *frameSet->GetFrame(2)->GetPart(2);
    EXPECT_EQ(empty.GetPartIFS()->GetNumPolygons(), 0);
    EXPECT_NE(empty.GetDisplacements(), nullptr);
}

TEST_F(FrameGeneratorTest, ModeShapePhasesFollowANewDisplacementScale)
{
    BKDatabase* database = OpenDatabase();
    Use(database, {2});
    database->SetDisplacementScaleFactor(2.0f, 0, BKIntPair(-1, -1));
    Generator().SetDisplacementResultID(0);
    // With eight frames phase 1 has the factor cos(45 degrees) = 0.707. With four it would be 0,
    // the offset would vanish and a change of scale could not be seen.
    Generator().SetNumModeShapeFrames(8);
    ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    const BKFrame& phase = *frameSet->GetFrame(1);
    const float undisplaced = Node(phase, 0, 1).x;
    const float offset = DisplacedNode(phase, 0, 1).x - undisplaced;
    ASSERT_GT(std::fabs(offset), 1e-3f);
    database->SetDisplacementScaleFactor(6.0f, 0, BKIntPair(-1, -1));
    frameSets->OnDisplacementScaleChanged(0);
    // No run comes between the notice and this check, and the frame is the same object, so the
    // phase must have been moved in place. The scale goes from 2 to 6, hence three times the
    // offset, with the phase factor still applied.
    EXPECT_NEAR(DisplacedNode(phase, 0, 1).x - undisplaced, 3.0f * offset, 1e-3f);
}

class AbortingProgress : public BKProgress
{
public:
    // Asks for the abort at the very first query and counts the queries, so a test can tell where
    // the generator asked.
    bool OnQueryAbort() override { return ++queries > 0; }
    int queries = 0;
};

TEST_F(FrameGeneratorTest, AbortAfterTheFirstStateKeepsOneFrame)
{
    Use(OpenDatabase(), {1, 2, 3});
    Generator().SetNumInterstateFrames(2);
    Generator().SetFringeResultID(BKIntPair(0, -1));
    AbortingProgress progress;
    // An abort is not a failure: the run returns true with what it has. With a single state left
    // there are no neighbours to blend, so the two interstate frames asked for do not appear
    // either.
    ASSERT_TRUE(Generator().GenerateDisplayModel(&progress, -1, false, false));
    EXPECT_EQ(progress.queries, 1) << "asked before the second state only";
    ASSERT_EQ(frameSet->GetNumFrames(), 1);
    EXPECT_EQ(frameSet->GetFrame(0)->GetStateID(), 1);
    // The generator's own list of states is cut to what was read, so it matches the frames; states
    // 2 and 3 are gone from it.
    ASSERT_EQ(Generator().GetStateIDs().GetCount(), 1);
    // The run still completed the settings for the frame it kept.
    EXPECT_NE(frameSet->GetScalarSettings(BKIntPair(0, -1)), nullptr);
    EXPECT_FALSE(frameSet->IsDrawingBlocked());
}

TEST_F(FrameGeneratorTest, StatesAreReadInTheirShareOfTheProgress)
{
    // With interstate frames the state loop has the first half; each of the two states a
    // quarter, of which reading takes the part from 10 to 60 percent.
    BKDatabase* database = OpenDatabase();
    Use(database, {1, 2});
    Generator().SetNumInterstateFrames(3);
    Generator().SetFringeResultID(BKIntPair(0, -1));
    BKProgress progress;
    // Opening the database has already used the reader; the calls logged until now do not belong
    // to the run.
    Reader(database)->ClearCalls();
    ASSERT_TRUE(Generator().GenerateDisplayModel(&progress, -1, false, false));
    int reads = 0;
    for (const kavtest::ReaderCall& call : Reader(database)->GetCalls())
    {
        if (call.stateID != 1 && call.stateID != 2)
            continue;
        SCOPED_TRACE(call.operation);
        const int start = call.stateID == 1 ? 0 : 25;
        // State 1 owns 0 to 25 and state 2 owns 25 to 50. Ten percent of 25 is 2.5, rounded down
        // to 2, and sixty percent is 15, so reads for state 2 must stay within 27 and 40.
        EXPECT_GE(call.rangeFrom, start + 2);
        EXPECT_LE(call.rangeTo, start + 15);
        ++reads;
    }
    // Without this the loop would also pass if no call had been logged for either state.
    EXPECT_GT(reads, 1);
}
} // namespace
