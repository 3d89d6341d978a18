// Drawing of a display part: the pipeline of one part's draw, surfaces in part colour and
// with fringes, lines and points, mesh, undeformed mesh and highlight, highlighted items,
// normals and the plain silhouette pass. Vectors, contour lines, shrunken polygons, the
// vertex-buffer path and the scalar filter are in BKOPartDrawResults.cpp.
#include "BKOPart.h"

#include "BKOArray.h"
#include "BKODataResults.h"
#include "BKODisplayNodes.h"
#include "BKODrawContext.h"
#include "BKOFEMElements.h"
#include "BKOGLStateCache.h"
#include "BKOIFSGeometry.h"
#include "BKOImage.h"
#include "BKOMaterial.h"
#include "BKONodes.h"
#include "BKOPartAttributes.h"
#include "BKOPartDrawInternal.h"
#include "BKOPartDrawSettings.h"
#include "BKOPartDrawSupport.h"
#include "BKOPartFaceLoops.h"
#include "BKOPartResults.h"
#include "BKOPartServices.h"
#include "BKOPolygonDrawing.h"
#include "BKOSelection.h"

#include <GL/gl.h>

#include <vector>

namespace bkpartdraw
{
int MoveAsStyle(int style, const BKPartViewSettings& viewSettings, bool navigating)
{
    if (!navigating)
        return style;
    switch (viewSettings.GetMoveAsMode())
    {
    case 1:
        return 7;
    case 2:
        return 2;
    case 3:
        return 1;
    case 4:
        return 3;
    default:
        return style;
    }
}

LiftScope::LiftScope(BKDrawContext& dc, float factor, bool on) : m_bOn(on)
{
    if (!on)
        return;
    BKVector v;
    dc.GetDepthOffsetVector(factor, v);
    glPushMatrix();
    glTranslatef(v.x, v.y, v.z);
}

LiftScope::~LiftScope()
{
    if (m_bOn)
        glPopMatrix();
}

MatrixScope::MatrixScope(const BKPart& part, BKDrawContext& dc) : m_dc(dc)
{
    BKMatrix4 m;
    if (!part.GetDrawMatrix(m))
    {
        dc.SetModelMatrix(nullptr);
        return;
    }
    glPushMatrix();
    glMultMatrixf(m.m);
    m_bPushed = true;
    dc.SetModelMatrix(&m);
    if (!m.IsRightHanded())
    {
        // A mirroring matrix turns the winding of every polygon.
        GLint frontFace = GL_CCW;
        glGetIntegerv(GL_FRONT_FACE, &frontFace);
        m_bOldClockwise = frontFace == GL_CW;
        dc.SetFrontFaceClockwise(!m_bOldClockwise);
        m_bFrontChanged = true;
    }
}

MatrixScope::~MatrixScope()
{
    if (m_bFrontChanged)
        m_dc.SetFrontFaceClockwise(m_bOldClockwise);
    if (m_bPushed)
    {
        glPopMatrix();
        m_dc.SetModelMatrix(nullptr);
    }
}

int CountColorIndices(const BKPart& part, const uint16_t* indices, int layout)
{
    if (!indices)
        return 0;
    if (const BKPartScalarResult* scalar = part.GetScalarResult())
    {
        const int mapping = scalar->GetResultMapping();
        if (indices == scalar->GetColorIndices(mapping))
            return scalar->GetNumColorIndices();
        if (mapping != 1 && indices == scalar->GetColorIndices(1))
            return scalar->GetNumNodeAverageColorIndices();
    }
    if (const BKPartItemColors* colors = part.GetItemColors())
    {
        if (indices == colors->GetPolygonColorIndices())
            return colors->GetNumPolygonColorIndices();
        if (indices == colors->GetElementColorIndices())
            return colors->GetNumElementColorIndices();
    }
    // An array the part made itself: sized by the part for its layout.
    switch (layout)
    {
    case BK_COLOR_INDEX_LAYOUT_POLYGON:
        return part.GetNumPolygons();
    case BK_COLOR_INDEX_LAYOUT_NODE:
        return part.GetNumNodes();
    case BK_COLOR_INDEX_LAYOUT_POLYGON_NODE:
        return part.GetNumPolygonNodes();
    default:
        return 0;
    }
}

bool MakeFringeColoring(const BKPart& part, const BKColorLegendInterface& legend, uint8_t alpha,
                        BKFringeColoring& out, int* fringeType)
{
    int type = BK_FRINGE_TYPE_NONE;
    int layout = BK_COLOR_INDEX_LAYOUT_NONE;
    const uint16_t* indices = part.GetFringeColorIndices(&type, &layout, false);
    if (fringeType)
        *fringeType = type;
    out.legend = &legend;
    out.indices = indices;
    out.layout = indices ? layout : BK_COLOR_INDEX_LAYOUT_NONE;
    out.numIndices = CountColorIndices(part, indices, layout);
    out.textured = legend.GetTexturedFringes();
    out.alpha = alpha;
    return indices != nullptr;
}

bool MakeNodeColoring(const BKPart& part, const BKColorLegendInterface& legend,
                      BKFringeColoring& out)
{
    const BKPartScalarResult* scalar = part.GetScalarResult();
    const uint16_t* indices = scalar ? scalar->GetColorIndices(1) : nullptr;
    out.legend = &legend;
    out.indices = indices;
    out.layout = indices ? BK_COLOR_INDEX_LAYOUT_NODE : BK_COLOR_INDEX_LAYOUT_NONE;
    out.numIndices =
        indices ? (scalar->GetResultMapping() == 1 ? scalar->GetNumColorIndices()
                                                   : scalar->GetNumNodeAverageColorIndices())
                : 0;
    out.textured = legend.GetTexturedFringes();
    out.alpha = 255;
    return indices != nullptr;
}

BKFaceLoopInput SurfaceInput(const BKPart& part, const BKPartViewSettings& viewSettings,
                             bool smooth, uint8_t mask)
{
    BKFaceLoopInput in;
    in.ifs = part.GetPartIFS() ? part.GetPartIFS()->GetIFS() : nullptr;
    in.coordinates = part.GetDrawCoordinates();
    in.nodeNormals = part.GetDrawNormals(true);
    in.polygonNormals = part.GetDrawNormals(false);
    if (const BKUbyteArray* flags = part.GetUsedPolygonFlags())
    {
        in.flags = flags->GetData();
        in.numFlags = flags->GetCount();
        in.flagMask = mask;
    }
    in.byteNormals = viewSettings.GetByteNormals();
    in.smooth = smooth;
    return in;
}

BKEdgeWalk EdgeWalk(const BKPartIFS& ifs, const BKVectorArray& coordinates, const BKPart* flagsOf,
                    uint8_t mask, uint8_t edgeBit, bool oneAtATime)
{
    BKEdgeWalk walk;
    walk.ifs = ifs.GetIFS();
    walk.edgeTypes = ifs.GetEdgeTypes();
    walk.coordinates = coordinates.GetData();
    walk.numCoordinates = coordinates.GetCount();
    if (flagsOf)
    {
        if (const BKUbyteArray* flags = flagsOf->GetUsedPolygonFlags())
        {
            walk.flags = flags->GetData();
            walk.numFlags = flags->GetCount();
            walk.flagMask = mask;
        }
    }
    walk.edgeBit = edgeBit;
    walk.oneAtATime = oneAtATime;
    return walk;
}

void SetColor(const BKRGBColor& color, uint8_t alpha)
{
    glColor4ub(color.r, color.g, color.b, alpha);
}

BKRGBColor ByteColor(const float* rgb)
{
    BKRGBColor color;
    color.SetFromFloats(rgb);
    return color;
}

uint16_t LegendIndex(const BKPartColorLegend& legend, float value)
{
    uint16_t index = 0;
    legend.MapValuesToColorIndices(&value, 1, nullptr, 1, &index);
    return index;
}
} // namespace bkpartdraw

using namespace bkpartdraw;

namespace
{
// The material of a lit surface in part colour: the frame set's compiled material list
// of a FEM part, else the attributes' material.
void ApplyPartMaterial(const BKPart& part, BKDrawContext& dc, const BKFrameSetPartAttributes& a)
{
    if (part.GetPartType() == BK_PART_TYPE_FEM)
    {
        const BKFrameSetDisplayLists* lists = dc.GetCurrentFrameSetDisplayLists();
        const int index = part.GetIndex();
        if (lists && index >= 0 && index < lists->m_MaterialLists.GetNumLists() &&
            lists->m_MaterialLists.GetListName(index) != 0)
        {
            lists->m_MaterialLists.Use(index);
            return;
        }
    }
    a.GetMaterialAttributes().ApplyMaterial();
}

// The LOD part of a level, or null when the level does not name one with data.
const BKPartLOD* LODOf(const BKPart& part, int lodLevel)
{
    if (lodLevel < 1 || lodLevel > part.GetNumLODParts())
        return nullptr;
    const BKPartLOD* lod = part.GetLODPart(lodLevel - 1);
    return lod && lod->GetPartIFS() && lod->GetDisplayNodes() &&
                   BKDisplayNodes::GetNodes(lod->GetDisplayNodes())
               ? lod
               : nullptr;
}

BKFaceLoopInput LODInput(const BKPartLOD& lod, const BKPartViewSettings& viewSettings, bool smooth)
{
    BKFaceLoopInput in;
    in.ifs = lod.GetPartIFS()->GetIFS();
    in.coordinates = lod.GetDisplayNodes()->GetCoordinateArray();
    in.nodeNormals = lod.GetDisplayNodes()->GetNodeNormals();
    in.polygonNormals = lod.GetDisplayNodes()->GetPolygonNormals();
    in.byteNormals = viewSettings.GetByteNormals();
    in.smooth = smooth;
    return in;
}

} // namespace

void BKPart::Draw(BKDrawContext& dc, const BKPartViewSettings& vs, bool navigating,
                  bool drawSurfaces, int lodLevel)
{
    if (!m_pPartIFS)
        return;
    BKFrameSetPartAttributes* attributes = GetPartAttributes();
    if (!attributes)
        return;
    const BKPartDrawAttributes& da = attributes->GetDrawAttributes();
    const BKPartFringeAttributes& fa = attributes->GetFringeAttributes();
    if (!da.GetVisible() || (navigating && vs.GetMoveAsMode() == 1))
        return;

    int style = GetDrawStyle(vs);
    const bool fringes = fa.GetDrawFringeColors() || GetFringeType() == BK_FRINGE_TYPE_ITEM_COLORS;
    bool simplified = false;
    if (navigating && vs.GetMoveAsMode() >= 2 && vs.GetMoveAsMode() <= 4)
    {
        style = MoveAsStyle(style, vs, true);
        simplified = true;
    }
    const BKPartFrameSet* frameSet = m_pFrame ? GetFrameSet() : nullptr;
    const int highlightMode = frameSet ? frameSet->GetPartHighlightMode() : 0;
    const bool highlighted = highlightMode != 0 && (m_bHighlighted || da.GetHighlight());
    const bool vectors = attributes->GetVectorAttributes().GetDrawVectors();

    bool mesh = false, outline = false, undeformed = false, offset = false;
    if (style == 0)
    {
        mesh = da.GetMesh();
        outline = da.GetOutlineMesh();
        undeformed = frameSet && frameSet->GetShowUndeformedModel();
        offset = vs.GetPolygonOffset() &&
                 (mesh || outline || undeformed || fa.GetContourLines() || vectors || highlighted);
    }

    {
        MatrixScope matrix(*this, dc);
        LiftScope priority(dc, vs.GetVisualPriorityFactor(), da.GetVisualPriority());
        if (offset)
            dc.SetPolygonOffsetFill(true);

        if (drawSurfaces)
        {
            const bool culling = da.GetBackfaceCulling();
            if (culling)
            {
                glCullFace(GL_BACK);
                glEnable(GL_CULL_FACE);
            }
            dc.SetPolygonStipple(GetPolygonStipple());
            dc.SetLineStipple(GetLineStipple());
            if (IsDimmed(dc))
                dc.SetPolygonStipple(8);
            if (da.GetShrunkenElements() && (style == 0 || style == 1))
                DrawShrunkenElements(dc, attributes->GetMaterialAttributes().GetAmbient(true),
                                     style == 1, false);
            else
            {
                LiftScope lift(dc, vs.GetMeshFactor(), style == 4 || style == 6);
                if (fringes)
                    DrawFringes(dc, vs, navigating, nullptr);
                else
                    DrawSingleColor(dc, vs, navigating, lodLevel, nullptr);
            }
            dc.SetPolygonStipple(BK_POLYGON_STIPPLE_OFF);
            dc.SetLineStipple(0);
            if (m_pComplementIFS && frameSet && frameSet->GetShowComplementMesh())
                DrawComplementMesh(dc, vs);
            if (culling)
                glDisable(GL_CULL_FACE);
        }

        if (fa.GetDrawNumericValues())
        {
            if (const BKPartColorLegend* legend = GetFringeLegend())
                DrawNumericValues(dc, *legend, da.GetShowReferencedNodesOnly(), vs);
        }
        if (!simplified && GetNumElementResults() > 0)
            DrawElementResults(dc, vs);
        if (mesh)
        {
            BKNotifyPartDrawPass(*this, BK_PDP_MESH_LINES);
            DrawMeshLines(dc, vs, false);
        }
        if (outline)
        {
            BKNotifyPartDrawPass(*this, BK_PDP_OUTLINE_LINES);
            DrawMeshLines(dc, vs, true);
        }
        if (!simplified)
        {
            if (undeformed)
                DrawUndeformedMesh(dc, vs);
            if (vectors)
            {
                const BKPartColorLegend* legend =
                    frameSet && m_pScalarResult
                        ? frameSet->GetColorLegend(BK_LEGEND_TYPE_SCALAR_RESULT,
                                                   m_pScalarResult->GetResultIDs())
                        : nullptr;
                DrawVectors(dc, legend);
            }
            if (da.GetDrawNormals())
                DrawNormals(dc);
            if (highlighted)
                DrawPartHighlight(dc, vs);
            if (da.GetNodeLabelType() != 0)
                DrawNodeLabels(dc, true, da.GetNodeLabelType(), vs);
            if (da.GetElementLabelType() != 0)
                DrawElementLabels(dc, da.GetElementLabelType(), vs);
            DrawHighlightedItems(dc, vs);
            if (fa.GetContourLines())
                DrawContourLines(dc, vs);
        }
        if (offset)
            dc.SetPolygonOffsetFill(false);
    }
}

void BKPart::DrawTransparentPolygons(BKDrawContext& dc, const BKPartViewSettings& vs,
                                     const BKIntArray& polygons)
{
    if (!m_pPartIFS)
        return;
    BKFrameSetPartAttributes* attributes = GetPartAttributes();
    if (!attributes || !attributes->GetDrawAttributes().GetVisible())
        return;
    const BKPartDrawAttributes& da = attributes->GetDrawAttributes();
    const int style = GetDrawStyle(vs);
    const bool fringes = attributes->GetFringeAttributes().GetDrawFringeColors() ||
                         GetFringeType() == BK_FRINGE_TYPE_ITEM_COLORS;
    MatrixScope matrix(*this, dc);
    BKNotifyPartDrawPass(*this, BK_PDP_TRANSPARENT);
    if (da.GetShrunkenElements() && (style == 0 || style == 1))
    {
        DrawShrunkenElements(dc, attributes->GetMaterialAttributes().GetAmbient(true), style == 1,
                             false);
        return;
    }
    LiftScope lift(dc, vs.GetMeshFactor(), style == 4 || style == 6);
    if (fringes)
        DrawFringes(dc, vs, false, &polygons);
    else
        DrawSingleColor(dc, vs, false, 0, &polygons);
}

void BKPart::DrawSingleColor(BKDrawContext& dc, const BKPartViewSettings& vs, bool navigating,
                             int lodLevel, const BKIntArray* polygons)
{
    BKFrameSetPartAttributes* attributes = GetPartAttributes();
    if (!attributes)
        return;
    const BKPartDrawAttributes& da = attributes->GetDrawAttributes();
    const int style = MoveAsStyle(GetDrawStyle(vs), vs, navigating);
    dc.SetColorMaterial(false);
    // Unlit, the current colour is all there is: a transparent part takes its alpha with it.
    const BKPartMaterialAttributes& ma = attributes->GetMaterialAttributes();
    const float* ambient = ma.GetAmbient(true);
    glColor4f(ambient[0], ambient[1], ambient[2],
              da.GetTransparent() ? static_cast<float>(ma.GetAlpha(true)) / 255.0f : 1.0f);
    if (style > 6 || style == 5)
        return;
    BKNotifyPartDrawPass(*this, BK_PDP_SURFACE);
    switch (style)
    {
    case 0:
        dc.SetLighting(da.GetLighting());
        dc.SetSmoothShading(da.GetSmooth());
        if (da.GetLighting())
            ApplyPartMaterial(*this, dc, *attributes);
        if (polygons)
            DrawPolygonList(dc, *polygons, vs);
        else
            DrawPolygons(dc, vs, lodLevel);
        break;
    case 2:
        dc.SetLighting(false);
        dc.SetSmoothShading(false);
        DrawPoints(dc, da.GetShowReferencedNodesOnly(), lodLevel);
        break;
    default:
        dc.SetLighting(false);
        dc.SetSmoothShading(false);
        DrawEdges(dc, vs, style == 3 || style == 6, lodLevel);
        break;
    }
}

void BKPart::DrawPolygons(BKDrawContext& dc, const BKPartViewSettings& vs, int lodLevel)
{
    if (GetNumPolygons() <= 0)
        return;
    if (vs.GetFastSingleFrame() && DrawPolygonsVBO(dc, vs, lodLevel))
        return;
    if (DrawUniformPolygons(dc, vs, lodLevel) || DrawExpandedFaceSet(*this, dc, vs, nullptr))
        return;
    BKFrameSetPartAttributes* attributes = GetPartAttributes();
    if (!attributes)
        return;
    const BKPartDrawAttributes& da = attributes->GetDrawAttributes();
    const bool lit = dc.IsLightingOn();
    const bool textured = SetupTextureMapping(dc);
    // Beams drawn expanded belong to the full face set: no LOD part stands in for them.
    const bool lodAllowed = !textured && vs.GetUsePartLOD() && !ExpansionManager(*this);
    BKFaceLoopInput in;
    const BKPartLOD* lod = lodAllowed ? LODOf(*this, lodLevel) : nullptr;
    if (lod)
        in = LODInput(*lod, vs, da.GetSmooth());
    else if (lodAllowed && lodLevel >= 1 && lodLevel <= GetNumLODParts())
        return; // the LOD part lacks its face set or nodes
    else
        in = SurfaceInput(*this, vs, da.GetSmooth(), BK_POLYGON_MASK_SINGLE_COLOR);
    if (textured)
        in.texturing = &dc;
    dc.SetLineWidth(da.GetPolygonLineWidth());
    dc.SetPointSize(da.GetPolygonPointSize());
    const BKFaceLoopResult faces = BKDrawFaces(in, nullptr, nullptr, false);
    DrawSmallPolygons(*this, dc, vs, in, faces, nullptr, nullptr, nullptr, in.flagMask, lit);
    if (textured)
        dc.SetTexture2D(false);
}

bool BKPart::DrawUniformPolygons(BKDrawContext& dc, const BKPartViewSettings& vs, int lodLevel)
{
    if (!m_pPartIFS)
        return false;
    BKFrameSetPartAttributes* attributes = GetPartAttributes();
    if (!attributes)
        return false;
    const bool lodAsked = vs.GetUsePartLOD() && lodLevel >= 1 && lodLevel <= GetNumLODParts();
    auto uniform = [](const BKPartIFS* ifs)
    { return ifs && (ifs->GetFixedPolygonSize() == 3 || ifs->GetFixedPolygonSize() == 4); };
    const BKPartLOD* lod = lodAsked ? LODOf(*this, lodLevel) : nullptr;
    if (!uniform(m_pPartIFS) && !(lod && uniform(lod->GetPartIFS())))
        return false;
    const bool smooth = attributes->GetDrawAttributes().GetSmooth();
    // A texture keeps the full face set: the projection belongs to it.
    const bool textured = SetupTextureMapping(dc);
    BKFaceLoopInput in;
    if (!textured && lodAsked)
    {
        if (!lod)
            return true; // the LOD part lacks data: nothing to draw
        in = LODInput(*lod, vs, smooth);
    }
    else
    {
        in = SurfaceInput(*this, vs, smooth, BK_POLYGON_MASK_SINGLE_COLOR);
        if (textured)
            in.texturing = &dc;
    }
    const bool drawn = BKDrawUniformFaces(in, nullptr);
    if (textured)
        dc.SetTexture2D(false);
    return drawn;
}

void BKPart::DrawPolygonList(BKDrawContext& dc, const BKIntArray& polygons,
                             const BKPartViewSettings& vs)
{
    BKFrameSetPartAttributes* attributes = GetPartAttributes();
    if (!attributes || !m_pPartIFS)
        return;
    const BKPartDrawAttributes& da = attributes->GetDrawAttributes();
    const bool lit = dc.IsLightingOn();
    dc.SetLineWidth(da.GetPolygonLineWidth());
    dc.SetPointSize(da.GetPolygonPointSize());
    BKFaceLoopInput in = SurfaceInput(*this, vs, da.GetSmooth(), BK_POLYGON_MASK_SINGLE_COLOR);
    const BKFaceLoopResult faces = BKDrawFaces(in, nullptr, &polygons, false);
    DrawSmallPolygons(*this, dc, vs, in, faces, nullptr, nullptr, &polygons, in.flagMask, lit);
    dc.SetTexture2D(false);
}

void BKPart::DrawPolygonsPlain(BKDrawContext& dc)
{
    if (GetNumPolygons() <= 0)
        return;
    BKFrameSetPartAttributes* attributes = GetPartAttributes();
    if (!attributes || !attributes->GetDrawAttributes().GetVisible())
        return;
    const uint8_t mask = attributes->GetFringeAttributes().GetDrawFringeColors()
                             ? BK_POLYGON_MASK_FRINGES
                             : BK_POLYGON_MASK_SINGLE_COLOR;
    MatrixScope matrix(*this, dc);
    BKNotifyPartDrawPass(*this, BK_PDP_PLAIN);
    dc.SetLighting(false);
    BKFaceLoopInput in;
    in.ifs = m_pPartIFS->GetIFS();
    in.coordinates = GetDrawCoordinates();
    if (const BKUbyteArray* flags = GetUsedPolygonFlags())
    {
        in.flags = flags->GetData();
        in.numFlags = flags->GetCount();
        in.flagMask = mask;
    }
    // Triangles and quads in runs rather than one GL_POLYGON each: the same pixels, and a
    // silhouette pass of a big model takes a fraction of the time.
    BKDrawFaces(in, nullptr, nullptr, false);
}

bool BKPart::SetupTextureMapping(BKDrawContext& dc)
{
    BKFrameSetPartAttributes* attributes = GetPartAttributes();
    if (!attributes)
        return false;
    const BKPartTextureAttributes& ta = attributes->GetTextureAttributes();
    const BKPartFrameSet* frameSet = m_pFrame ? GetFrameSet() : nullptr;
    BKTextureRequest request;
    request.mapping = ta.GetEnableTextureMapping();
    request.hasImage = ta.GetTextureImage() != nullptr;
    request.textureIndex =
        frameSet && request.hasImage ? frameSet->GetImageTextureIndex(ta.GetTextureImage()) : -1;
    request.environment = ta.GetEnvironmentMapping();
    request.decal = ta.GetTextureDecal();
    request.wrapMode = static_cast<unsigned int>(ta.GetTextureWrapMode());
    request.nearest = ta.GetFilterNearest();
    if (!dc.ApplyTexture(request))
        return false;

    BKVector scale = ta.GetTextureModelScale();
    BKBoundingBox box;
    const bool haveBox = GetUntransformedBoundingBox(box, 0, true) && box.IsValid();
    if (ta.GetAutoModelScale())
    {
        const BKVector side = haveBox ? box.GetExtent() : BKVector(0.0f, 0.0f, 0.0f);
        if (ta.GetKeepTextureAspect())
        {
            const float largest = side.GetMaxComponent();
            const float s = largest > 0.0f ? 1.0f / largest : 1.0f;
            scale = BKVector(s, s, s);
        }
        else
            scale =
                BKVector(side.x > 0.0f ? 1.0f / side.x : 1.0f, side.y > 0.0f ? 1.0f / side.y : 1.0f,
                         side.z > 0.0f ? 1.0f / side.z : 1.0f);
    }
    if (ta.GetTextureWrapMode() == BK_TEXTURE_WRAP_REPEAT)
        scale = scale * ta.GetTileFactor();
    dc.SetTextureProjectionScale(scale);
    dc.SetTextureProjectionMode(ta.GetTexturePlane());
    if (ta.GetAutoCoordBox())
    {
        if (haveBox)
            dc.SetTextureProjectionBox(box);
    }
    else
        dc.SetTextureProjectionBox(ta.GetTextureCoordBox());

    float u = ta.GetTextureImageScaleI();
    float v = ta.GetTextureImageScaleJ();
    if (ta.GetAutoImageScale())
    {
        u = v = 1.0f;
        const BKRGBImage* image = ta.GetTextureImage();
        const int w = image->GetWidth();
        const int h = image->GetHeight();
        if ((w != 0 || h != 0) && w != h)
        {
            if (h < w)
                u *= static_cast<float>(h) / static_cast<float>(w);
            else
                v *= static_cast<float>(w) / static_cast<float>(h);
        }
    }
    dc.SetTextureUVScale(u, v);
    return true;
}

void BKPart::DrawMeshLines(BKDrawContext& dc, const BKPartViewSettings& vs, bool outline,
                           bool undisplaced, bool withLinePolygons, const int* lineWidth,
                           const BKRGBColor* color)
{
    if (GetNumPolygons() <= 0 || !m_pPartIFS->GetEdgeTypes())
        return;
    BKFrameSetPartAttributes* attributes = GetPartAttributes();
    if (!attributes)
        return;
    const BKPartDrawAttributes& da = attributes->GetDrawAttributes();
    const BKVectorArray* coordinates =
        undisplaced ? (m_pDisplayNodes ? m_pDisplayNodes->GetCoordinateArray() : nullptr)
                    : GetDrawCoordinates();
    if (!coordinates)
        return;
    BKRGBColor lineColor;
    if (color)
        lineColor = *color;
    else if (!outline)
        lineColor = vs.GetMeshColor();
    else if (da.GetOutlineMeshPartColor())
        lineColor = ByteColor(attributes->GetMaterialAttributes().GetDiffuse(true));
    else
        lineColor = vs.GetOutlineMeshColor();

    BeginLineDrawing(dc);
    dc.SetDepthFunc(GL_LEQUAL);
    dc.SetLineWidth(lineWidth ? *lineWidth : da.GetMeshLineWidth());
    dc.SetLineStipple(GetLineStipple());
    {
        LiftScope lift(dc, vs.GetMeshFactor());
        if (da.GetShrunkenElements())
        {
            const BKRGBColor mesh = vs.GetMeshColor();
            const float rgb[3] = {mesh.r / 255.0f, mesh.g / 255.0f, mesh.b / 255.0f};
            DrawShrunkenElements(dc, rgb, true, true);
        }
        else
        {
            SetColor(lineColor, 255);
            const uint8_t mask = attributes->GetFringeAttributes().GetDrawFringeColors() ? 11 : 9;
            BKEdgeWalk walk = EdgeWalk(*m_pPartIFS, *coordinates, this, mask, outline ? 2 : 1,
                                       vs.GetDrawLinesOneAtATime());
            walk.minSize = withLinePolygons ? 2 : 3;
            walk.segmentsAlways = true;
            walk.Walk();
        }
    }
    dc.SetDepthFunc(GL_LESS);
    dc.SetLineStipple(0);
    EndLineDrawing(dc);
}

void BKPart::DrawUndeformedMesh(BKDrawContext& dc, const BKPartViewSettings& vs)
{
    if (!m_pDisplacements || !m_pDisplacements->GetDisplayNodes() || !m_pFrame)
        return;
    const BKPartFrameSet* frameSet = GetFrameSet();
    if (!frameSet)
        return;
    BKNotifyPartDrawPass(*this, BK_PDP_UNDEFORMED_MESH);
    const BKRGBColor color = frameSet->GetUndeformedColor();
    DrawMeshLines(dc, vs, false, true, true, nullptr, &color);
}

void BKPart::DrawPartHighlight(BKDrawContext& dc, const BKPartViewSettings& vs)
{
    const BKPartFrameSet* frameSet = m_pFrame ? GetFrameSet() : nullptr;
    BKFrameSetPartAttributes* attributes = GetPartAttributes();
    if (!frameSet || !attributes)
        return;
    const int mode = frameSet->GetPartHighlightMode();
    BKNotifyPartDrawPass(*this, BK_PDP_PART_HIGHLIGHT);
    dc.SetLighting(false);
    LiftScope lift(dc, vs.GetMeshFactor());
    if (mode == 1)
    {
        BKBoundingBox box;
        if (!GetUntransformedBoundingBox(box, 0, true) || !box.IsValid())
            return;
        dc.SetLineWidth(1);
        const BKRGBColor color = vs.GetTextColor();
        box.Draw(dc, false, false, &color);
    }
    else if (mode == 2 || mode == 3)
    {
        const int width = 3;
        const BKRGBColor color =
            mode == 2 ? vs.GetTextColor()
                      : ByteColor(attributes->GetMaterialAttributes().GetDiffuse(true));
        DrawMeshLines(dc, vs, true, false, true, &width, &color);
    }
}

void BKPart::DrawHighlightedItems(BKDrawContext& dc, const BKPartViewSettings& vs)
{
    BKPartHighlight* h = m_pHighlight;
    if (!h || !h->HasItems() || !m_pFrame)
        return;
    const BKPartFrameSet* frameSet = GetFrameSet();
    if (!frameSet)
        return;
    BKPartHighlightSettings settings;
    frameSet->GetHighlightSettings(settings);
    BKNotifyPartDrawPass(*this, BK_PDP_HIGHLIGHTED_ITEMS);
    if (settings.drawGeometry)
    {
        const bool fast = vs.GetFastSingleFrame();
        dc.SetColorMaterial(true);
        dc.SetLighting(true);
        SetColor(settings.color, 255);
        dc.SetLineWidth(settings.lineWidth);
        if (fast)
            dc.SetDepthFunc(GL_LEQUAL);
        DrawHighlightPolygons(h->m_aiPolygons, vs);
        DrawHighlightElements(dc, h->m_aiElements);
        if (settings.labelMode != 1 && settings.labelMode != 4)
            DrawHighlightNodes(dc, h->m_aiNodes, false);
        DrawHighlightEdges(dc, h->m_aiEdges, h->m_aiEdgePolygons);
        if (fast)
            dc.SetDepthFunc(GL_LESS);
    }
    if (settings.labelMode == 0)
        return;
    for (const int type :
         {BK_PICK_ITEM_POLYGON, BK_PICK_ITEM_ELEMENT, BK_PICK_ITEM_NODE, BK_PICK_ITEM_ELEMENT_NODE})
        DrawHighlightLabels(dc, type, settings.labelMode, settings.propertyIndex, settings.prefix,
                            *h->GetItems(type), h->GetSubItems(type), vs);
    DrawHighlightCoordinateLabels(dc, settings.prefix, h->GetCoordinates(), vs);
}

void BKPart::DrawFringes(BKDrawContext& dc, const BKPartViewSettings& vs, bool navigating,
                         const BKIntArray* polygons)
{
    BKFrameSetPartAttributes* attributes = GetPartAttributes();
    if (!attributes)
        return;
    const BKPartDrawAttributes& da = attributes->GetDrawAttributes();
    const BKPartMaterialAttributes& ma = attributes->GetMaterialAttributes();
    const BKPartFrameSet* frameSet = m_pFrame ? GetFrameSet() : nullptr;
    // A part glowing in full red emission is drawn unlit.
    const bool lit = da.GetLighting() && !BKIsEqualRelative(ma.GetEmissive(true)[0], 1.0f);
    const bool smooth = da.GetSmooth();
    const int mapping = GetFringeMapping();
    const uint8_t alpha = static_cast<uint8_t>(ma.GetAlpha(true));

    dc.SetColorMaterialMode(GL_AMBIENT_AND_DIFFUSE);
    dc.SetColorMaterial(true);
    BKMaterial material;
    BKGetDefaultPartMaterial(-1, material);
    BKApplyMaterial(material);

    const int style = MoveAsStyle(GetDrawStyle(vs), vs, navigating);
    bool legendShader = false;
    if (style <= 6 && style != 5)
    {
        BKNotifyPartDrawPass(*this, BK_PDP_FRINGES);
        int type = BK_FRINGE_TYPE_NONE;
        const uint16_t* indices = GetFringeColorIndices(&type, nullptr, false);
        const bool apply = style == 0 ? indices != nullptr
                                      : type != BK_FRINGE_TYPE_ITEM_COLORS &&
                                            BKPartScalarResult::GetColorIndices(m_pScalarResult, 1);
        const BKPartColorLegend* legend = apply ? GetFringeLegend() : nullptr;
        const bool outline = style == 3 || style == 6;
        if (legend)
        {
            const bool textured = legend->GetTexturedFringes();
            dc.SetSmoothShading(smooth || (!textured && mapping != 2));
            if (textured)
            {
                if (frameSet && frameSet->HasTransparentColors(*legend))
                {
                    if (lit)
                        legendShader = BeginTransparentLegendShader(dc, *attributes);
                    glColor3fv(ma.GetAmbient(true));
                    dc.SetTextureModulate(false);
                }
                else
                {
                    glColor4ub(255, 255, 255, da.GetTransparent() ? alpha : 255);
                    if (lit)
                        dc.SetTextureModulate(true);
                }
                dc.SetFringeTexture(true, frameSet ? frameSet->GetFringeTextureIndex(*legend) : -1);
            }
            switch (style)
            {
            case 0:
                dc.SetLighting(lit);
                if (polygons)
                    DrawFringePolygonList(dc, *legend, smooth, *polygons, vs);
                else
                    DrawFringePolygons(dc, *legend, smooth, vs);
                break;
            case 2:
                dc.SetLighting(false);
                DrawFringePoints(dc, *legend, da.GetShowReferencedNodesOnly());
                break;
            default:
                dc.SetLighting(false);
                DrawFringeEdges(dc, vs, *legend, outline);
                break;
            }
            if (textured)
                dc.SetTexture2D(false);
        }
        else
        {
            SetColor(attributes->GetFringeAttributes().GetAllUndefinedColor(),
                     da.GetTransparent() ? alpha : 255);
            switch (style)
            {
            case 0:
                dc.SetLighting(lit);
                dc.SetSmoothShading(smooth);
                if (polygons)
                    DrawPolygonList(dc, *polygons, vs);
                else
                    DrawPolygons(dc, vs, 0);
                break;
            case 2:
                dc.SetLighting(false);
                dc.SetSmoothShading(false);
                DrawPoints(dc, da.GetShowReferencedNodesOnly(), 0);
                break;
            default:
                dc.SetLighting(false);
                dc.SetSmoothShading(false);
                DrawEdges(dc, vs, outline, 0);
                break;
            }
        }
    }
    dc.SetColorMaterial(false);
    if (legendShader)
        EndTransparentLegendShader(dc);
}

namespace
{
// The fringe face loop of all polygons or of a list, then its points and lines.
void DrawFringeFaces(BKPart& part, BKDrawContext& dc, const BKPartColorLegend& legend, bool smooth,
                     const BKIntArray* list, const BKPartViewSettings& vs)
{
    BKFrameSetPartAttributes* attributes = part.GetPartAttributes();
    if (!attributes)
        return;
    const BKPartDrawAttributes& da = attributes->GetDrawAttributes();
    dc.SetLineWidth(da.GetPolygonLineWidth());
    dc.SetPointSize(da.GetPolygonPointSize());
    BKFringeColoring coloring;
    MakeFringeColoring(part, legend,
                       static_cast<uint8_t>(attributes->GetMaterialAttributes().GetAlpha(true)),
                       coloring, nullptr);
    BKFaceLoopInput in = SurfaceInput(part, vs, smooth, BK_POLYGON_MASK_FRINGES);
    // A listed face is a polygon of its own: the list comes in depth order.
    const BKFaceLoopResult faces = BKDrawFaces(in, &coloring, list, list != nullptr);
    DrawSmallPolygons(part, dc, vs, in, faces, &coloring, &legend, list,
                      BK_POLYGON_MASK_SINGLE_COLOR, true);
}
} // namespace

void BKPart::DrawFringePolygons(BKDrawContext& dc, const BKPartColorLegend& legend, bool smooth,
                                const BKPartViewSettings& vs)
{
    if (GetNumPolygons() <= 0)
        return;
    if ((vs.GetFastSingleFrame() && DrawFringePolygonsVBO(dc, legend, vs)) ||
        DrawExpandedFaceSet(*this, dc, vs, &legend))
        return;
    DrawFringeFaces(*this, dc, legend, smooth, nullptr, vs);
}

void BKPart::DrawFringePolygonList(BKDrawContext& dc, const BKPartColorLegend& legend, bool smooth,
                                   const BKIntArray& polygons, const BKPartViewSettings& vs)
{
    if (polygons.GetCount() == 0 || !m_pPartIFS)
        return;
    DrawFringeFaces(*this, dc, legend, smooth, &polygons, vs);
}

void BKPart::BeginLineDrawing(BKDrawContext& dc)
{
    if (!IsDimmed(dc))
    {
        dc.SetLighting(false);
        return;
    }
    BKFrameSetPartAttributes* attributes = GetPartAttributes();
    dc.SetLighting(true);
    dc.SetBlending(true);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    BKVector view;
    if (dc.GetViewDirection(view))
        glNormal3f(-view.x, -view.y, -view.z);
    float c[3] = {0.5f, 0.5f, 0.5f};
    if (attributes && attributes->GetFringeAttributes().GetDrawFringeColors())
    {
        const BKRGBColor& u = attributes->GetFringeAttributes().GetAllUndefinedColor();
        c[0] = u.r / 255.0f;
        c[1] = u.g / 255.0f;
        c[2] = u.b / 255.0f;
    }
    else if (attributes)
    {
        const float* d = attributes->GetMaterialAttributes().GetDiffuse(true);
        c[0] = d[0];
        c[1] = d[1];
        c[2] = d[2];
    }
    dc.SetColorMaterial(false);
    BKMaterial material(BKColorRGBAFloat(c[0], c[1], c[2], 0.4f),
                        BKColorRGBAFloat(c[0], c[1], c[2], 0.4f),
                        BKColorRGBAFloat(0.4f, 0.4f, 0.4f, 0.4f), 10);
    material.m_afFrontEmission[3] = material.m_afBackEmission[3] = 0.4f;
    BKApplyMaterial(material);
}

void BKPart::EndLineDrawing(BKDrawContext& dc)
{
    if (IsDimmed(dc))
        dc.SetBlending(false);
}

bool BKPart::IsDimmed(const BKDrawContext& dc) const
{
    if (!dc.IsHighlightActive() || !m_pFrame)
        return false;
    const BKPartFrameSet* frameSet = GetFrameSet();
    const BKFrameSetPartAttributes* attributes = GetPartAttributes();
    if (!frameSet || !attributes)
        return false;
    const int mode = frameSet->GetPartHighlightMode();
    const bool self =
        mode != 0 && (m_bHighlighted || attributes->GetDrawAttributes().GetHighlight());
    return (mode == 2 || mode == 3) && !self;
}

void BKPart::DrawEdges(BKDrawContext& dc, const BKPartViewSettings& vs, bool outline, int lodLevel)
{
    BKFrameSetPartAttributes* attributes = GetPartAttributes();
    if (!attributes)
        return;
    const BKPartIFS* ifs = m_pPartIFS;
    const BKVectorArray* coordinates = GetDrawCoordinates();
    const BKPart* flagsOf = this;
    if (const BKPartLOD* lod = LODOf(*this, lodLevel))
    {
        ifs = lod->GetPartIFS();
        coordinates = lod->GetDisplayNodes()->GetCoordinateArray();
        flagsOf = nullptr; // LOD polygons are never hidden
    }
    if (!ifs || !coordinates || ifs->GetNumPolygons() <= 0 || !ifs->GetEdgeTypes())
        return;
    BeginLineDrawing(dc);
    dc.SetLineWidth(attributes->GetDrawAttributes().GetLineWidth());
    dc.SetLineSmooth(vs.GetSmoothLines());
    EdgeWalk(*ifs, *coordinates, flagsOf, BK_POLYGON_MASK_SINGLE_COLOR, outline ? 2 : 1,
             vs.GetDrawLinesOneAtATime())
        .Walk();
    EndLineDrawing(dc);
}

void BKPart::DrawFringeEdges(BKDrawContext& dc, const BKPartViewSettings& vs,
                             const BKPartColorLegend& legend, bool outline)
{
    BKFrameSetPartAttributes* attributes = GetPartAttributes();
    const BKVectorArray* coordinates = GetDrawCoordinates();
    if (!attributes || !m_pPartIFS || !coordinates || GetNumPolygons() <= 0 ||
        !m_pPartIFS->GetEdgeTypes())
        return;
    BKFringeColoring coloring;
    MakeNodeColoring(*this, legend, coloring);
    BeginLineDrawing(dc);
    dc.SetLineWidth(attributes->GetDrawAttributes().GetLineWidth());
    dc.SetLineSmooth(vs.GetSmoothLines());
    EdgeWalk(*m_pPartIFS, *coordinates, this, BK_POLYGON_MASK_FRINGES, outline ? 2 : 1,
             vs.GetDrawLinesOneAtATime())
        .Walk([&](int position, int node) { coloring.EmitVertex(position, node); });
    EndLineDrawing(dc);
}

void BKPart::DrawPoints(BKDrawContext& dc, bool referencedOnly, int lodLevel)
{
    BKFrameSetPartAttributes* attributes = GetPartAttributes();
    if (!attributes)
        return;
    const BKPartIFS* ifs = m_pPartIFS;
    const BKVectorArray* coordinates = GetDrawCoordinates();
    int numTypes = GetNumNodes();
    if (const BKPartLOD* lod = LODOf(*this, lodLevel))
    {
        ifs = lod->GetPartIFS();
        coordinates = lod->GetDisplayNodes()->GetCoordinateArray();
        numTypes = lod->GetDisplayNodes()->GetNumNodes();
    }
    if (!ifs || !coordinates || coordinates->GetCount() <= 0)
        return;
    dc.SetPointSize(attributes->GetDrawAttributes().GetPointSize());
    BeginLineDrawing(dc);
    const uint8_t* types = referencedOnly ? ifs->GetNodeTypes() : nullptr;
    const int n = coordinates->GetCount();
    glBegin(GL_POINTS);
    for (int i = 0; i < n; ++i)
    {
        if (types && (i >= numTypes || !(types[i] & 1)))
            continue;
        BKGLVertex((*coordinates)[i]);
    }
    glEnd();
    EndLineDrawing(dc);
}

void BKPart::DrawFringePoints(BKDrawContext& dc, const BKPartColorLegend& legend,
                              bool referencedOnly)
{
    BKFrameSetPartAttributes* attributes = GetPartAttributes();
    const BKVectorArray* coordinates = GetDrawCoordinates();
    if (!attributes || !coordinates || coordinates->GetCount() <= 0)
        return;
    dc.SetPointSize(attributes->GetDrawAttributes().GetPointSize());
    BeginLineDrawing(dc);
    // The scalar filter hides the points of filtered values too.
    BKPartScalarFilter filter;
    const BKFloatArray* values = nullptr;
    if ((m_polygonFlagsUsed & BK_POLYGON_FLAG_FRINGE_FILTERED) || !referencedOnly)
    {
        const BKDataPartScalarResult* data = BKPartScalarResult::GetDataResult(m_pScalarResult);
        if (m_pFrame && m_pScalarResult && data && GetFrameSet() &&
            GetFrameSet()->GetScalarFilter(m_pScalarResult->GetResultIDs(), filter) &&
            filter.filter)
            values = data->GetValueArrayConst(1);
    }
    const uint8_t* types = referencedOnly && m_pPartIFS ? m_pPartIFS->GetNodeTypes() : nullptr;
    BKFringeColoring coloring;
    MakeNodeColoring(*this, legend, coloring);
    const int n = coordinates->GetCount();
    const int numTypes = GetNumNodes();
    glBegin(GL_POINTS);
    for (int i = 0; i < n; ++i)
    {
        if (values)
        {
            const bool inside = i < values->GetCount() && filter.range.ContainsApprox((*values)[i]);
            if (inside == filter.inverted)
                continue;
        }
        if (types && (i >= numTypes || !(types[i] & 1)))
            continue;
        coloring.EmitVertex(i, i);
        BKGLVertex((*coordinates)[i]);
    }
    glEnd();
    EndLineDrawing(dc);
}

void BKPart::DrawComplementMesh(BKDrawContext& dc, const BKPartViewSettings& vs)
{
    BKFrameSetPartAttributes* attributes = GetPartAttributes();
    const BKVectorArray* coordinates = GetDrawCoordinates();
    if (!attributes || !m_pComplementIFS || !coordinates ||
        m_pComplementIFS->GetNumPolygons() <= 0 || !m_pComplementIFS->GetEdgeTypes())
        return;
    BKNotifyPartDrawPass(*this, BK_PDP_COMPLEMENT_MESH);
    dc.SetLighting(false);
    dc.SetLineWidth(attributes->GetDrawAttributes().GetLineWidth());
    dc.SetLineSmooth(vs.GetSmoothLines());
    dc.SetLineStipple(2);
    SetColor(attributes->GetFringeAttributes().GetAllUndefinedColor(), 255);
    EdgeWalk(*m_pComplementIFS, *coordinates, nullptr, 0, 1, vs.GetDrawLinesOneAtATime()).Walk();
    dc.SetLineStipple(0);
}

void BKPart::DrawNormals(BKDrawContext& dc)
{
    BKFrameSetPartAttributes* attributes = GetPartAttributes();
    const BKVectorArray* coordinates = GetDrawCoordinates();
    const BKNormals* polygonNormals = GetDrawNormals(false);
    if (!attributes || GetNumPolygons() <= 0 || !coordinates || !polygonNormals)
        return;
    const BKPartDrawAttributes& da = attributes->GetDrawAttributes();
    BKNotifyPartDrawPass(*this, BK_PDP_NORMALS);
    const float f = 0.03f * dc.GetSceneExtent();
    dc.SetPointSize(2 * da.GetPointSize());
    dc.SetLighting(false);
    glColor3f(1.0f, 1.0f, 1.0f);
    const BKIFS& ifs = *m_pPartIFS->GetIFS();
    const BKNormals* nodeNormals = GetDrawNormals(true);
    const BKUbyteArray* flags = GetUsedPolygonFlags();
    BKFaceLoopInput in;
    in.ifs = &ifs;
    in.coordinates = coordinates;
    std::vector<BKVector> tips;
    const int numPolygons = ifs.GetNumPolygons();
    glBegin(GL_LINES);
    auto needle = [&](const BKVector& from, const BKVector& n)
    {
        const BKVector tip = from + n * f;
        BKGLVertex(from);
        BKGLVertex(tip);
        tips.push_back(tip);
    };
    for (int p = 0; p < numPolygons; ++p)
    {
        if (flags && p < flags->GetCount() && ((*flags)[p] & BK_POLYGON_MASK_SINGLE_COLOR))
            continue;
        if (!in.Valid(p) || p >= polygonNormals->GetNumNormals())
            continue;
        const int* nodes = ifs.GetPolygonNodes(p);
        const int n = ifs.GetPolygonSize(p);
        if (!da.GetSmooth())
        {
            BKVector c(0.0f, 0.0f, 0.0f);
            for (int k = 0; k < n; ++k)
                c += (*coordinates)[nodes[k]];
            if (n > 0)
                needle(c * (1.0f / static_cast<float>(n)), polygonNormals->Get(p));
            continue;
        }
        for (int k = 0; k < n; ++k)
        {
            const int node = nodes[k];
            const bool own = nodeNormals && node < nodeNormals->GetNumNormals() &&
                             !nodeNormals->IsUndefined(node);
            needle((*coordinates)[node], own ? nodeNormals->Get(node) : polygonNormals->Get(p));
        }
    }
    glEnd();
    glBegin(GL_POINTS);
    for (const BKVector& tip : tips)
        BKGLVertex(tip);
    glEnd();
}
