// Drawing of what a display part shows of its results: vectors, contour lines and
// shrunken polygons; the vertex-buffer path of its surface (streamed into a context drawn
// once); and the scalar filter that hides polygons through the polygon flags.
#include "BKOPart.h"

#include "BKOArray.h"
#include "BKODataResults.h"
#include "BKODisplayNodes.h"
#include "BKODrawContext.h"
#include "BKOElementType.h"
#include "BKOFEMElements.h"
#include "BKOFEMPart.h"
#include "BKOIFSGeometry.h"
#include "BKONodes.h"
#include "BKOOGLExtensions.h"
#include "BKOParallel.h"
#include "BKOPartAttributes.h"
#include "BKOPartDrawInternal.h"
#include "BKOPartDrawSettings.h"
#include "BKOPartResults.h"
#include "BKOPartServices.h"
#include "BKOPolygonDrawing.h"
#include "BKORenderContextWin.h"
#include "BKOVectorDrawer.h"

#include <GL/gl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <new>
#include <semaphore>
#include <system_error>
#include <thread>
#include <vector>

using namespace bkpartdraw;

namespace
{
// The vector drawer of vector result w of a part type in the draw context, made on first
// use: every part type and result below 69 shares the one with id 199.
BKVectorDrawer* GetVectorDrawer(BKDrawContext& dc, int partType, int w)
{
    const int id = std::max(199, 100 + 10 * partType + w);
    if (auto* drawer =
            static_cast<BKVectorDrawer*>(dc.GetContextObject(id, BK_CTX_OBJ_TYPE_VECTOR_DRAWER)))
        return drawer;
    char name[32];
    std::snprintf(name, sizeof(name), "VD_NORM_%d", id);
    auto* drawer = new (std::nothrow) BKVectorDrawer(id, BKString(name));
    if (!drawer)
        return nullptr;
    if (!dc.AddContextObject(drawer))
    {
        delete drawer;
        return nullptr;
    }
    return drawer;
}

// Where vector i of a result of mapping g sits; false when the part cannot place it.
class VectorPositions
{
public:
    VectorPositions(const BKPart& part, int g)
        : m_part(part), m_g(g), m_coordinates(part.GetDrawCoordinates()),
          m_nodes(BKDisplayNodes::GetNodes(part.GetDrawNodes())),
          m_elements(part.GetDataElements()),
          m_ifs(part.GetPartIFS() ? part.GetPartIFS()->GetIFS() : nullptr)
    {
    }

    bool Get(int i, BKVector& out)
    {
        const int numCoords = m_coordinates ? m_coordinates->GetCount() : 0;
        auto node = [&](int n)
        {
            if (n < 0 || n >= numCoords)
                return false;
            out = (*m_coordinates)[n];
            return true;
        };
        switch (m_g)
        {
        case 1:
            return node(i);
        case 2:
            if (!m_elements || !m_nodes || i >= m_elements->GetNumElements())
                return false;
            m_elements->ComputeElementCenter(i, *m_nodes, out);
            return true;
        case 3:
            if (!m_elements || m_elements->GetNumElements() <= 0 ||
                i >= m_elements->GetNumElementNodes(-1))
                return false;
            return node(m_elements->GetElementNodes(0)[i]);
        case 4:
        {
            if (!m_elements || !m_nodes)
                return false;
            // Faces are counted over all elements: walk the elements forward.
            const int numElements = m_elements->GetNumElements();
            while (m_iElement < numElements &&
                   i >= m_iFaceStart + m_elements->GetNumFaces(m_iElement))
                m_iFaceStart += m_elements->GetNumFaces(m_iElement++);
            if (m_iElement >= numElements || i < m_iFaceStart)
                return false;
            m_elements->ComputeFaceCenter(m_iElement, i - m_iFaceStart, *m_nodes, out);
            return true;
        }
        case 5:
        {
            if (!m_elements)
                return false;
            // Surface nodes run element by element, face by face: walk forward to i's.
            const int numElements = m_elements->GetNumElements();
            while (m_iElement < numElements &&
                   i >= m_iSurfaceStart +
                            BKElementTypeGetNumFaceNodes(m_elements->GetElementType(m_iElement)))
            {
                m_iSurfaceStart +=
                    BKElementTypeGetNumFaceNodes(m_elements->GetElementType(m_iElement));
                ++m_iElement;
            }
            if (m_iElement >= numElements || i < m_iSurfaceStart)
                return false;
            const int type = m_elements->GetElementType(m_iElement);
            if (type < 0 || type >= BK_NUM_ELEMENT_TYPES)
                return false;
            const BKElementTypeInfo& info = BKElementTypeTable[type];
            int k = i - m_iSurfaceStart;
            for (int f = 0; f < info.m_iNumFaces; ++f)
            {
                const BKElementFace& face = info.m_pFaces[f];
                if (k < face.m_iNumNodes)
                {
                    const int local = face.m_aiNodes[k];
                    return local < m_elements->GetNumElementNodes(m_iElement) &&
                           node(m_elements->GetElementNodes(m_iElement)[local]);
                }
                k -= face.m_iNumNodes;
            }
            return false;
        }
        case 6:
            if (!m_ifs || i >= m_ifs->GetNumPolygons())
                return false;
            out = m_part.GetPolygonCentroid(i, true);
            return true;
        case 7:
            if (!m_ifs || i >= m_ifs->GetNumPolygonNodes())
                return false;
            return node(m_ifs->GetConnectivityArray()[i]);
        default:
            return false;
        }
    }

private:
    const BKPart& m_part;
    int m_g;
    const BKVectorArray* m_coordinates;
    const BKNodes* m_nodes;
    const BKDataFEMElements* m_elements;
    const BKIFS* m_ifs;
    // The walk of mappings 4 and 5: the element reached, its first face and first surface
    // node.
    int m_iElement = 0;
    int m_iFaceStart = 0;
    int m_iSurfaceStart = 0;
};
} // namespace

void BKPart::DrawVectors(BKDrawContext& dc, const BKPartColorLegend* legend)
{
    const BKVectorArray* coordinates = GetDrawCoordinates();
    BKFrameSetPartAttributes* attributes = GetPartAttributes();
    if (!coordinates || coordinates->GetCount() <= 0 || !attributes || !m_pFrame)
        return;
    const BKPartFrameSet* frameSet = GetFrameSet();
    if (!frameSet)
        return;
    BKNotifyPartDrawPass(*this, BK_PDP_VECTORS);
    BKMatrix4 inverse;
    const bool hasMatrix = GetInverseDrawMatrix(inverse);
    const bool offsetFill = glIsEnabled(GL_POLYGON_OFFSET_FILL) == GL_TRUE;
    if (offsetFill)
        dc.SetPolygonOffsetFill(false);
    const bool nodeAverage = attributes->GetVectorAttributes().GetVectorsNodeAverage();
    const bool arrowHeads = attributes->GetVectorAttributes().GetDrawVectorArrowHeads();
    const int numNodes = GetNumNodes();
    const uint8_t* nodeTypes = m_pPartIFS ? m_pPartIFS->GetNodeTypes() : nullptr;
    const uint8_t* elementStates = m_pPartIFS ? m_pPartIFS->GetElementStates() : nullptr;
    const int numElementStates = m_pPartIFS ? m_pPartIFS->GetNumElementStates() : 0;

    for (int w = 0; w < GetNumVectorResults(); ++w)
    {
        const BKPartVectorResult* result = GetVectorResult(w);
        if (!result)
            continue;
        BKVectorDrawer* drawer = GetVectorDrawer(dc, GetPartType(), w);
        if (!drawer)
            break;
        const int g = nodeAverage ? 1 : result->GetResultMapping();
        const BKVectorArray* vectors = result->GetValues(g);
        if (!vectors || vectors->GetCount() <= 0 || numNodes <= 0)
            continue;
        BKPartVectorSettings vs;
        if (!frameSet->GetVectorSettings(result->GetResultIDs(), vs) || !vs.showVectors)
            continue;
        const bool toPart = hasMatrix && !vs.localCoords;

        drawer->SetLengthFilter(vs.filter);
        drawer->SetLengthFilterRange(vs.visibleMin, vs.visibleMax);
        drawer->SetLengthClamp(vs.clamp);
        drawer->SetLengthClampRange(vs.clampMin, vs.clampMax);
        drawer->SetScaleFactor(vs.autoScale ? vs.autoScaleFactor
                                            : vs.scaleFactor * result->GetScaleFactor());
        drawer->SetOffsetVector(vs.offset);
        drawer->SetMinimumLength(vs.nullVectorThreshold * dc.GetSceneExtent());
        drawer->SetShortVectorPoints(vs.nullVectorPoints, vs.nullVectorPointSize);
        BKApplyVectorSettingsToDrawer(vs.drawMode, vs.lineWidth, vs.vectorType, vs.arrowSize,
                                      arrowHeads, dc, *drawer);

        // Colours: per vector from the scalar result (its node indices, or the legend's
        // index of its value for other mappings), or one for all.
        const uint16_t* nodeIndices = nullptr;
        int numNodeIndices = 0;
        const BKFloatArray* values = nullptr;
        if (vs.colorMode == 1 && m_pScalarResult && m_pScalarResult->GetColorIndices(1))
        {
            const BKDataPartScalarResult* data = m_pScalarResult->GetDataResult();
            const BKFloatArray* valuesOfG = data ? data->GetValueArrayConst(g) : nullptr;
            if (valuesOfG && g == 1)
            {
                nodeIndices = m_pScalarResult->GetColorIndices(1);
                numNodeIndices = m_pScalarResult->GetResultMapping() == 1
                                     ? m_pScalarResult->GetNumColorIndices()
                                     : m_pScalarResult->GetNumNodeAverageColorIndices();
            }
            else if (valuesOfG && legend)
                values = valuesOfG;
        }
        const bool perVector = (nodeIndices && legend) || values;
        if (!perVector)
        {
            if (vs.colorMode == 1 && legend)
                legend->SetGLColorByIndex(0, 255);
            else if (vs.colorMode == 1)
                glColor4ub(150, 150, 150, 255);
            else
                SetColor(vs.color, 255);
        }

        const int64_t stride = vs.GetStride();
        int last = vectors->GetCount();
        if (g == 1)
            last = std::min(last, numNodes);
        if (!drawer->BeginDrawing(dc, BK_VD_MODE_AUTO))
            continue;
        VectorPositions positions(*this, g);
        // Neighbouring vectors mostly share a colour: look it up when the index changes.
        int colorIndex = -1;
        for (int64_t at = vs.GetFirstIndex(); at < last; at += stride)
        {
            const int i = static_cast<int>(at);
            if (vs.showOnlyRefNodes)
            {
                if (g == 1 && nodeTypes && !(nodeTypes[i] & 1))
                    continue;
                if (g == 2 && elementStates && i < numElementStates && (elementStates[i] & 1))
                    continue;
            }
            BKVector v;
            if (!drawer->TransformVector((*vectors)[i], v))
                continue;
            BKVector position;
            if (!positions.Get(i, position))
                continue;
            if (toPart)
                v.TransformVector(inverse);
            if (perVector)
            {
                uint16_t index = 0;
                if (nodeIndices)
                    index = i < numNodeIndices ? nodeIndices[i] : 0;
                else if (i < values->GetCount())
                    index = LegendIndex(*legend, (*values)[i]);
                if (index != colorIndex)
                    drawer->SetVectorColor(legend->GetColorByIndex(index), 255);
                colorIndex = index;
            }
            drawer->DrawVector(dc, position, v);
        }
        drawer->EndDrawing(dc);
    }
    if (offsetFill)
        dc.SetPolygonOffsetFill(true);
}

void BKPart::DrawContourLines(BKDrawContext& dc, const BKPartViewSettings& vs)
{
    BKFrameSetPartAttributes* attributes = GetPartAttributes();
    if (!m_pContourLines || !attributes)
        return;
    const bool elementNodes = GetContourMapping() == BK_CONTOUR_MAPPING_ELEMENT_NODES;
    const BKVectorArray& points = elementNodes ? m_pContourLines->GetElementNodeLinePoints()
                                               : m_pContourLines->GetNodeLinePoints();
    const BKFloatArray& values = elementNodes ? m_pContourLines->GetElementNodeLineValues()
                                              : m_pContourLines->GetNodeLineValues();
    const int segments = points.GetCount() / 2;
    if (segments <= 0)
        return;
    const BKPartFringeAttributes& fa = attributes->GetFringeAttributes();
    const BKPartFrameSet* frameSet = m_pFrame ? GetFrameSet() : nullptr;
    const BKPartColorLegend* legend =
        frameSet ? frameSet->GetColorLegend(BK_LEGEND_TYPE_SCALAR_RESULT,
                                            m_pContourLines->GetResultIDs())
                 : nullptr;
    BKNotifyPartDrawPass(*this, BK_PDP_CONTOUR_LINES);
    dc.SetLighting(false);
    const bool byScalar = fa.GetContourColorByScalar() && legend;
    const bool textured = byScalar && legend->GetTexturedFringes();
    if (textured)
    {
        dc.SetFringeTexture(true, frameSet->GetFringeTextureIndex(*legend));
        dc.SetTextureModulate(false);
    }
    dc.SetDepthFunc(GL_LEQUAL);
    dc.SetLineWidth(fa.GetContourLineWidth());
    SetColor(fa.GetContourSingleColor(), 255);
    {
        LiftScope lift(dc, vs.GetMeshFactor());
        const bool oneAtATime = vs.GetDrawLinesOneAtATime();
        if (!oneAtATime)
            glBegin(GL_LINES);
        for (int s = 0; s < segments; ++s)
        {
            if (oneAtATime)
                glBegin(GL_LINES);
            if (byScalar)
            {
                const float value = s < values.GetCount() ? values[s] : 3.0e38f;
                BKEmitColorIndex(*legend, textured, LegendIndex(*legend, value), 255);
            }
            BKGLVertex(points[2 * s]);
            BKGLVertex(points[2 * s + 1]);
            if (oneAtATime)
                glEnd();
        }
        if (!oneAtATime)
            glEnd();
    }
    dc.SetDepthFunc(GL_LESS);
    if (textured)
        dc.SetTexture2D(false);
}

namespace bkpartdraw
{
void BeginShrunkenState(BKDrawContext& dc, const BKPartDrawAttributes& da, bool asLines)
{
    if (asLines)
    {
        dc.SetLighting(false);
        dc.SetColorMaterial(false);
        dc.SetLineWidth(da.GetLineWidth());
        return;
    }
    dc.SetLineWidth(da.GetPolygonLineWidth());
    dc.SetPointSize(da.GetPolygonPointSize());
    dc.SetLighting(da.GetLighting());
    dc.SetColorMaterialMode(GL_AMBIENT_AND_DIFFUSE);
    dc.SetColorMaterial(true);
}

bool BeginShrunkenFringes(const BKPart& part, BKDrawContext& dc, const BKPartColorLegend& legend,
                          const BKPartDrawAttributes& da, int mapping)
{
    const bool textured = legend.GetTexturedFringes();
    dc.SetSmoothShading(da.GetSmooth() || (!textured && mapping != 2));
    if (!textured)
        return false;
    glColor3f(1.0f, 1.0f, 1.0f);
    const BKPartFrameSet* frameSet = part.GetFrame() ? part.GetFrameSet() : nullptr;
    dc.SetFringeTexture(true, frameSet ? frameSet->GetFringeTextureIndex(legend) : -1);
    dc.SetTextureModulate(da.GetLighting());
    return true;
}
} // namespace bkpartdraw

bool BKPart::DrawShrunkenPolygons(BKDrawContext& dc, const float* rgb, bool outlineOnly,
                                  bool singleColor)
{
    BKFrameSetPartAttributes* attributes = GetPartAttributes();
    const BKVectorArray* coordinates = GetDrawCoordinates();
    if (!m_pDataPart || !coordinates || !m_pPartIFS || !attributes)
        return false;
    const BKPartDrawAttributes& da = attributes->GetDrawAttributes();
    const float f = da.GetShrinkFactor();
    const bool fringes = attributes->GetFringeAttributes().GetDrawFringeColors() && !singleColor;
    int type = BK_FRINGE_TYPE_NONE;
    int layout = BK_COLOR_INDEX_LAYOUT_NONE;
    const uint16_t* indices = fringes ? GetFringeColorIndices(&type, &layout, true) : nullptr;
    const int numIndices = CountColorIndices(*this, indices, layout);
    const int m = GetFringeMapping();
    const BKPartColorLegend* legend = fringes ? GetFringeLegend() : nullptr;
    // Element and element-surface indices are per polygon like polygon and item colours.
    const bool perPolygon =
        m == 6 || type == BK_FRINGE_TYPE_ITEM_COLORS || layout == BK_COLOR_INDEX_LAYOUT_POLYGON;

    BKNotifyPartDrawPass(*this, BK_PDP_SHRUNKEN);
    BeginShrunkenState(dc, da, outlineOnly);
    const bool oneColor =
        !fringes || type == BK_FRINGE_TYPE_NONE || !legend || (!m_pScalarResult && !indices);
    const BKFloatArray* values = nullptr;
    bool textured = false;
    if (oneColor)
        glColor3fv(rgb);
    else
    {
        if (m == 5)
            return false;
        const BKDataPartScalarResult* data = BKPartScalarResult::GetDataResult(m_pScalarResult);
        values = data ? data->GetValueArrayConst(m) : nullptr;
        textured = BeginShrunkenFringes(*this, dc, *legend, da, m);
    }
    auto valueIndex = [&](int i) -> uint16_t
    { return values && i >= 0 && i < values->GetCount() ? LegendIndex(*legend, (*values)[i]) : 0; };
    auto arrayIndex = [&](int i) -> uint16_t
    { return indices && i >= 0 && i < numIndices ? indices[i] : 0; };

    const BKIFS& ifs = *m_pPartIFS->GetIFS();
    BKFaceLoopInput check;
    check.ifs = &ifs;
    check.coordinates = coordinates;
    // A polygon has at most 255 corners (its size is a byte).
    BKVector points[255];
    uint16_t cornerIndices[255];
    int corners[255];
    for (int k = 0; k < 255; ++k)
        corners[k] = k;
    const int numPolygons = ifs.GetNumPolygons();
    for (int p = 0; p < numPolygons; ++p)
    {
        const int n = std::min(ifs.GetPolygonSize(p), 255);
        if (n <= 0 || !check.Valid(p))
            continue;
        const int start = ifs.GetPolygonStart(p);
        const int* nodes = ifs.GetPolygonNodes(p);
        const bool perVertex = !oneColor && !perPolygon;
        if (!oneColor && perPolygon)
        {
            // Item colours come per element here: the polygon takes its element's.
            const int e = ifs.GetElementIndex(p);
            const uint16_t index = m == 6                                         ? valueIndex(p)
                                   : type == BK_FRINGE_TYPE_ITEM_COLORS && e >= 0 ? arrayIndex(e)
                                                                                  : arrayIndex(p);
            BKEmitColorIndex(*legend, textured, index, 255);
        }
        if (perVertex)
        {
            for (int k = 0; k < n; ++k)
            {
                if (m == 1)
                    cornerIndices[k] = valueIndex(nodes[k]);
                else if (m == 7)
                    cornerIndices[k] = valueIndex(start + k);
                else
                    cornerIndices[k] =
                        arrayIndex(layout == BK_COLOR_INDEX_LAYOUT_NODE ? nodes[k] : start + k);
            }
        }
        BKShrinkPolygon(coordinates->GetData(), nodes, n, f, points);
        dc.SetLighting(n >= 3 && !outlineOnly && da.GetLighting());
        BKDrawPolygon(points, corners, n, true, perVertex ? cornerIndices : nullptr,
                      perVertex ? legend : nullptr, true, !outlineOnly);
    }
    if (textured)
        dc.SetTexture2D(false);
    return true;
}

namespace
{
// The part context object of a FEM part drawn from buffers in this draw context, or null.
BKPartCtxObj* PartContextObject(const BKPart& part, BKDrawContext& dc)
{
    if (part.GetPartType() != BK_PART_TYPE_FEM || !part.GetFrame())
        return nullptr;
    const BKPartFrameSet* frameSet = part.GetFrameSet();
    BKFrameSetCtxObj* objects =
        frameSet ? dc.GetFrameSetCtxObj(frameSet->GetFrameSetID()) : nullptr;
    if (!objects || !objects->IsUseVBOs())
        return nullptr;
    const int index = part.GetIndex();
    if (index < 0 || index >= objects->GetNumPartCtxObjs())
        return nullptr;
    BKPartCtxObj* object = objects->GetPartCtxObj(index);
    return object && object->GetState() < 2 ? object : nullptr;
}

// Fills the part's sets in batches and draws them; the state the object ends in.
template <class Fill>
int FillAndDrawVBOs(BKPartCtxObj& object, BKRenderContext* rc, int size, int numPolygons,
                    int verticesPerSet, bool texCoords, Fill&& fill)
{
    const int batch = std::max(1, verticesPerSet / size);
    int numSets = 0;
    bool ok = true;
    for (int first = 0; first < numPolygons && ok; first += batch, ++numSets)
    {
        const int last = std::min(numPolygons, first + batch) - 1;
        BKVBOSet* set = nullptr;
        if (numSets < object.GetNumVBOSets())
            set = object.GetVBOSet(numSets);
        else
        {
            set = new (std::nothrow) BKVBOSet;
            if (!set || !object.AddVBOSet(set))
            {
                delete set;
                ok = false;
                break;
            }
        }
        float* vertices = nullptr;
        float* normals = nullptr;
        float* coords = nullptr;
        int written = 0;
        ok = set->Configure(rc, false, true, texCoords) &&
             set->Allocate(rc, size, last - first + 1, 35048 /* GL_DYNAMIC_DRAW */) &&
             set->Map(rc, &vertices, &normals, texCoords ? &coords : nullptr) &&
             fill(first, last, vertices, normals, coords, written);
        ok = set->Unmap(rc) && ok;
        ok = ok && set->SetNumPrimitivesToDraw(written);
    }
    if (!ok)
    {
        object.ReleaseAll(rc);
        return BKPartCtxObj::STATE_FILL_FAILED;
    }
    if (object.GetNumVBOSets() > numSets)
        object.ReleaseVBOSets(rc, numSets, -1);
    object.SetState(BKPartCtxObj::STATE_FILLED);
    object.DrawAll(rc);
    return BKPartCtxObj::STATE_FILLED;
}
} // namespace

namespace
{
// Faces filled and drawn in one run on the streamed path.
constexpr int kStreamedFaces = BKRenderContext::kPrimitivesPerFlush;

// Fills the faces in runs and draws each run from client arrays, keeping nothing for a later
// frame: the same vertices as the sets of FillAndDrawVBOs, without buffers the size of the
// face set. With more than one thread a worker fills the next run into a second work array
// while this thread draws the last one (the driver has read a run's arrays once its draw has
// returned). A flush follows each full run, and a short one once the context has been handed
// as many faces since its last flush. False when a run cannot be filled.
template <class Fill>
bool FillAndDrawStreamed(BKRenderContext* rc, const BKOGLExtensions& ext, int size, int numPolygons,
                         bool texCoords, Fill&& fill)
{
    const size_t vertices = static_cast<size_t>(kStreamedFaces) * size;
    const size_t floats = vertices * (texCoords ? 8 : 6);
    const bool overlapped = BKGetParallelThreads() > 1 && numPolygons > kStreamedFaces;
    const int numArrays = overlapped ? 2 : 1;
    std::unique_ptr<float[]> work(new (std::nothrow) float[floats * numArrays]);
    if (!work)
        return false;
    struct Run
    {
        float* v = nullptr;
        float* n = nullptr;
        float* t = nullptr;
        int written = 0;
        bool ok = false;
    };
    Run runs[2];
    for (int k = 0; k < numArrays; ++k)
    {
        runs[k].v = work.get() + floats * k;
        runs[k].n = runs[k].v + 3 * vertices;
        runs[k].t = texCoords ? runs[k].n + 3 * vertices : nullptr;
    }
    const int numRuns = (numPolygons + kStreamedFaces - 1) / kStreamedFaces;
    const auto fillRun = [&](int r)
    {
        Run& run = runs[r % numArrays];
        const int first = r * kStreamedFaces;
        const int last = std::min(numPolygons - first, kStreamedFaces) + first - 1;
        run.written = 0;
        run.ok = fill(first, last, run.v, run.n, run.t, run.written);
    };
    // The worker fills run r into array r % 2 once that array's last draw is done (drawn) and
    // hands it over (filled); stop ends it early.
    std::counting_semaphore<1> drawn[2]{std::counting_semaphore<1>(0),
                                        std::counting_semaphore<1>(1)};
    std::counting_semaphore<1> filled[2]{std::counting_semaphore<1>(0),
                                         std::counting_semaphore<1>(0)};
    std::atomic<bool> stop{false};
    std::thread worker;
    if (numRuns > 0)
        fillRun(0);
    if (overlapped && runs[0].ok)
    {
        try
        {
            worker = std::thread(
                [&]
                {
                    for (int r = 1; r < numRuns; ++r)
                    {
                        drawn[r % 2].acquire();
                        if (stop.load())
                            return;
                        fillRun(r);
                        filled[r % 2].release();
                    }
                });
        }
        catch (const std::system_error&)
        {
            worker = std::thread();
        }
    }
    // Client arrays: no buffer may be bound to the array target.
    ext.glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    glEnableClientState(GL_NORMAL_ARRAY);
    if (texCoords)
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    bool ok = true;
    for (int r = 0; r < numRuns && ok; ++r)
    {
        if (r > 0)
        {
            if (worker.joinable())
                filled[r % 2].acquire();
            else
                fillRun(r);
        }
        Run& run = runs[r % numArrays];
        ok = run.ok;
        if (ok && run.written > 0)
        {
            glVertexPointer(3, GL_FLOAT, 0, run.v);
            glNormalPointer(GL_FLOAT, 0, run.n);
            if (run.t)
                glTexCoordPointer(2, GL_FLOAT, 0, run.t);
            glDrawArrays(size == 3 ? GL_TRIANGLES : GL_QUADS, 0, run.written * size);
            if (!rc || rc->CountPrimitivesToFlush(run.written))
                glFlush();
        }
        if (worker.joinable())
            drawn[r % 2].release();
    }
    if (worker.joinable())
    {
        stop.store(true);
        // Wakes a worker waiting for an array; each semaphore then holds at most one.
        for (std::counting_semaphore<1>& array : drawn)
            array.try_acquire(), array.release();
        worker.join();
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    if (texCoords)
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    return ok;
}

// Steps of both buffer paths: draw the filled sets, or fill them when the face set and
// the render context allow; false leaves the object in a state that draws without buffers.
// A context drawn once gets the faces streamed instead, and the object stays unfilled.
template <class Fill>
bool DrawFromVBOs(const BKPart& part, BKDrawContext& dc, const BKPartViewSettings& vs, bool allowed,
                  bool texCoords, Fill&& fill)
{
    BKPartCtxObj* object = PartContextObject(part, dc);
    if (!object)
        return false;
    BKRenderContext* rc = dc.GetRenderContext();
    if (object->GetState() == BKPartCtxObj::STATE_FILLED)
    {
        object->DrawAll(rc);
        return true;
    }
    const int size = part.GetPartIFS() ? part.GetPartIFS()->GetFixedPolygonSize() : 0;
    int state = BKPartCtxObj::STATE_NO_SUPPORT;
    if (const BKOGLExtensions* ext = BKGetVBOExtensions(rc))
    {
        state = BKPartCtxObj::STATE_UNSUPPORTED_PRIMITIVES;
        const bool faces = (size == 3 || size == 4) && allowed;
        if (faces && rc->IsDrawnOnce())
        {
            if (FillAndDrawStreamed(rc, *ext, size, part.GetNumPolygons(), texCoords, fill))
                return true;
            state = BKPartCtxObj::STATE_FILL_FAILED;
        }
        else if (faces)
        {
            state = FillAndDrawVBOs(*object, rc, size, part.GetNumPolygons(),
                                    vs.GetVerticesPerVBOSet(), texCoords, fill);
            if (state == BKPartCtxObj::STATE_FILLED)
                return true;
        }
    }
    object->SetState(state);
    return false;
}
} // namespace

bool BKPart::DrawPolygonsVBO(BKDrawContext& dc, const BKPartViewSettings& vs, int lodLevel)
{
    BKFrameSetPartAttributes* attributes = GetPartAttributes();
    if (lodLevel != 0 || !attributes)
        return false;
    const bool smooth = attributes->GetDrawAttributes().GetSmooth();
    return DrawFromVBOs(*this, dc, vs,
                        !attributes->GetTextureAttributes().GetEnableTextureMapping(), false,
                        [&](int first, int last, float* v, float* n, float*, int& written) {
                            return FillVertexNormalArrays(first, last, v, 0, n, 0, smooth, written);
                        });
}

bool BKPart::DrawFringePolygonsVBO(BKDrawContext& dc, const BKPartColorLegend& legend,
                                   const BKPartViewSettings& vs)
{
    BKFrameSetPartAttributes* attributes = GetPartAttributes();
    if (!legend.GetTexturedFringes() || !attributes)
        return false;
    const bool smooth = attributes->GetDrawAttributes().GetSmooth();
    return DrawFromVBOs(
        *this, dc, vs, true, true,
        [&](int first, int last, float* v, float* n, float* t, int& written)
        { return FillFringeArrays(first, last, legend, v, 0, n, 0, smooth, t, 0, written); });
}

namespace
{
BKFaceLoopInput FillInput(const BKPart& part, bool smooth)
{
    BKFaceLoopInput in;
    in.ifs = part.GetPartIFS() ? part.GetPartIFS()->GetIFS() : nullptr;
    in.coordinates = part.GetDrawCoordinates();
    in.nodeNormals = part.GetDrawNormals(true);
    in.polygonNormals = part.GetDrawNormals(false);
    in.smooth = smooth;
    if (const BKUbyteArray* flags = part.GetUsedPolygonFlags())
    {
        in.flags = flags->GetData();
        in.numFlags = flags->GetCount();
    }
    return in;
}
} // namespace

bool BKPart::FillVertexNormalArrays(int first, int last, float* vertices, int vertexStride,
                                    float* normals, int normalStride, bool smooth, int& count) const
{
    // Highlighted polygons stay in the buffers.
    return BKFillFaceArrays(FillInput(*this, smooth), first, last,
                            BK_POLYGON_FLAG_FILTERED | BK_POLYGON_FLAG_INVISIBLE, vertices,
                            vertexStride, normals, normalStride, nullptr, nullptr, 0, count);
}

bool BKPart::FillFringeArrays(int first, int last, const BKPartColorLegend& legend, float* vertices,
                              int vertexStride, float* normals, int normalStride, bool smooth,
                              float* texCoords, int texCoordStride, int& count) const
{
    count = 0;
    BKFringeColoring coloring;
    if (!MakeFringeColoring(*this, legend, 255, coloring, nullptr))
        return false;
    return BKFillFaceArrays(
        FillInput(*this, smooth), first, last,
        BK_POLYGON_FLAG_FILTERED | BK_POLYGON_FLAG_FRINGE_FILTERED | BK_POLYGON_FLAG_INVISIBLE,
        vertices, vertexStride, normals, normalStride, &coloring, texCoords, texCoordStride, count);
}

bool BKPart::UpdateFringeVisibility()
{
    if (!m_pPartIFS)
        return false;
    const int numPolygons = std::min(GetNumPolygons(), m_polygonFlags.GetCount());
    const BKPartFrameSet* frameSet = m_pFrame ? GetFrameSet() : nullptr;
    const BKFrameSetPartAttributes* attributes = GetPartAttributes();
    BKPartScalarFilter filter;
    if (numPolygons <= 0 || !frameSet || !attributes ||
        !frameSet->GetScalarFilter(BKIntPair(-1, -1), filter))
        return true;
    const bool fringes = attributes->GetFringeAttributes().GetDrawFringeColors();
    uint8_t* flags = m_polygonFlags.GetData();
    auto clear = [&](uint8_t bits)
    {
        for (int p = 0; p < numPolygons; ++p)
            flags[p] &= static_cast<uint8_t>(~bits);
        SetPolygonFlagUsed(bits, false);
    };
    auto set = [&](int p, uint8_t bits)
    {
        flags[p] |= bits;
        SetPolygonFlagUsed(bits, true);
    };
    auto reclassify = [&]
    {
        m_pPartIFS->SetUpdated(false);
        m_pPartIFS->SetTypesOutOfDate(true);
        UpdateNodeAndEdgeTypes();
    };

    if (!filter.filter)
    {
        clear(BK_POLYGON_FLAG_FRINGE_FILTERED);
        clear(BK_POLYGON_FLAG_FILTERED);
        reclassify();
        return true;
    }
    const BKDataPartScalarResult* data = BKPartScalarResult::GetDataResult(m_pScalarResult);
    if (!data)
    {
        // A part without result vanishes as a whole, while fringes are on.
        clear(BK_POLYGON_FLAG_FILTERED);
        if (filter.filterPartsNoResult && fringes)
        {
            for (int p = 0; p < numPolygons; ++p)
                set(p, BK_POLYGON_FLAG_FILTERED);
        }
        return true;
    }
    // The bytes follow the used bits, so that no stale bit stays behind an early return.
    clear(BK_POLYGON_FLAG_FILTERED | BK_POLYGON_FLAG_FRINGE_FILTERED);
    const int mapping = GetFringeMapping();
    const BKFloatArray* nodeValues = data->GetValueArrayConst(1);
    const BKFloatArray* elementValues = data->GetValueArrayConst(2);
    const BKFloatArray* elementNodeValues = data->GetValueArrayConst(3);
    if ((mapping == 1 && !nodeValues) || (mapping == 2 && !elementValues))
        return true;
    const BKIFS& ifs = *m_pPartIFS->GetIFS();
    auto inside = [&](const BKFloatArray* values, int i) {
        return values && i >= 0 && i < values->GetCount() &&
               filter.range.ContainsApprox((*values)[i]);
    };

    if (!fringes)
        SetPolygonFlagUsed(BK_POLYGON_FLAG_FILTERED, true);
    else
    {
        for (int p = 0; p < numPolygons; ++p)
        {
            bool visible = true;
            const int n = ifs.GetPolygonSize(p);
            const int* nodes = ifs.GetPolygonNodes(p);
            if (mapping == 1)
            {
                for (int k = 0; k < n && visible; ++k)
                    visible = inside(nodeValues, nodes[k]);
            }
            else if (mapping == 3)
            {
                for (int k = 0; k < n && visible; ++k)
                    visible = inside(elementNodeValues, GetPolygonNodeValueIndex(p, k));
            }
            else if (mapping == 2)
                visible = inside(elementValues, ifs.GetElementIndex(p));
            if (filter.inverted)
                visible = !visible;
            if (!visible)
                set(p, BK_POLYGON_FLAG_FRINGE_FILTERED);
        }
    }

    const BKDataFEMElements* elements = GetDataElements();
    if (!elements)
        return true;
    const int numElements = elements->GetNumElements();
    const int numFaces = elements->GetNumFaces(-1);
    if (numFaces < 1)
        return true;
    // Face slot table, face counts per element and the first slot of every element.
    std::unique_ptr<int[]> slots(new (std::nothrow) int[numFaces]);
    std::unique_ptr<int[]> counted(new (std::nothrow) int[numElements + 1]);
    std::unique_ptr<int[]> firstSlot(new (std::nothrow) int[numElements + 1]);
    std::vector<int> entered;
    if (!slots || !counted || !firstSlot)
        return false;
    std::fill(slots.get(), slots.get() + numFaces, -1);
    std::fill(counted.get(), counted.get() + numElements + 1, 0);
    firstSlot[0] = 0;
    for (int e = 0; e < numElements; ++e)
        firstSlot[e + 1] = firstSlot[e] + elements->GetNumFaces(e);
    auto slotOf = [&](int e, int f)
    {
        if (e < 0 || e >= numElements || f == 255 || f >= elements->GetNumFaces(e))
            return -1;
        const int slot = firstSlot[e] + f;
        return slot >= 0 && slot < numFaces ? slot : -1;
    };
    for (int p = 0; p < numPolygons; ++p)
    {
        if (fringes && (flags[p] & BK_POLYGON_FLAG_FRINGE_FILTERED))
            continue;
        const int e = ifs.GetElementIndex(p);
        const int slot = slotOf(e, ifs.GetElementFace(p));
        if (slot < 0)
            continue;
        slots[slot] = p;
        ++counted[e];
        entered.push_back(p);
    }
    for (const int i : entered)
    {
        const int e = ifs.GetElementIndex(i);
        int neighbour = -1;
        int neighbourFace = 255;
        if (!elements->GetFaceNeighbour(e, ifs.GetElementFace(i), neighbour, &neighbourFace))
            continue;
        const int slot = slotOf(neighbour, neighbourFace);
        const int j = slot >= 0 ? slots[slot] : -1;
        if (j < 0)
            continue;
        // Both sides of one shared face are present.
        if (!fringes)
        {
            set(i, BK_POLYGON_FLAG_FILTERED);
            set(j, BK_POLYGON_FLAG_FILTERED);
        }
        else if (mapping == 1)
        {
            if (counted[e] == elements->GetNumFaces(e))
                set(i, BK_POLYGON_FLAG_FRINGE_FILTERED);
            if (counted[neighbour] == elements->GetNumFaces(neighbour))
                set(j, BK_POLYGON_FLAG_FRINGE_FILTERED);
        }
        else if (mapping == 2)
        {
            set(i, BK_POLYGON_FLAG_FRINGE_FILTERED);
            set(j, BK_POLYGON_FLAG_FRINGE_FILTERED);
        }
    }
    reclassify();
    return true;
}
