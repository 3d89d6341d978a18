// The solids of the beam cross-sections through GL feedback: the prisms of the profile shapes
// (their corners, enclosed volumes and outward faces), how offsets, the direction and the
// eccentricities move them, the mirrored angle and channel, the ten segments of the
// circular shapes, the colours of each end, and the size that culling and picking take.
#include "BKOBeamCrossSection.h"

#include "FakeColorLegend.h"
#include "GLFeedback.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

namespace
{
using kavtest::FakeColorLegend;
using kavtest::FBPrimitive;
using kavtest::FBVertex;

constexpr float kTolerance = 2e-3f;

// A prism face's corners in section coordinates: (y, z) of (y1, z0), (y0, z0), (y1, z1),
// (y0, z1), or a trapezoid's in the same order.
struct Face
{
    float y[4];
    float z[4];
};

Face Rect(float y0, float y1, float z0, float z1)
{
    return {{y1, y0, y1, y0}, {z0, z0, z1, z1}};
}

// Where a segment's section lies: start and end points and the section's axes.
struct Frame
{
    BKVector start, end, y, z;
};

// The beam of the IORH case: (0, 0, 0) to (10, 0, 0), direction (0, 0, 1).
Frame StraightFrame()
{
    return {{0, 0, 0}, {10, 0, 0}, {0, 1, 0}, {0, 0, 1}};
}

std::unique_ptr<BKBeamCrossSection> Make(int type, std::vector<float> values)
{
    BKFloatArray array;
    for (float v : values)
        array.SetGrow(array.GetCount(), v);
    return std::unique_ptr<BKBeamCrossSection>(BKCreateBeamCrossSection(type, array));
}

// The IORH of the case: Height 10, WidthTop 6, ThicknessTop 1, ThicknessWeb 0.5,
// WidthBottom 8, ThicknessBottom 2, with the offsets.
std::unique_ptr<BKBeamCrossSection> IORH(float offsetY = 0, float offsetZ = 0)
{
    return Make(0, {offsetY, offsetZ, 10, 6, 1, 0.5f, 8, 2});
}

// The boxes of that IORH, bottom flange, top flange, web, moved by (dy, dz).
std::vector<Face> IORHBoxes(float dy, float dz, float zScale = 1)
{
    return {Rect(-4 + dy, 4 + dy, (-5 + dz) * zScale, (-3 + dz) * zScale),
            Rect(-3 + dy, 3 + dy, (4 + dz) * zScale, (5 + dz) * zScale),
            Rect(-0.25f + dy, 0.25f + dy, (-5 + dz) * zScale, (5 + dz) * zScale)};
}

class BeamCrossSectionGL : public kavtest::FeedbackGL
{
protected:
    static std::vector<FBPrimitive> Capture(const BKBeamCrossSection& section, const Frame& at,
                                            const BKVector& direction,
                                            const BKVector& eccentricity1 = {},
                                            const BKVector& eccentricity2 = {}, float factor = 1,
                                            const FakeColorLegend* legend = nullptr,
                                            uint16_t colour1 = 0, uint16_t colour2 = 0)
    {
        return kavtest::CaptureTurned(
            [&]
            {
                section.ExpandSegment(direction, at.start, at.end, eccentricity1, eccentricity2,
                                      factor, false, legend, colour1, colour2);
            },
            false);
    }
};

// The primitives in as many equal runs as there are prisms, one run per prism.
std::vector<std::vector<FBPrimitive>> SplitPrisms(const std::vector<FBPrimitive>& primitives,
                                                  size_t prisms)
{
    std::vector<std::vector<FBPrimitive>> out(prisms);
    EXPECT_EQ(0u, primitives.size() % prisms);
    const size_t each = primitives.size() / prisms;
    for (size_t i = 0; i < primitives.size() && each > 0; ++i)
        out[std::min(i / each, prisms - 1)].push_back(primitives[i]);
    return out;
}

// The volume a closed surface of polygons encloses: positive when they face outward.
float EnclosedVolume(const std::vector<FBPrimitive>& polygons)
{
    float volume = 0;
    for (const FBPrimitive& p : polygons)
    {
        for (size_t k = 1; k + 1 < p.v.size(); ++k)
            volume += p.v[0].p.Dot(p.v[k].p.Cross(p.v[k + 1].p)) / 6.0f;
    }
    return volume;
}

// Every vertex of the prism's polygons is one of its eight corners, and every corner is hit.
void ExpectPrism(const std::vector<FBPrimitive>& polygons, const Face& face, const Frame& at,
                 const char* what)
{
    std::vector<BKVector> corners;
    for (const BKVector& end : {at.start, at.end})
    {
        for (int k = 0; k < 4; ++k)
            corners.push_back(end + at.y * face.y[k] + at.z * face.z[k]);
    }
    std::set<size_t> hit;
    for (const FBPrimitive& p : polygons)
    {
        ASSERT_EQ(FBPrimitive::POLYGON, p.kind);
        for (const FBVertex& v : p.v)
        {
            size_t nearest = 0;
            for (size_t c = 1; c < corners.size(); ++c)
            {
                if (v.p.GetDistance(corners[c]) < v.p.GetDistance(corners[nearest]))
                    nearest = c;
            }
            EXPECT_LT(v.p.GetDistance(corners[nearest]), kTolerance)
                << what << ": " << v.p.x << ", " << v.p.y << ", " << v.p.z;
            hit.insert(nearest);
        }
    }
    EXPECT_EQ(8u, hit.size()) << what;
}

void ExpectPrisms(const std::vector<FBPrimitive>& primitives, const std::vector<Face>& faces,
                  const Frame& at, const char* what)
{
    ASSERT_FALSE(primitives.empty()) << what;
    const auto prisms = SplitPrisms(primitives, faces.size());
    for (size_t i = 0; i < faces.size(); ++i)
        ExpectPrism(prisms[i], faces[i], at, what);
}

TEST_F(BeamCrossSectionGL, IORHIsThreeBoxesOfVolume270)
{
    const auto section = IORH();
    const auto primitives = Capture(*section, StraightFrame(), BKVector(0, 0, 1));
    ExpectPrisms(primitives, IORHBoxes(0, 0), StraightFrame(), "IORH");
    // Bottom flange 8 x 2, top flange 6 x 1, web 0.5 x 10, all 10 long; each faces outward.
    const float volumes[3] = {160, 60, 50};
    const auto prisms = SplitPrisms(primitives, 3);
    float total = 0;
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(volumes[i], EnclosedVolume(prisms[i]), 0.05f) << i;
        total += EnclosedVolume(prisms[i]);
    }
    EXPECT_NEAR(270, total, 0.1f);
}

TEST_F(BeamCrossSectionGL, OffsetsDirectionAndEccentricitiesMoveTheSolid)
{
    // Offsets move every profile's boxes by -OffsetY and -OffsetZ, the unsymmetric I's by
    // +OffsetY; a longer direction stretches z.
    ExpectPrisms(Capture(*IORH(1, 2), StraightFrame(), BKVector(0, 0, 1)), IORHBoxes(-1, -2),
                 StraightFrame(), "offsets");
    ExpectPrisms(Capture(*IORH(), StraightFrame(), BKVector(0, 0, 2)), IORHBoxes(0, 0, 2),
                 StraightFrame(), "direction (0, 0, 2)");
    // Height 10, ThicknessWeb 0.5, WidthTop 6, WidthTopPos 3, ThicknessTop 1, WidthBottom 8,
    // WidthBottomPos 5, ThicknessBottom 2: the bottom flange below the height.
    const auto unsymmetric = [](float oy, float oz) {
        return Make(7, {oy, oz, 10, 0.5f, 6, 3, 1, 8, 5, 2});
    };
    const auto unsymmetricBoxes = [](float dy, float dz)
    {
        return std::vector<Face>{Rect(-3 + dy, 5 + dy, -7 + dz, -5 + dz),
                                 Rect(-3 + dy, 3 + dy, 4 + dz, 5 + dz),
                                 Rect(-0.25f + dy, 0.25f + dy, -5 + dz, 5 + dz)};
    };
    ExpectPrisms(Capture(*unsymmetric(0, 0), StraightFrame(), BKVector(0, 0, 1)),
                 unsymmetricBoxes(0, 0), StraightFrame(), "unsymmetric I");
    ExpectPrisms(Capture(*unsymmetric(1, 2), StraightFrame(), BKVector(0, 0, 1)),
                 unsymmetricBoxes(1, -2), StraightFrame(), "unsymmetric I with offsets");

    // Eccentricities (0, 1, 0) and (0, 0, 1) with factor 2: from (0, 2, 0) to (10, 0, 2),
    // the y axis the normalised direction x axis of that slanted segment.
    Frame slanted{{0, 2, 0}, {10, 0, 2}, {}, {0, 0, 1}};
    BKVector axis = slanted.end - slanted.start;
    axis.Normalize();
    slanted.y = BKVector(0, 0, 1).Cross(axis);
    slanted.y.Normalize();
    ExpectPrisms(Capture(*IORH(), StraightFrame(), BKVector(0, 0, 1), BKVector(0, 1, 0),
                         BKVector(0, 0, 1), 2),
                 IORHBoxes(0, 0), slanted, "eccentricities");
}

TEST_F(BeamCrossSectionGL, ProfilesOfEveryShape)
{
    // Box: Height 10, Width 8, ThicknessTop 1, ThicknessWebs 2, ThicknessBottom 3.
    ExpectPrisms(Capture(*Make(2, {0, 0, 10, 8, 1, 2, 3}), StraightFrame(), BKVector(0, 0, 1)),
                 {Rect(2, 4, -5, 5), Rect(-4, -2, -5, 5), Rect(-2, 2, 4, 5), Rect(-2, 2, -5, -2)},
                 StraightFrame(), "box");
    // Bar: Height 4, WidthTop 2, WidthBottom 6, one trapezoid.
    ExpectPrisms(Capture(*Make(6, {0, 0, 4, 2, 6}), StraightFrame(), BKVector(0, 0, 1)),
                 {{{3, -3, 1, -1}, {-2, -2, 2, 2}}}, StraightFrame(), "bar");
    // L and channel: Height 10, Width 6, ThicknessWeb 1, ThicknessFlange 2, Orientation 0.
    ExpectPrisms(Capture(*Make(4, {0, 0, 10, 6, 1, 2, 0}), StraightFrame(), BKVector(0, 0, 1)),
                 {Rect(-3, -2, -5, 5), Rect(-2, 3, -5, -3)}, StraightFrame(), "L");
    ExpectPrisms(Capture(*Make(5, {0, 0, 10, 6, 1, 2, 0}), StraightFrame(), BKVector(0, 0, 1)),
                 {Rect(-3, -2, -5, 5), Rect(-2, 3, 3, 5), Rect(-2, 3, -5, -3)}, StraightFrame(),
                 "channel");
}

TEST_F(BeamCrossSectionGL, OrientationOneMirrorsAngleAndChannel)
{
    // Orientation 1 mirrors the corners about the section's z axis (y to -y); 2 and -1 draw
    // like 0.
    for (int type : {4, 5})
    {
        auto vertices = [&](float orientation, float mirror)
        {
            std::set<std::vector<long>> out;
            const auto section = Make(type, {0, 0, 10, 6, 1, 2, orientation});
            for (const FBPrimitive& p : Capture(*section, StraightFrame(), BKVector(0, 0, 1)))
            {
                for (const FBVertex& v : p.v)
                    out.insert({std::lround(v.p.x * 100), std::lround(mirror * v.p.y * 100),
                                std::lround(v.p.z * 100)});
            }
            return out;
        };
        const auto plain = vertices(0, 1);
        ASSERT_FALSE(plain.empty());
        EXPECT_EQ(plain, vertices(1, -1)) << type;
        EXPECT_NE(plain, vertices(1, 1)) << type;
        EXPECT_EQ(plain, vertices(2, 1)) << type;
        EXPECT_EQ(plain, vertices(-1, 1)) << type;
    }
}

TEST_F(BeamCrossSectionGL, CircularShapesHaveTenSegmentsAndIgnoreOffsets)
{
    // Along z from (0, 0, -5) to (0, 0, 5); eccentricities (1, 0, 0) at both ends.
    const Frame along{{0, 0, -5}, {0, 0, 5}, {}, {}};
    const BKVector eccentricity(1, 0, 0);
    struct Case
    {
        int type;
        std::vector<float> values;
        // The solid's axis: the pipe follows the eccentric ends, the others the nodes.
        float axisX;
    };
    const Case cases[] = {{3, {7, 7, 4}, 0}, {8, {7, 7, 4, 6}, 0}, {1, {7, 7, 4, 1}, 1}};
    for (const Case& c : cases)
    {
        const auto section = Make(c.type, c.values);
        const auto primitives =
            Capture(*section, along, BKVector(0, 1, 0), eccentricity, eccentricity, 1);
        ASSERT_FALSE(primitives.empty()) << c.type;
        std::set<long> angles;
        for (const FBPrimitive& p : primitives)
        {
            // The side walls run from end to end; the pipe's rings lie flat at them.
            const bool side =
                std::any_of(p.v.begin(), p.v.end(), [](const FBVertex& v) { return v.p.z > 0; }) &&
                std::any_of(p.v.begin(), p.v.end(), [](const FBVertex& v) { return v.p.z < 0; });
            for (const FBVertex& v : p.v)
            {
                const float dx = v.p.x - c.axisX;
                const float r = std::hypot(dx, v.p.y);
                EXPECT_LE(r, section->GetRadius() + kTolerance) << c.type;
                EXPECT_NEAR(0, std::fabs(v.p.z) - 5, kTolerance) << c.type;
                if (side)
                    angles.insert(std::lround(std::atan2(v.p.y, dx) * 1000));
            }
        }
        // Ten directions around the axis (the same ten on the inner wall of the pipe).
        EXPECT_EQ(10u, angles.size()) << c.type;
    }
}

TEST_F(BeamCrossSectionGL, EachEndTakesItsColourIndex)
{
    const FakeColorLegend legend;
    const Frame along{{0, 0, -5}, {0, 0, 5}, {}, {}};
    const std::unique_ptr<BKBeamCrossSection> sections[] = {IORH(), Make(1, {0, 0, 4, 1}),
                                                            Make(3, {0, 0, 4})};
    for (const auto& section : sections)
    {
        const auto primitives =
            Capture(*section, along, BKVector(0, 1, 0), {}, {}, 1, &legend, 4, 9);
        ASSERT_FALSE(primitives.empty()) << section->GetSectionType();
        for (const FBPrimitive& p : primitives)
        {
            for (const FBVertex& v : p.v)
                EXPECT_EQ(FakeColorLegend::Red(v.p.z < 0 ? 4 : 9), v.Byte(0))
                    << section->GetSectionType();
        }
    }
}

TEST_F(BeamCrossSectionGL, SizeReachesTheFarthestCorner)
{
    // Profiles answer no radius; their size is half the diagonal of the outline's bounding
    // rectangle plus how far its centre lies from the line, so no drawn point is farther.
    struct Case
    {
        int type;
        std::vector<float> values;
    };
    const Case cases[] = {{0, {0, 0, 10, 6, 1, 0.5f, 8, 2}},
                          {0, {1, 2, 10, 6, 1, 0.5f, 8, 2}},
                          {2, {0, -1, 10, 8, 1, 2, 3}},
                          {4, {2, 0, 10, 6, 1, 2, 1}},
                          {5, {0, 0, 10, 6, 1, 2, 0}},
                          {6, {0, 3, 4, 2, 6}},
                          {7, {1, 2, 10, 0.5f, 6, 3, 1, 8, 5, 2}}};
    for (const Case& c : cases)
    {
        const auto section = Make(c.type, c.values);
        EXPECT_EQ(-1.0f, section->GetRadius()) << c.type;
        float farthest = 0;
        for (const FBPrimitive& p : Capture(*section, StraightFrame(), BKVector(0, 0, 1)))
        {
            for (const FBVertex& v : p.v)
                farthest = std::max(farthest, std::hypot(v.p.y, v.p.z));
        }
        EXPECT_GT(farthest, 0) << c.type;
        EXPECT_GE(section->GetSize() + kTolerance, farthest) << c.type;
    }
    // A section centred on its line reaches exactly its half diagonal: 8 x 10 here.
    EXPECT_FLOAT_EQ(std::hypot(4.0f, 5.0f), IORH()->GetSize());
    EXPECT_FLOAT_EQ(std::hypot(4.0f, 5.0f) + std::hypot(1.0f, 2.0f), IORH(1, 2)->GetSize());
    // Circular shapes keep their radius.
    EXPECT_FLOAT_EQ(5, Make(8, {0, 0, 4, 10})->GetSize());
}
} // namespace
