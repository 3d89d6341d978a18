// BKPart, the display part: one surface of one frame (a FEM part of a state, or an iso
// surface, cut plane or cut surface derived from one) with the face set and display nodes
// it draws, its per-part results, the FEM data part it came from and its owning frame.
// The frame owns its parts; face sets, nodes and results are shared by reference count
// with the frames and parts that use the same objects.
//
// Polygon flags, one byte per polygon: 1 hidden by the scalar filter while fringes are
// off, 2 filtered while fringes are on, 4 highlighted, 8 hidden by element visibility.
#pragma once

#include "BKOArray.h"
#include "BKOBoundingBox.h"
#include "BKOMath.h"
#include "BKOObject.h"
#include "BKOString.h"
#include "BKOTemplateArray.h"
#include "BKOValues.h"

#include <cstdint>

class BKCutPlaneSettings;
class BKCutSurfaceSettings;
class BKDataFEMElements;
class BKDataFEMModel;
class BKDataFEMPart;
class BKDisplayNodes;
class BKDrawContext;
class BKElementExpansionManager;
class BKFrameSetPartAttributes;
class BKIsoSurfaceSettings;
class BKNodes;
class BKNormals;
class BKPartColorLegend;
class BKPartContourLines;
class BKPartDisplacements;
class BKPartElementResult;
class BKPartFrame;
class BKPartFrameSet;
class BKPartIFS;
class BKPartItemColors;
class BKPartScalarResult;
class BKPartVectorResult;
class BKPartViewSettings;
class BKPartitionerPlanes;
class BKParticleTraceMethod;
struct BKParticleState;
class BKPickResult;
struct BKNode;
struct BKPartPickRay;
struct BKPickRay;

// Part types.
enum : int
{
    BK_PART_TYPE_FEM = 0,
    BK_PART_TYPE_ISO_SURFACE = 1,
    BK_PART_TYPE_CUT_PLANE = 2,
    BK_PART_TYPE_CUT_SURFACE = 3,
};

// Polygon flag bits.
enum : uint8_t
{
    BK_POLYGON_FLAG_FILTERED = 1,
    BK_POLYGON_FLAG_FRINGE_FILTERED = 2,
    BK_POLYGON_FLAG_HIGHLIGHTED = 4,
    BK_POLYGON_FLAG_INVISIBLE = 8,
};
// Masks of the polygons left out by single-colour and by fringe drawing.
constexpr uint8_t BK_POLYGON_MASK_SINGLE_COLOR = 13;
constexpr uint8_t BK_POLYGON_MASK_FRINGES = 15;

// Effective fringe types; the attribute value 3 (auto) resolves to item colours or result.
enum : int
{
    BK_FRINGE_TYPE_RESULT = 0,
    BK_FRINGE_TYPE_NODE_AVERAGE = 1,
    BK_FRINGE_TYPE_ITEM_COLORS = 2,
    BK_FRINGE_TYPE_AUTO = 3,
    BK_FRINGE_TYPE_NONE = 4,
};

// Effective contour mappings; the attribute values 2 (scalar result's) and 3 (auto) resolve
// to one of the first two.
enum : int
{
    BK_CONTOUR_MAPPING_NODES = 0,
    BK_CONTOUR_MAPPING_ELEMENT_NODES = 1,
    BK_CONTOUR_MAPPING_NONE = 4,
};

// Layouts of fringe colour indices.
enum : int
{
    BK_COLOR_INDEX_LAYOUT_NONE = 0,
    BK_COLOR_INDEX_LAYOUT_POLYGON = 1,
    BK_COLOR_INDEX_LAYOUT_NODE = 2,
    BK_COLOR_INDEX_LAYOUT_POLYGON_NODE = 3,
};

// The level-of-detail companion of a part: a coarser face set on nodes of its own.
class BKPartLOD : public BKObject
{
public:
    BKPartLOD();
    ~BKPartLOD() override;
    BKPartLOD(const BKPartLOD&) = delete;
    BKPartLOD& operator=(const BKPartLOD&) = delete;

    void SetPartIFS(BKPartIFS* ifs);
    BKPartIFS* GetPartIFS() const { return m_pPartIFS; }
    void SetDisplayNodes(BKDisplayNodes* nodes);
    BKDisplayNodes* GetDisplayNodes() const { return m_pDisplayNodes; }
    // The switch distance: the LOD part is eligible when the eye is farther from the part's
    // box than this.
    void SetDistance(float distance) { m_fDistance = distance; }
    float GetDistance() const { return m_fDistance; }

private:
    BKPartIFS* m_pPartIFS;
    BKDisplayNodes* m_pDisplayNodes;
    float m_fDistance;
};

// The highlighted items of a part (item types as in picking), created on its first
// highlight. An edge is the connectivity position of its first node, kept with the polygon
// that holds it; an element node is an element kept with the node's number in it.
class BKPartHighlight
{
public:
    // The main array of the type (1 nodes, 2 polygons, 3 edges, 4 elements, 5 element
    // nodes), null for other types; for type 3 subItems receives the edge polygons.
    BKIntArray* GetItems(int type, BKIntArray** subItems = nullptr);
    // The element-node numbers for type 5, null for other types.
    BKIntArray* GetSubItems(int type);
    BKVectorArray& GetCoordinates() { return m_av3DCoordinates; }
    const BKVectorArray& GetCoordinates() const { return m_av3DCoordinates; }
    bool HasItems() const;
    // Every count to 0, the capacity kept.
    void Clear();

    BKIntArray m_aiElements;
    BKIntArray m_aiPolygons;
    BKIntArray m_aiNodes;
    BKIntArray m_aiEdges;
    BKIntArray m_aiEdgePolygons;
    BKIntArray m_aiElementNodes;
    BKIntArray m_aiElementNodeNumbers;
    BKVectorArray m_av3DCoordinates;
};

using BKPartVectorResultArray = BKOArray<BKPartVectorResult*, BKPartVectorResult*>;
using BKPartElementResultArray = BKOArray<BKPartElementResult*, BKPartElementResult*>;
using BKPartLODArray = BKOArray<BKPartLOD*, BKPartLOD*>;

class BKPart : public BKObject
{
public:
    explicit BKPart(int partType);
    ~BKPart() override;
    BKPart(const BKPart&) = delete;
    BKPart& operator=(const BKPart&) = delete;

    // Lifecycle. CopyMembers serves a freshly constructed part: it overwrites without
    // releasing. Highlight, LOD parts and complement mesh are not copied.
    bool CopyMembers(const BKPart& other);
    BKPart* Clone() const;

    // Identity and links.
    void GetIDs(BKPartKey& key) const { key = m_partKey; }
    const BKPartKey& GetIDs() const { return m_partKey; }
    void SetIDs(const BKPartKey& key) { m_partKey = key; }
    void SetIndex(int index) { m_iIndex = index; }
    int GetIndex() const { return m_iIndex; }
    int GetPartType() const { return m_partType; }
    void SetFrame(BKPartFrame* frame) { m_pFrame = frame; }
    BKPartFrame* GetFrame() const { return m_pFrame; }
    // The frame must be set.
    BKPartFrameSet* GetFrameSet() const;
    BKDataFEMModel* GetFEMModel() const;
    void SetDataPart(BKDataFEMPart* part);
    BKDataFEMPart* GetDataPart() const { return m_pDataPart; }
    int GetDataPartID() const;
    int GetDataGeometryID() const;
    // The data part's elements, null without.
    BKDataFEMElements* GetDataElements() const;
    // Null deletes the matrix.
    void SetMatrix(const BKMatrix4* matrix);
    const BKMatrix4* GetMatrix() const { return m_pMatrix; }

    // Shared members: no change for the pointer already held.
    void SetPartIFS(BKPartIFS* ifs);
    BKPartIFS* GetPartIFS() const { return m_pPartIFS; }
    void SetDisplayNodes(BKDisplayNodes* nodes);
    BKDisplayNodes* GetDisplayNodes() const { return m_pDisplayNodes; }
    void SetDisplacements(BKPartDisplacements* displacements);
    BKPartDisplacements* GetDisplacements() const { return m_pDisplacements; }
    void SetScalarResult(BKPartScalarResult* result);
    BKPartScalarResult* GetScalarResult() const { return m_pScalarResult; }
    void SetContourLines(BKPartContourLines* lines);
    BKPartContourLines* GetContourLines() const { return m_pContourLines; }
    void SetItemColors(BKPartItemColors* colors);
    BKPartItemColors* GetItemColors() const { return m_pItemColors; }
    bool SetComplementIFS(BKPartIFS* ifs);
    BKPartIFS* GetComplementIFS() const { return m_pComplementIFS; }
    bool SetComplementNodes(BKDisplayNodes* nodes);
    BKDisplayNodes* GetComplementNodes() const { return m_pComplementNodes; }

    // Result lists. Add returns the new index or -1 (the reference stays added).
    int AddVectorResult(BKPartVectorResult* result);
    void SetVectorResult(int i, BKPartVectorResult* result);
    void RemoveVectorResult(int i);
    BKPartVectorResult* FindVectorResult(const BKIntPair& ids) const;
    int GetVectorResultIndex(const BKIntPair& ids) const;
    int GetNumVectorResults() const { return m_apVectorResults.GetCount(); }
    BKPartVectorResult* GetVectorResult(int i) const { return m_apVectorResults[i]; }
    int AddElementResult(BKPartElementResult* result);
    void RemoveElementResult(int i);
    BKPartElementResult* FindElementResult(const BKIntPair& ids) const;
    int GetElementResultIndex(const BKIntPair& ids) const;
    int GetNumElementResults() const { return m_apElementResults.GetCount(); }
    BKPartElementResult* GetElementResult(int i) const { return m_apElementResults[i]; }
    // False clears the updated marks, forcing recomputation.
    void SetResultsUpdated(bool updated);

    // LOD parts (owned).
    bool AddLODPart(BKPartLOD* lod);
    void DeleteLODParts();
    int GetNumLODParts() const { return m_apLODParts.GetCount(); }
    BKPartLOD* GetLODPart(int i) const { return m_apLODParts[i]; }

    // Polygon flags.
    void ResetPolygonFlags();
    void SetPolygonFlagUsed(uint8_t bits, bool on);
    uint8_t GetPolygonFlagsUsed() const { return m_polygonFlagsUsed; }
    BKUbyteArray& GetPolygonFlags() { return m_polygonFlags; }
    const BKUbyteArray& GetPolygonFlags() const { return m_polygonFlags; }
    // m_polygonFlags when some flag is used, else null.
    const BKUbyteArray* GetUsedPolygonFlags() const;
    void SetHighlighted(bool on) { m_bHighlighted = on; }
    bool IsHighlighted() const { return m_bHighlighted; }
    BKPartHighlight* GetHighlight() const { return m_pHighlight; }

    // Highlighted items (types as in picking). Items outside the type's range are skipped;
    // one already held counts as accepted. With the selection's geometry drawing on, the
    // polygons of highlighted polygons and elements get the highlight flag. The number
    // accepted, 0 when the record cannot be made.
    int AddHighlightItems(int type, const BKIntArray& items, const BKIntArray& subItems);
    // False without record or for a type without items.
    bool RemoveHighlightItems(int type, const BKIntArray& items, const BKIntArray& subItems);
    // Points equal to a held one within the relative tolerance are not added again; the
    // number added.
    int AddHighlight3DCoordinates(const BKVectorArray& points);
    // Removes the first exactly equal point of each; false without record.
    bool RemoveHighlight3DCoordinates(const BKVectorArray& points);
    void ClearHighlights();

    // Change counters of the data part when the part was last built.
    void SetVersions(int nodes, int elements, int ifs);
    int GetNodesVersion() const { return m_iNodesVersion; }
    int GetElementsVersion() const { return m_iElementsVersion; }
    int GetIFSVersion() const { return m_iIFSVersion; }

    // Counts and item numbering.
    int GetNumNodes() const;
    int GetNumPolygons() const;
    int GetNumPolygonNodes() const;
    int GetNumDataElements() const;
    int GetElementID(int i, bool indexFallback) const;
    int GetElementIndexFromID(int id) const;
    int GetNodeID(int i, bool indexFallback) const;
    int GetNodeIndexFromID(int id) const;
    int GetPolygonElement(int p) const;
    int GetElementPolygons(int e, BKIntArray& out) const;
    int GetPolygonNodeValueIndex(int p, int k) const;

    // Geometry.
    BKDisplayNodes* GetDrawNodes(bool* displaced = nullptr) const;
    BKVectorArray* GetDrawCoordinates() const;
    const BKNormals* GetDrawNormals(bool nodeNormals) const;
    BKVector GetPolygonNormal(int p) const;
    BKVector GetNodePosition(int i, bool drawn) const;
    BKVector GetPolygonCentroid(int p, bool drawn) const;
    bool GetNodeCoordinate(int i, BKNode& node, bool drawn) const;
    bool GetDrawMatrix(BKMatrix4& m) const;
    bool GetInverseDrawMatrix(BKMatrix4& m) const;
    bool UpdateBoundingBoxes(bool force, bool undisplaced, bool displaced);
    // which: 0 as drawn, 1 undisplaced, 2 displaced.
    bool GetUntransformedBoundingBox(BKBoundingBox& box, int which, bool cached) const;
    bool GetBoundingBox(BKBoundingBox& box, int which, bool untransformed, bool cached) const;
    // Pixels covered by the cached, transformed box of the drawn nodes; for size culling.
    bool GetScreenPixelArea(const BKDrawContext& drawContext, int& area) const;
    // Whether no piece of the segment p0-p1 lies inside the planes.
    static bool IsSegmentOutside(const BKPartitionerPlanes& planes, const BKVector& p0,
                                 const BKVector& p1);
    // The eye distance from which a length of the given world size covers one pixel.
    static float GetDepthForScreenSize(const BKDrawContext& drawContext, float size);
    bool UpdateNodeAndEdgeTypes();

    // Attributes and styles.
    BKFrameSetPartAttributes* GetPartAttributes() const;
    virtual int GetDrawStyle(const BKPartViewSettings& viewSettings) const;
    int GetFringeType() const;
    int GetFringeMapping() const;
    int GetContourMapping() const;
    BKPartColorLegend* GetFringeLegend() const;
    // The colour indices the fringes use, with the effective fringe type and the index
    // layout; for item colours nodeIndices asks for the per-element indices instead of the
    // per-polygon ones.
    const uint16_t* GetFringeColorIndices(int* type, int* layout, bool nodeIndices) const;
    // The attributes' stipple indices, an index out of range counting as off (99 for
    // polygons, 0 for lines).
    int GetPolygonStipple() const;
    int GetLineStipple() const;

    // Result ranges and refresh.
    bool GetResultRange(const BKIntPair& ids, BKFloatRangeIndex& range, bool overPolygons,
                        bool nodeAverage) const;
    bool GetVectorResultRange(BKFloatRangeIndex& range, const BKIntPair& ids) const;
    void UpdateFringeColors(bool force);
    void UpdateContourLines();
    void UpdateAfterNodeChange(bool displacedOnly);

    // Item positions, values and texts (item types as in picking).
    virtual bool GetItemPosition(int type, const BKPartItem& item, const BKVector* offset,
                                 BKVector& position) const;
    virtual bool GetItemPoint(int type, const BKPartItem& item, const BKVector* offset,
                              float xyz[3]) const;
    virtual bool GetItemLocalPosition(int type, const BKPartItem& item, const BKVector& point,
                                      BKVector& position) const;
    virtual bool GetItemScalarValue(int type, const BKPartItem& item, float& value,
                                    bool& interpolated) const;
    bool GetNodeText(int node, int textType, BKString& text) const;
    bool GetElementText(int element, int face, int textType, BKString& text) const;
    // numberFormat: a printf format for one float.
    bool AppendScalarValueText(int type, const BKPartItem& item, const BKString& numberFormat,
                               BKString& text) const;
    bool GetElementLabelPoint(int element, const BKVector& eye, BKVector& point,
                              bool applyMatrix) const;
    bool GetElementNodeLabelPoint(int element, int nodeNumber, const BKVector& eye,
                                  BKVector& point) const;
    // The same points as the annotations name them.
    bool GetElementMarkerPosition(int element, const BKVector& eye, BKVector& point,
                                  bool applyMatrix) const
    {
        return GetElementLabelPoint(element, eye, point, applyMatrix);
    }
    bool GetElementNodeMarkerPosition(int element, int nodeNumber, const BKVector& eye,
                                      BKVector& point) const
    {
        return GetElementNodeLabelPoint(element, nodeNumber, eye, point);
    }
    // GetNodePosition, false for a node the part does not have: drawn displacements at
    // their true scale of 1 unless useDrawn. No draw matrix.
    bool GetTrueNodePosition(int node, bool useDrawn, BKVector& point) const;
    bool FindNearestVisibleFace(int element, const BKVector& point, int& face,
                                const int* nodeFilter) const;
    bool ShrinkTowardElementCentroid(int element, float* points, int count, float factor) const;
    bool FindElementContainingPoint(const BKVector& point, int& element, int& face,
                                    bool nearestAllowed, float& distance, bool useTree) const;

    // Scene features of this FEM part in its frame (BKOPartFeatures.cpp). The cut by the
    // definition's plane, or the iso surface, as a new part of type 2 or 1 (the caller's)
    // carrying the definition's results; null when the part is not cut. The plane is given
    // in world coordinates; the new part takes this part's draw matrix.
    BKPart* CreateCutPlanePart(const BKCutPlaneSettings& definition) const;
    BKPart* CreateIsoSurfacePart(const BKIsoSurfaceSettings& definition) const;
    // This part's results at the nodes of the cut-surface part that lie in its elements;
    // the other nodes keep what they had. False without data part or drawn nodes.
    bool ResampleResultsToPart(const BKCutSurfaceSettings& definition, BKPart& cutSurface) const;

    // Particle traces through this part (BKOPartTrace.cpp). The element of the drawn nodes
    // holding the point (given in world coordinates), or else the one whose face plane lies
    // nearest within threshold; with useTree through the data part's search tree, when it is
    // current for the drawn nodes (distance 0). The excluded element is never the answer.
    bool LocateElement(const BKVector& point, int& element, int& face, float threshold,
                       float& distance, bool useTree, int excludedElement = -1) const;
    // Steps the particle from start (located in this part, world coordinates) with the
    // method until it leaves the part, stops, reaches maxPoints points or would pass maxTime
    // (undefined: no limit), appending each point's world position, time and, where given,
    // mapped scalar, mapped vector and orientation; the start point comes first. The
    // number of points appended, or -1 (nothing appended) when the method fails. end
    // receives the final state, previous the one before the last step and exitElement,
    // when the particle stopped moving, the element it was in before that step.
    int TraceParticle(const BKParticleTraceMethod& method, int maxPoints, float maxTime,
                      bool backward, const BKParticleState& start, BKParticleState& end,
                      BKVectorArray& positions, BKFloatArray& times, BKFloatArray* scalars,
                      BKVectorArray* vectors, BKVectorArray* orientations, int* exitElement,
                      BKParticleState* previous) const;

    // Picking.
    bool Pick(const BKPickRay& ray, BKPickResult& result) const;
    bool PickLineElements(const BKPartPickRay& ray, BKPickResult& result) const;

    // Drawing
    // One part for one view into the current GL context: its surface in its draw style,
    // then what is drawn over it. LOD level 0 draws the part, k its LOD part k - 1 where
    // the surface drawing supports it.
    virtual void Draw(BKDrawContext& drawContext, const BKPartViewSettings& viewSettings,
                      bool navigating, bool drawSurfaces, int lodLevel);
    // The two-node line polygons through the elements' expansions: beams with a
    // cross-section as solids (as lines where the section covers less than a pixel and the
    // manager simplifies), other line elements as lines. With a legend in the fringe colours,
    // else in the current colour. Polygons may list the polygons to take (null: all). Among
    // faces (a face set that mixes beams with shells or solids) only the two-node polygons
    // whose element has an expansion are drawn: the others are the face and line passes'.
    virtual void
    DrawExpandedElements(BKDrawContext& drawContext, const BKElementExpansionManager& manager,
                         const BKPartViewSettings& viewSettings, const BKPartColorLegend* legend,
                         const BKIntArray* polygons = nullptr, bool amongFaces = false);
    // Only the surface of the listed polygons (the depth-sorted transparency pass).
    void DrawTransparentPolygons(BKDrawContext& drawContext, const BKPartViewSettings& viewSettings,
                                 const BKIntArray& polygons);

    // Surfaces in part colour; polygons may be null (all).
    void DrawSingleColor(BKDrawContext& drawContext, const BKPartViewSettings& viewSettings,
                         bool navigating, int lodLevel, const BKIntArray* polygons);
    void DrawPolygons(BKDrawContext& drawContext, const BKPartViewSettings& viewSettings,
                      int lodLevel);
    // False when the chosen face set is not of fixed size 3 or 4 (nothing drawn).
    bool DrawUniformPolygons(BKDrawContext& drawContext, const BKPartViewSettings& viewSettings,
                             int lodLevel);
    void DrawPolygonList(BKDrawContext& drawContext, const BKIntArray& polygons,
                         const BKPartViewSettings& viewSettings);
    // Unlit polygons without normals or colours (silhouettes, the frame's plain pass).
    void DrawPolygonsPlain(BKDrawContext& drawContext);
    // True when an image texture was applied and coordinates are to be emitted.
    bool SetupTextureMapping(BKDrawContext& drawContext);

    // Mesh (outline false) or outline edges lifted toward the eye. undisplaced draws on the
    // undisplaced nodes, withLinePolygons includes the two-node polygons; lineWidth and
    // color override the attributes' and view's when given.
    void DrawMeshLines(BKDrawContext& drawContext, const BKPartViewSettings& viewSettings,
                       bool outline, bool undisplaced = false, bool withLinePolygons = false,
                       const int* lineWidth = nullptr, const BKRGBColor* color = nullptr);
    void DrawUndeformedMesh(BKDrawContext& drawContext, const BKPartViewSettings& viewSettings);
    void DrawPartHighlight(BKDrawContext& drawContext, const BKPartViewSettings& viewSettings);
    void DrawHighlightedItems(BKDrawContext& drawContext, const BKPartViewSettings& viewSettings);

    // What the highlight pass draws of the record, in the colour and width it set, on the
    // drawn coordinates.
    void DrawHighlightNodes(BKDrawContext& drawContext, const BKIntArray& nodes, bool asSpheres);
    void DrawHighlightPolygons(const BKIntArray& polygons, const BKPartViewSettings& viewSettings);
    void DrawHighlightElements(BKDrawContext& drawContext, const BKIntArray& elements);
    void DrawHighlightEdges(BKDrawContext& drawContext, const BKIntArray& edges,
                            const BKIntArray& edgePolygons);
    // Labels of the items by the selection's label mode (1 identification, 2 node IDs of
    // polygons and elements, 3 an element property, 4 identification and scalar value).
    void DrawHighlightLabels(BKDrawContext& drawContext, int type, int labelMode, int propertyIndex,
                             const BKString& prefix, const BKIntArray& items,
                             const BKIntArray* subItems, const BKPartViewSettings& viewSettings);
    void DrawHighlightCoordinateLabels(BKDrawContext& drawContext, const BKString& prefix,
                                       const BKVectorArray& coordinates,
                                       const BKPartViewSettings& viewSettings);

    // Texts in the view within the frame set's label budget: node labels (referencedOnly:
    // nodes of some polygon only), element labels at their faces, the scalar result's
    // values for node, element and element-node fringes, and element results (values and
    // arrows). Element results answer false only when data part, drawn nodes or attributes
    // are missing.
    void DrawNodeLabels(BKDrawContext& drawContext, bool referencedOnly, int labelType,
                        const BKPartViewSettings& viewSettings);
    void DrawElementLabels(BKDrawContext& drawContext, int labelType,
                           const BKPartViewSettings& viewSettings);
    void DrawNumericValues(BKDrawContext& drawContext, const BKPartColorLegend& legend,
                           bool referencedOnly, const BKPartViewSettings& viewSettings);
    bool DrawElementResults(BKDrawContext& drawContext, const BKPartViewSettings& viewSettings);

    // Fringes; polygons may be null (all).
    void DrawFringes(BKDrawContext& drawContext, const BKPartViewSettings& viewSettings,
                     bool navigating, const BKIntArray* polygons);
    void DrawFringePolygons(BKDrawContext& drawContext, const BKPartColorLegend& legend,
                            bool smooth, const BKPartViewSettings& viewSettings);
    void DrawFringePolygonList(BKDrawContext& drawContext, const BKPartColorLegend& legend,
                               bool smooth, const BKIntArray& polygons,
                               const BKPartViewSettings& viewSettings);
    // The draw context's program that shows the part colour through the transparent colours
    // of the legend texture, shaded as lighting shades the part: true when it is in use with
    // its uniforms set, false when the part is to be drawn without it (below OpenGL 2.0, or
    // when it does not assemble).
    bool BeginTransparentLegendShader(BKDrawContext& drawContext,
                                      const BKFrameSetPartAttributes& attributes);
    void EndTransparentLegendShader(BKDrawContext& drawContext);
    // Vertex-buffer drawing of FEM parts; true when the part was drawn from buffers.
    bool DrawFringePolygonsVBO(BKDrawContext& drawContext, const BKPartColorLegend& legend,
                               const BKPartViewSettings& viewSettings);
    bool DrawPolygonsVBO(BKDrawContext& drawContext, const BKPartViewSettings& viewSettings,
                         int lodLevel);
    bool FillFringeArrays(int first, int last, const BKPartColorLegend& legend, float* vertices,
                          int vertexStride, float* normals, int normalStride, bool smooth,
                          float* texCoords, int texCoordStride, int& count) const;
    bool FillVertexNormalArrays(int first, int last, float* vertices, int vertexStride,
                                float* normals, int normalStride, bool smooth, int& count) const;
    // Applies the scalar filter of the frame set's current scalar settings to the flags;
    // false only when a work array cannot be allocated.
    bool UpdateFringeVisibility();

    // Line and point passes.
    void BeginLineDrawing(BKDrawContext& drawContext);
    void EndLineDrawing(BKDrawContext& drawContext);
    // Drawn lit and translucent because other parts of the frame set are highlighted.
    bool IsDimmed(const BKDrawContext& drawContext) const;
    void DrawEdges(BKDrawContext& drawContext, const BKPartViewSettings& viewSettings, bool outline,
                   int lodLevel);
    void DrawFringeEdges(BKDrawContext& drawContext, const BKPartViewSettings& viewSettings,
                         const BKPartColorLegend& legend, bool outline);
    void DrawPoints(BKDrawContext& drawContext, bool referencedOnly, int lodLevel);
    void DrawFringePoints(BKDrawContext& drawContext, const BKPartColorLegend& legend,
                          bool referencedOnly);
    void DrawComplementMesh(BKDrawContext& drawContext, const BKPartViewSettings& viewSettings);

    // Vectors of every vector result (legend: the part's scalar legend or null) and the
    // polygon or node normals.
    void DrawVectors(BKDrawContext& drawContext, const BKPartColorLegend* legend);
    void DrawNormals(BKDrawContext& drawContext);
    void DrawContourLines(BKDrawContext& drawContext, const BKPartViewSettings& viewSettings);
    // Every polygon moved toward its centroid by the shrink factor; rgb is the single colour.
    // False without data part, drawn nodes or face set, and for element-surface-node fringes.
    bool DrawShrunkenPolygons(BKDrawContext& drawContext, const float* rgb, bool outlineOnly,
                              bool singleColor);
    // Every element on its own, its nodes moved toward its centroid by the shrink factor
    // (beams expanded through their sections unless drawn as lines); rgb is the single
    // colour, mesh mode draws in it always. Elements that produced no polygon only with
    // the include-all attribute. False without data part.
    bool DrawShrunkenElements(BKDrawContext& drawContext, const float* rgb, bool asLines,
                              bool meshMode);
    // End of drawing

private:
    // Draw-matrix and displacement switches of the attributes; off without attributes.
    bool UseDisplacements() const;
    bool UseTransformations() const;
    const BKNodes* GetUndisplacedNodes() const;
    // The polygon-flag mask of edge typing: fringe or single-colour mask when flags are in
    // use, else 0.
    uint8_t GetEdgeFlagMask() const;

    int32_t m_iIndex;
    BKPartKey m_partKey;
    uint8_t m_partType;
    BKBoundingBox m_boundingBox;
    BKBoundingBox m_displacedBoundingBox;
    BKMatrix4* m_pMatrix;
    BKUbyteArray m_polygonFlags;
    uint8_t m_polygonFlagsUsed;
    BKPartIFS* m_pPartIFS;
    BKDisplayNodes* m_pDisplayNodes;
    BKPartDisplacements* m_pDisplacements;
    BKPartScalarResult* m_pScalarResult;
    BKPartVectorResultArray m_apVectorResults;
    BKPartElementResultArray m_apElementResults;
    BKPartContourLines* m_pContourLines;
    BKPartItemColors* m_pItemColors;
    BKDataFEMPart* m_pDataPart;
    BKPartFrame* m_pFrame;
    bool m_bHighlighted;
    BKPartHighlight* m_pHighlight;
    int32_t m_iNodesVersion;
    int32_t m_iElementsVersion;
    int32_t m_iIFSVersion;
    BKPartLODArray m_apLODParts;
    BKPartIFS* m_pComplementIFS;
    BKDisplayNodes* m_pComplementNodes;
};
