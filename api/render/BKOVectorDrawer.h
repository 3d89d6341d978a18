// BKVectorDrawer: draws vector results as glyphs, one per vector anchored at its point, as a
// line with a flat arrow head or as a shaded 3D arrow of the vector's length; and decides
// which vectors are drawn and how long (length filter, clamping, scale, offset, minimum
// length). The 3D arrow is one unit glyph along +z, built once per arrow shape and drawn for
// every vector under a rotation, a uniform scale and a translation, from buffer objects when
// the render context has them, else from client vertex arrays; where the glyph is closed and
// hidden surfaces stay hidden, its back faces are culled. Line vectors are collected into
// vertex arrays and drawn a run at a time.
//
// One batch: BeginDrawing, then per vector TransformVector and, when that says so,
// DrawVector, then EndDrawing. Vectors take the current colour at BeginDrawing, or the one
// SetVectorColor gave last. Line vectors are drawn when a run is full and at EndDrawing,
// under the matrices and state of that moment: a batch keeps them as they were at its start.
#pragma once

#include "BKOArray.h"
#include "BKOBufferObject.h"
#include "BKOContextObject.h"
#include "BKOMath.h"
#include "BKOValues.h"

#include <cstdint>
#include <memory>

class BKDisplayNodes;
class BKDrawContext;
class BKIFS;
class BKRenderContext;

// Glyph draw modes.
enum : int
{
    BK_VD_MODE_AUTO = 0,
    BK_VD_MODE_IMMEDIATE = 1,
    BK_VD_MODE_VERTEX_ARRAYS = 2,
    BK_VD_MODE_BUFFER_OBJECTS = 3,
};

class BKVectorDrawer : public BKContextObject
{
public:
    BKVectorDrawer(int id, const BKString& name);
    ~BKVectorDrawer() override = default;

    void ReleaseResources(BKRenderContext* rc) override { ReleaseVBOs(rc); }
    int GetContextObjectType() const override { return BK_CTX_OBJ_TYPE_VECTOR_DRAWER; }

    // Glyph configuration; ignored while a batch is open.
    void SetUse3DArrows(bool use);
    void SetArrowSettings(int lineWidth, int arrowStyle, float arrowSize);
    // Styles 0 to 3 and 101 to 105 are kept, any other becomes 0; negative lengths become 0.
    void SetArrowGeometry(float shaftRadius, int style, float headRadius, float headLength);
    // The glyph from the arrow settings: line widths 1 to 5 give shaft radii 0.02 to 0.07.
    void ComputeArrowGeometry();

    // Length selection; the ranges are refused (false) unless 0 <= min <= max.
    void SetLengthFilter(bool on) { m_bLengthFilter = on; }
    bool SetLengthFilterRange(float min, float max);
    void SetLengthClamp(bool on) { m_bLengthClamp = on; }
    bool SetLengthClampRange(float min, float max);
    // False for a negative factor.
    bool SetScaleFactor(float factor);
    void SetOffsetVector(const BKVector& offset);
    // Negative becomes 0.
    void SetMinimumLength(float length);
    // A point size of 0 or less becomes 1.
    void SetShortVectorPoints(bool asPoints, int pointSize);

    bool GetUse3DArrows() const { return m_bUse3DArrows; }
    const BKArrowShape& GetArrowShape() const { return m_arrowShape; }
    const BKArrowShape& GetBuiltShape() const { return m_builtShape; }
    int GetLineWidth() const { return m_iLineWidth; }
    int GetArrowStyle() const { return m_iArrowStyle; }
    float GetArrowSize() const { return m_fArrowSize; }
    float GetScaleFactor() const { return m_fScaleFactor; }

    // out = the vector as drawn (in and out may be the same); whether to draw it.
    bool TransformVector(const BKVector& in, BKVector& out) const;

    // False while a batch is open, without a render context or when the glyph cannot be
    // built. Mode 0 picks buffer objects when the render context has them, else vertex
    // arrays.
    bool BeginDrawing(BKDrawContext& dc, int requestedMode);
    // The colour of the vectors drawn next, made the current GL colour as well.
    void SetVectorColor(const BKRGBColor& color, uint8_t alpha);
    // The transformed vector at the point; nothing outside a batch.
    void DrawVector(BKDrawContext& dc, const BKVector& point, const BKVector& vector);
    void EndDrawing(BKDrawContext& dc);

    bool IsBatchOpen() const { return m_pBatchContext != nullptr; }
    int GetDrawMode() const { return m_iDrawMode; }
    // Whether the open batch culls the glyph's back faces.
    bool IsCulling() const { return m_bCulling; }
    // Vectors of the open or last batch drawn as arrows or lines, and those too short.
    int GetNumDrawn() const { return m_iNumDrawn; }
    int GetNumShort() const { return m_iNumShort; }

    // Glyph management. The arrays always describe the built shape.
    bool RebuildGlyph();
    // Triangles and quadrilaterals of the face set as float vertices and normals with 16-bit
    // triangle indices; false (arrays empty) without node normals, for 65535 nodes or more,
    // or for a polygon that refers past the nodes.
    bool SetGlyphGeometry(const BKIFS& ifs, const BKDisplayNodes& displayNodes);
    void ClearGlyphGeometry();
    const BKVectorArray& GetGlyphVertices() const { return m_glyphVertices; }
    const BKVectorArray& GetGlyphNormals() const { return m_glyphNormals; }
    const BKUshortArray& GetGlyphIndices() const { return m_glyphIndices; }
    bool UploadGlyphToVBOs(BKRenderContext* rc);
    bool ReleaseVBOs(BKRenderContext* rc);

private:
    // One vertex of the run arrays of line vectors.
    struct RunVertex
    {
        uint8_t color[4];
        float position[3];
    };
    bool HasRunRoom() const;
    void AddRunVertex(int& count, int first, const BKVector& p);
    void AddArrowHead(const BKVector& tail, const BKVector& tip);
    void CollectLineVector(const BKVector& p, const BKVector& v);
    void DrawRun(BKDrawContext& dc);
    void DrawGlyph() const;
    void BeginCulling();
    void EndCulling();

    bool m_bUse3DArrows;
    BKArrowShape m_arrowShape;
    int32_t m_iLineWidth;
    int32_t m_iArrowStyle;
    float m_fArrowSize;
    BKVectorArray m_glyphVertices;
    BKVectorArray m_glyphNormals;
    BKUshortArray m_glyphIndices;
    BKArrowShape m_builtShape;
    bool m_bLengthFilter;
    float m_fFilterMin2;
    float m_fFilterMax2;
    bool m_bLengthClamp;
    float m_fClampMin;
    float m_fClampMax;
    float m_fClampMin2;
    float m_fClampMax2;
    float m_fScaleFactor;
    BKVector m_offset;
    bool m_bOffsetNonZero;
    float m_fMinLength2;
    bool m_bShortAsPoints;
    int32_t m_iPointSize;
    int32_t m_iDrawMode;
    BKRenderContext* m_pBatchContext; // borrowed; set while a batch is open
    bool m_bSavedTwoSidedLighting;
    bool m_bSavedNormalize;
    bool m_bDrawRangeElements; // the batch's context has glDrawRangeElements
    BKBufferObject m_vertexBuffer;
    BKBufferObject m_normalBuffer;
    BKBufferObject m_indexBuffer;
    int32_t m_iNumDrawn;
    int32_t m_iNumShort;
    // The colour of the vectors drawn next.
    uint8_t m_aColor[4];
    // Back-face culling of the open batch and the state it found.
    bool m_bCulling;
    bool m_bSavedCullFace;
    int32_t m_iSavedCullFaceMode;
    // The run arrays of line vectors: lines, then triangles, then points, each region with
    // its fill count; made at the first batch of line vectors.
    std::unique_ptr<RunVertex[]> m_pRun;
    int32_t m_iRunLines;
    int32_t m_iRunTriangles;
    int32_t m_iRunPoints;
};

// The rotation of the quaternion (normalised through 2 / |q|^2) that carries +z as q turns
// it, times the scale, followed by the translation.
void BKQuaternionMatrixScaled(const BKQuaternion& q, float scale, const BKVector& translation,
                              BKMatrix4& out);

// What the frame set's vector settings make of a drawer: 3D arrows for draw mode 1 (else
// lines), the line width, the vector type as the arrow style when heads are wanted (else 0)
// and the arrow size; for 3D arrows also the glyph geometry, colour material on ambient and
// diffuse, lighting and the default material, for lines colour material and lighting off.
void BKApplyVectorSettingsToDrawer(int drawMode, int lineWidth, int vectorType, float arrowSize,
                                   bool withHeads, BKDrawContext& dc, BKVectorDrawer& drawer);
