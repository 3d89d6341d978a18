// Display parts drawn into an off-screen context: a frame set and view settings with the
// drawing settings as plain fields, a pass recorder that marks each pass in the GL
// feedback stream, and a part on given points and polygons with normals and edge types.
#pragma once

#include "BKODrawContext.h"
#include "BKOPart.h"
#include "BKOPartDrawSettings.h"
#include "BKOPartDrawSupport.h"
#include "GLFeedback.h"
#include "PartFixture.h"

#include <GL/gl.h>

#include <map>
#include <vector>

namespace partdraw
{
using parttest::Held;
using parttest::Polygon;

// The fixture's legend (index i: colour (i, 0, 0), s = 0.01 i), optionally textured; spread,
// index i is (20 i, 255 - 20 i, 0) so that the ends of a fringe differ in every channel.
class DrawLegend : public parttest::FakeLegend
{
public:
    bool GetTexturedFringes() const override { return textured; }
    BKRGBColor GetColorByIndex(uint16_t index) const override
    {
        if (!spread)
            return parttest::FakeLegend::GetColorByIndex(index);
        return BKRGBColor(static_cast<uint8_t>(20 * index), static_cast<uint8_t>(255 - 20 * index),
                          0);
    }
    bool textured = false;
    bool spread = false;
};

class DrawFrameSet : public parttest::FakeFrameSet
{
public:
    BKPartColorLegend* GetColorLegend(int type, const BKIntPair& ids) const override
    {
        if (type == BK_LEGEND_TYPE_SCALAR_RESULT && ids == scalarIDs)
            return &legend;
        return parttest::FakeFrameSet::GetColorLegend(type, ids);
    }
    int GetFrameSetID() const override { return 5; }
    int GetPartHighlightMode() const override { return highlightMode; }
    bool GetShowUndeformedModel() const override { return showUndeformed; }
    BKRGBColor GetUndeformedColor() const override { return undeformedColor; }
    bool GetShowComplementMesh() const override { return complementMesh; }
    int GetFringeTextureIndex(const BKPartColorLegend&) const override { return 0; }
    bool HasTransparentColors(const BKPartColorLegend&) const override { return transparentLegend; }
    bool GetVectorSettings(const BKIntPair& ids, BKPartVectorSettings& out) const override
    {
        const auto it = vectorSettings.find(ids.first);
        if (it == vectorSettings.end())
            return false;
        out = it->second;
        return true;
    }
    bool GetScalarFilter(const BKIntPair&, BKPartScalarFilter& out) const override
    {
        out = scalarFilter;
        return hasScalarSettings;
    }

    mutable DrawLegend legend;
    int highlightMode = 0;
    bool showUndeformed = false;
    BKRGBColor undeformedColor{0, 0, 255};
    bool complementMesh = false;
    std::map<int, BKPartVectorSettings> vectorSettings;
    BKPartScalarFilter scalarFilter;
    bool hasScalarSettings = true;
    bool transparentLegend = false;
};

class DrawViewSettings : public parttest::FakeViewSettings
{
public:
    int GetMoveAsMode() const override { return moveAs; }
    float GetMeshFactor() const override { return meshFactor; }
    BKRGBColor GetMeshColor() const override { return meshColor; }
    BKRGBColor GetOutlineMeshColor() const override { return outlineColor; }
    BKRGBColor GetTextColor() const override { return textColor; }
    bool GetDrawLinesOneAtATime() const override { return oneAtATime; }
    bool GetByteNormals() const override { return byteNormals; }
    bool GetFastSingleFrame() const override { return fastSingleFrame; }
    int GetVerticesPerVBOSet() const override { return verticesPerSet; }

    int moveAs = 0;
    float meshFactor = 1.0f;
    BKRGBColor meshColor{0, 255, 0};
    BKRGBColor outlineColor{0, 0, 255};
    BKRGBColor textColor{255, 255, 0};
    bool oneAtATime = false;
    bool byteNormals = true;
    bool fastSingleFrame = false;
    int verticesPerSet = 60000;
};

// What each pass saw as it began, and a glPassThrough of its number for the feedback.
struct PassState
{
    int pass;
    bool stipple;
    int frontFace;
};

class PassRecorder : public BKPartDrawObserver
{
public:
    PassRecorder() { BKSetPartDrawObserver(this); }
    ~PassRecorder() override { BKSetPartDrawObserver(nullptr); }
    PassRecorder(const PassRecorder&) = delete;
    PassRecorder& operator=(const PassRecorder&) = delete;

    void PassBegins(const BKPart&, int pass) override
    {
        GLint frontFace = 0;
        glGetIntegerv(GL_FRONT_FACE, &frontFace);
        states.push_back({pass, glIsEnabled(GL_POLYGON_STIPPLE) == GL_TRUE, frontFace});
        glPassThrough(static_cast<float>(pass));
    }
    std::vector<int> Passes() const
    {
        std::vector<int> out;
        for (const PassState& s : states)
            out.push_back(s.pass);
        return out;
    }

    std::vector<PassState> states;
};

// A FEM part of the frame set on the points and polygons, with polygon and node normals
// and node and edge types; attribute record 0 visible, unlit, flat, in style 0.
struct DrawPart
{
    DrawPart(const std::vector<BKVector>& points, const std::vector<Polygon>& polygons)
        : display(parttest::MakeDisplayNodes(points, false)), ifs(parttest::MakeIFS(polygons)),
          part(std::make_unique<BKPart>(BK_PART_TYPE_FEM))
    {
        part->SetIndex(0);
        part->SetFrame(&frameSet);
        part->SetDisplayNodes(display.get());
        part->SetPartIFS(ifs.get());
        EXPECT_TRUE(ifs->ComputeNormals(display.get(), false, nullptr, 0.5f));
        EXPECT_TRUE(part->UpdateNodeAndEdgeTypes());
        part->UpdateBoundingBoxes(true, true, true);
        BKPartDrawAttributes& d = Attributes().GetDrawAttributes();
        d.SetDrawStyle(0);
        d.SetLighting(false);
        d.SetPointSize(1);
        d.SetLineWidth(1);
        d.SetMeshLineWidth(1);
        d.SetPolygonLineWidth(1);
        d.SetPolygonPointSize(1);
        const float red[3] = {1.0f, 0.0f, 0.0f};
        Attributes().GetMaterialAttributes().SetColor(red);
        Attributes().GetMaterialAttributes().SetAlpha(255, true);
    }

    BKFrameSetPartAttributes& Attributes() { return frameSet.Attributes(); }
    BKPartDrawAttributes& Draw() { return Attributes().GetDrawAttributes(); }
    void SetScalar(int mapping, const std::vector<float>& values)
    {
        scalarData.Reset(parttest::MakeScalarData(mapping, values));
        scalar.Reset(parttest::MakeScalarResult(frameSet.scalarIDs, scalarData.get()));
        part->SetScalarResult(scalar.get());
        part->UpdateFringeColors(true);
    }

    DrawFrameSet frameSet;
    Held<BKDisplayNodes> display;
    Held<BKPartIFS> ifs;
    Held<BKDataPartScalarResult> scalarData;
    Held<BKPartScalarResult> scalar;
    std::unique_ptr<BKPart> part;
};

// A 4 x 4 grid of nodes 8 pixels apart around the origin, node i at
// (8 (i % 4) - 12, 8 (i / 4) - 12), and its nine quads split into two triangles each.
inline std::vector<BKVector> GridPoints()
{
    std::vector<BKVector> points;
    for (int i = 0; i < 16; ++i)
        points.push_back(BKVector(8.0f * (i % 4) - 12.0f, 8.0f * (i / 4) - 12.0f, 0.0f));
    return points;
}

inline std::vector<Polygon> GridTriangles()
{
    std::vector<Polygon> polygons;
    for (int y = 0; y < 3; ++y)
    {
        for (int x = 0; x < 3; ++x)
        {
            const int a = 4 * y + x;
            polygons.push_back({{a, a + 1, a + 5}});
            polygons.push_back({{a, a + 5, a + 4}});
        }
    }
    return polygons;
}

inline int Count(const std::vector<kavtest::FBPrimitive>& primitives,
                 kavtest::FBPrimitive::Kind kind, int pass = -2)
{
    int n = 0;
    for (const auto& p : primitives)
        n += p.kind == kind && (pass == -2 || p.pass == pass) ? 1 : 0;
    return n;
}
} // namespace partdraw
